#include "dialogs/tools/FuturesCalcConfig.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/Path.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kFuturesSection = "futures";
constexpr const char* kFuturesSystemSection = "system";
constexpr int kFuturesFieldCount = 6;

// A decimal text as the C library reads it: the leading number, 0 when there is none.
double FuturesNumber(const std::string& text) { return plat::strtodC(text.c_str(), nullptr); }

std::string FuturesFormat(const char* format, double a)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

}  // namespace

CFuturesCalcConfig::CFuturesCalcConfig() : CFuturesCalcConfig(GetUserDataPath(kFolderSetting) + kFuturesCalcFile) {}

CFuturesCalcConfig::CFuturesCalcConfig(std::string path) : m_strPath(std::move(path)) { Load(); }

CFuturesCalcConfig::~CFuturesCalcConfig() { Save(); }

void CFuturesCalcConfig::Load()
{
    m_items.clear();
    std::vector<std::string> keys;
    IniGetKeyNames(kFuturesSection, keys, m_strPath);
    for (const std::string& key : keys) {
        const std::string value = IniReadString(kFuturesSection, key, "", m_strPath);
        if (value.empty()) continue;
        std::vector<std::string> fields;
        if (SplitStringToArray(value, ";", fields) < kFuturesFieldCount) continue;
        auto item = std::make_unique<CFSItem>();
        item->name = key;
        item->marginRate = float(FuturesNumber(fields[0]));
        item->fee = float(FuturesNumber(fields[1]));
        item->unitsPerHand = float(FuturesNumber(fields[2]));
        item->feeKind = std::uint8_t(std::atoi(fields[3].c_str()));
        item->t0Fee = float(FuturesNumber(fields[4]));
        item->t0FeeKind = std::uint8_t(int(FuturesNumber(fields[5])));
        m_items.push_back(std::move(item));
    }
    m_fMaxLoss = float(FuturesNumber(IniReadString(kFuturesSystemSection, "Loss", "", m_strPath)));
    m_fMinProfit = float(FuturesNumber(IniReadString(kFuturesSystemSection, "minprofit", "", m_strPath)));
    m_nType = IniGetIntDef(kFuturesSystemSection, "Type", 0, m_strPath);
    m_nMarket = IniGetIntDef(kFuturesSystemSection, "Market", 0, m_strPath);
    m_nT0 = IniGetIntDef(kFuturesSystemSection, "T0", 0, m_strPath);
}

bool CFuturesCalcConfig::Save() const
{
    // Whole, so that a deleted variety does not stay behind in the file.
    std::string text = std::string("[") + kFuturesSection + "]\n";
    for (const auto& item : m_items) {
        char value[256];
        std::snprintf(value, sizeof value, "%.3f;%.3f;%2f;%d;%.3f;%d", double(item->marginRate), double(item->fee),
                      double(item->unitsPerHand), int(item->feeKind), double(item->t0Fee), int(item->t0FeeKind));
        text += item->name + "=" + value + "\n";
    }
    text += std::string("[") + kFuturesSystemSection + "]\n";
    text += "Loss=" + FuturesFormat("%.3f", m_fMaxLoss) + "\n";
    text += "minprofit=" + FuturesFormat("%.3f", m_fMinProfit) + "\n";
    text += "Type=" + std::to_string(m_nType) + "\n";
    text += "Market=" + std::to_string(m_nMarket) + "\n";
    text += "T0=" + std::to_string(m_nT0) + "\n";
    if (MakeFileDirectories(m_strPath) && plat::writeFileAtomic(m_strPath, text)) return true;
    WriteRunLog("cannot write " + m_strPath);
    return false;
}

CFSItem* CFuturesCalcConfig::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[std::size_t(index)].get() : nullptr;
}

CFSItem* CFuturesCalcConfig::FindItem(const std::string& name) const
{
    for (const auto& item : m_items)
        if (item->name == name) return item.get();
    return nullptr;
}

int CFuturesCalcConfig::AddItem(std::unique_ptr<CFSItem> item)
{
    if (!item) return -1;
    m_items.push_back(std::move(item));
    return GetCount() - 1;
}

void CFuturesCalcConfig::RemoveItem(int index)
{
    if (index >= 0 && index < GetCount()) m_items.erase(m_items.begin() + index);
}
