#include "common/instruments/StockUserInfo.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/TextUtils.h"
#include "platform/base/Archive.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"

namespace {

std::atomic<uint64_t> g_priceStamp{0};

constexpr int kSpareBytes = 4;   // leading bytes of a file image that nobody reads

std::string boundedGbkToUtf8(std::string_view gbk, std::size_t width)
{
    const std::string_view bounded = gbk.substr(0, std::min(gbk.size(), width));
    return plat::readGbkField(bounded.data(), bounded.size());
}

// The text as it reads back from a GBK field of that width.
std::string fitGbk(std::string_view utf8, std::size_t width)
{
    std::string field(width, '\0');
    plat::writeGbkField(field.data(), width, utf8);
    return plat::readGbkField(field.data(), width);
}

} // namespace

void WriteCountedString(plat::RecordWriter& out, std::string_view bytes)
{
    plat::writeCountedBytes(out, bytes);
}

bool ReadCountedString(plat::RecordReader& in, std::string& bytes)
{
    return plat::readCountedBytes(in, bytes);
}

std::string StockUserInfo::GetName() const
{
    if (name.empty())
        return {};
    return std::string(plat::trimWhite(name));
}

void StockUserInfo::CopyFrom(const StockUserInfo* src)
{
    if (!src || src == this)
        return;
    key = src->key;
    name = src->name;
    // Bounded copy: bytes after the source's terminator become NUL.
    setPinyinText(src->pinyinText());
    preClose = src->preClose;
    volumeBase = src->volumeBase;
    quotedAt = src->quotedAt;
    volumeBaseAt = src->volumeBaseAt;
}

uint64_t CurrentPriceStamp() { return g_priceStamp.load(); }

void StockUserInfo::SetQuotedPreClose(int32_t close)
{
    preClose = close;
    quotedAt = ++g_priceStamp;
}

void StockUserInfo::SetQuotedVolumeBase(uint32_t base)
{
    volumeBase = base;
    volumeBaseAt = ++g_priceStamp;
}

void StockUserInfo::TakeOlderValues(const CodeInfo& of, int32_t close, uint32_t base, uint64_t since)
{
    // A record of another instrument (one reused or never filled) has nothing newer to keep.
    const bool same = key == of;
    if (!same || quotedAt <= since) {
        preClose = close;
        quotedAt = 0;
    }
    if (!same || volumeBaseAt <= since) {
        volumeBase = base;
        volumeBaseAt = 0;
    }
}

void StockUserInfo::Clear()
{
    key = CodeInfo();
    name.clear();
    std::memset(pinyin, 0, sizeof pinyin);
    preClose = 0;
    volumeBase = 0;
    quotedAt = 0;
    volumeBaseAt = 0;
}

void StockUserInfo::setName(std::string_view utf8)
{
    name = fitGbk(utf8, kNameBytes);
}

void StockUserInfo::setNameGbk(std::string_view gbk)
{
    name = boundedGbkToUtf8(gbk, kNameBytes);
}

std::string StockUserInfo::pinyinText() const
{
    const void* nul = std::memchr(pinyin, 0, kPinyinBytes);
    const std::size_t n = nul ? static_cast<const char*>(nul) - pinyin : kPinyinBytes;
    return std::string(pinyin, n);
}

void StockUserInfo::setPinyinText(std::string_view text)
{
    std::memset(pinyin, 0, sizeof pinyin);
    std::memcpy(pinyin, text.data(), std::min<std::size_t>(text.size(), kPinyinBytes));
}

void StockUserInfo::WriteImage(plat::RecordWriter& out) const
{
    out.fill(kSpareBytes);
    out.u16(key.market);
    out.bytes(key.code, CodeInfo::kCodeLength);
    out.gbkText(name, kNameBytes);
    out.bytes(pinyin, kPinyinBytes);
    out.i32(preClose);
    out.u32(volumeBase);
}

bool StockUserInfo::ReadImage(plat::RecordReader& in)
{
    if (!in.has(static_cast<std::size_t>(kImageSize)))
        return false;
    CodeInfo k;
    std::string n;
    char p[kPinyinBytes];
    int32_t close = 0;
    uint32_t base = 0;
    in.skip(kSpareBytes);
    in.u16(k.market);
    in.bytes(k.code, CodeInfo::kCodeLength);
    in.gbkText(n, kNameBytes);
    in.bytes(p, kPinyinBytes);
    in.i32(close);
    in.u32(base);
    if (!in.ok())
        return false;
    key = k;
    name = std::move(n);
    std::memcpy(pinyin, p, kPinyinBytes);
    preClose = close;
    volumeBase = base;
    return true;
}

