#include "app/bars/BarSizeTable.h"

#include "app/KtControlApp.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "platform/base/BinaryRecord.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kSizeBlock = 8;
constexpr int kSizeBlockLetters = 16;

void PackSize(const plat::Size& s, std::uint8_t (&out)[kSizeBlock])
{
    plat::RecordWriter w;
    w.i32(s.cx);
    w.i32(s.cy);
    for (std::size_t i = 0; i < kSizeBlock; ++i) out[i] = w.data()[i];
}

plat::Size UnpackSize(const std::uint8_t (&in)[kSizeBlock])
{
    plat::RecordReader r(in, kSizeBlock);
    std::int32_t cx = 0, cy = 0;
    r.i32(cx);
    r.i32(cy);
    return plat::Size{cx, cy};
}

} // namespace

std::string CBarSizeTable::File()
{
    if (CKtControlApp* app = GetKtControlApp()) return app->GetProfileFile();
    return GetUserDataPath(kFolderSetting) + "Brannocq.ini";
}

void CBarSizeTable::Load()
{
    const std::string file = File();
    std::vector<std::string> keys;
    IniGetKeyNames(kRightSizeSection, keys, file);
    for (const std::string& key : keys) {
        const auto market = static_cast<std::uint16_t>(std::strtol(key.c_str(), nullptr, 10));
        if (market == 0) continue;
        std::uint8_t block[kSizeBlock] = {};
        // Only a whole block is taken, and a size of no width or height is not applied.
        if (IniReadHexBlock(kRightSizeSection, key, block, kSizeBlock, file) != kSizeBlockLetters) continue;
        const plat::Size s = UnpackSize(block);
        if (s.cx < 1 || s.cy < 1) continue;
        m_sizes[market & kCategoryMask] = s;
    }
}

void CBarSizeTable::Save() const
{
    const std::string file = File();
    for (const auto& [category, size] : m_sizes) {
        std::uint8_t block[kSizeBlock];
        PackSize(size, block);
        IniWriteHexBlock(kRightSizeSection, std::to_string(category), block, kSizeBlock, file);
    }
}

bool CBarSizeTable::Find(std::uint16_t market, plat::Size* out) const
{
    const auto it = m_sizes.find(market & kCategoryMask);
    if (it == m_sizes.end()) return false;
    if (out) *out = it->second;
    return true;
}

void CBarSizeTable::Store(std::uint16_t market, const plat::Size& size) { m_sizes[market & kCategoryMask] = size; }