void StockUserInfo::Serialize(plat::RecordWriter& out) const
{
    out.u16(key.market);
    WriteCountedString(out, key.codeText());
    WriteCountedString(out, plat::toGbk(GetName()));
    WriteCountedString(out, pinyinText());
    out.i32(preClose);
    out.u32(volumeBase);
}

bool StockUserInfo::Serialize(plat::RecordReader& in)
{
    uint16_t market = 0;
    std::string code, nameGbk, pinyinBytes;
    int32_t close = 0;
    uint32_t base = 0;
    if (!in.u16(market) || !ReadCountedString(in, code) || !ReadCountedString(in, nameGbk) ||
        !ReadCountedString(in, pinyinBytes) || !in.i32(close) || !in.u32(base))
        return false;
    key.market = market;
    key.setCode(code);
    setNameGbk(nameGbk);
    setPinyinText(pinyinBytes);
    preClose = close;
    volumeBase = base;
    return true;
}

std::string StockUserBlock::GetName() const
{
    return blockName;
}

void StockUserBlock::CopyFrom(const StockUserInfo* src)
{
    if (!src || src == this)
        return;
    StockUserInfo::CopyFrom(src);
    if (auto* block = dynamic_cast<const StockUserBlock*>(src))
        blockName = block->blockName;
}

void StockUserBlock::Clear()
{
    StockUserInfo::Clear();
    blockName.clear();
}

void StockUserBlock::setBlockName(std::string_view utf8)
{
    blockName = fitGbk(utf8, kBlockNameBytes);
}

void StockUserBlock::WriteImage(plat::RecordWriter& out) const
{
    StockUserInfo::WriteImage(out);
    out.gbkText(blockName, kBlockNameBytes);
}

bool StockUserBlock::ReadImage(plat::RecordReader& in)
{
    if (!in.has(static_cast<std::size_t>(kImageSize)))
        return false;
    std::string block;
    if (!StockUserInfo::ReadImage(in) || !in.gbkText(block, kBlockNameBytes))
        return false;
    blockName = std::move(block);
    return true;
}

void StockUserBlock::Serialize(plat::RecordWriter& out) const
{
    StockUserInfo::Serialize(out);  // writes the block name in the name position
    WriteCountedString(out, plat::toGbk(GetName()));
}

bool StockUserBlock::Serialize(plat::RecordReader& in)
{
    // Read into a copy first so that a short input leaves this record as it was.
    StockUserBlock copy;
    if (!copy.StockUserInfo::Serialize(in))
        return false;
    std::string block;
    if (!ReadCountedString(in, block))
        return false;
    StockUserInfo::CopyFrom(&copy);
    blockName = boundedGbkToUtf8(block, kBlockNameBytes);
    return true;
}

void CopyStockCode(CodeInfo& dest, const StockUserInfo* const* record)
{
    if (record && *record)
        dest = (*record)->key;
    else
        dest = CodeInfo();
}

std::string GetStockCodeText(const StockUserInfo* record)
{
    return record ? CodeInfo::GetCodeText(&record->key) : std::string();
}

std::string GetStockPinyinText(const StockUserInfo* record)
{
    return record ? record->pinyinText() : std::string();
}

int MatchNamePrefix(const StockUserInfo* record, std::string_view text)
{
    if (!record)
        return -1;
    const std::string name = record->GetName();
    if (name.empty())
        return -1;
    const std::string initials = GetPinyinInitials(name);
    // The initials end at the first character without a reading.
    const std::string_view usable(initials.c_str());
    return usable.substr(0, text.size()) == text && usable.size() >= text.size() ? 0 : -1;
}

int StockUserInfo::MatchInitials(const StockUserInfo* stock, const std::string& initials)
{
    if (!stock) return -1;
    const std::string name = stock->GetName();
    if (name.empty()) return -1;
    return GetPinyinInitials(name).compare(0, initials.size(), initials) == 0 ? 0 : -1;
}
