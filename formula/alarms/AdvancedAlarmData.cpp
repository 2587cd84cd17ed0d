#include "formula/alarms/AdvancedAlarmData.h"

#include "common/FolderBuilder.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/ArchiveLimits.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "platform/base/Archive.h"

#include <algorithm>
#include <cstdio>

namespace formula {

namespace {

// Least bytes of the stored records, so that a count is checked against what is left: a
// condition with empty strings, no instruments and no condition object; an instrument with an
// empty code; a hit with empty strings and no values.
constexpr size_t kMinConditionBytes = 1 + 1 + 2 + 4 + 4 + 1 + 4 + 4 + 4;
constexpr size_t kMinInstrumentBytes = 1 + 2;
constexpr size_t kMinHitBytes = 4 + 2 + 1 + 1 + 4 + 1 + 4 + 2;

// The main program answers an unknown code with this one record.
constexpr uint16_t kDefaultStockMarket = 0x1101;
constexpr const char* kDefaultStockCode = "000001";

bool CountFits(plat::Archive& ar, int32_t count, size_t minBytes)
{
    return count >= 0 && uint64_t(count) * minBytes <= ar.remaining();
}

bool IsDefaultAnswer(const StockUserInfo* stock, const CodeInfo& asked)
{
    const CodeInfo fallback(kDefaultStockMarket, kDefaultStockCode);
    return stock && stock->key == fallback && !(asked == fallback);
}

void WriteCode(plat::Archive& ar, const CodeInfo& code)
{
    ar.writeGbkBytes(CodeInfo::GetCodeText(&code));
    ar.writeU16(code.market);
}

} // namespace

int32_t ClampAlarmPeriod(int64_t seconds)
{
    return int32_t(std::clamp<int64_t>(seconds, kAlarmPeriodMin, kAlarmPeriodMax));
}

CAdvancedAlarmData::CAdvancedAlarmData() : m_strSound(GetUserDataPath(kFolderSetting) + kAlarmSoundFileName) {}

std::string CAdvancedAlarmData::TypeText() const
{
    if (m_nKind == kAlarmKindSingle && m_pSingle)
        return m_pSingle->info.name;
    if (m_pUnion)
        return "组合条件";
    return "不可知的类型";
}

bool CAdvancedAlarmData::HasConditionOfKind() const
{
    return m_nKind != kAlarmKindUnion ? m_pSingle != nullptr : m_pUnion != nullptr;
}

bool CAdvancedAlarmData::Serialize(plat::Archive& ar, int32_t& period, const AlarmStockResolver& resolve)
{
    if (ar.isStoring()) {
        ar.writeString(m_strName);
        ar.writeString(m_strBlock);
        ar.writeU16(m_wFlags);
        ar.writeI32(period);
        ar.writeI32(m_nHitCount);
        ar.writeString(m_strSound);
        int32_t count = 0;
        for (const StockUserInfo* stock : m_ayStock)
            count += stock ? 1 : 0;
        ar.writeI32(count + int32_t(m_ayUnknown.size()));
        for (const StockUserInfo* stock : m_ayStock)
            if (stock)
                WriteCode(ar, stock->key);
        for (const CodeInfo& code : m_ayUnknown)
            WriteCode(ar, code);
        ar.writeI32(m_nKind);
        const bool present = HasConditionOfKind();
        ar.writeI32(present ? 1 : 0);
        if (present) {
            if (m_nKind != kAlarmKindUnion)
                m_pSingle->Serialize(ar);
            else
                m_pUnion->Serialize(ar);
        }
        return ar.ok();
    }
    int32_t filePeriod = 0;
    int32_t count = 0;
    if (!ar.readString(m_strName) || !ar.readString(m_strBlock) || !ar.readU16(m_wFlags) || !ar.readI32(filePeriod) ||
        !ar.readI32(m_nHitCount) || !ar.readString(m_strSound) || !ar.readI32(count))
        return false;
    period = ClampAlarmPeriod(filePeriod);
    if (!CountFits(ar, count, kMinInstrumentBytes))
        return MarkTruncated(ar);
    for (int32_t i = 0; i < count; ++i) {
        std::string text;
        uint16_t market = 0;
        if (!ar.readGbkBytes(text) || !ar.readU16(market))
            return false;
        const CodeInfo code(market, std::string_view(text).substr(0, CodeInfo::kCodeLength));
        StockUserInfo* stock = resolve ? resolve(code) : nullptr;
        if (IsDefaultAnswer(stock, code))
            m_ayUnknown.push_back(code);
        else if (stock)
            m_ayStock.push_back(stock);
    }
    int32_t present = 0;
    if (!ar.readI32(m_nKind) || !ar.readI32(present))
        return false;
    if (present != 1)
        return true;
    if (m_nKind != kAlarmKindUnion) {
        if (!m_pSingle)
            m_pSingle = std::make_unique<SingleSelCondition>();
        return m_pSingle->Serialize(ar);
    }
    if (!m_pUnion)
        m_pUnion = std::make_unique<UnionSelCondition>();
    return m_pUnion->Serialize(ar);
}

std::string DescribeUnionCondition(const UnionSelCondition* condition)
{
    std::string text;
    if (!condition)
        return text;
    for (int i = 0; i < condition->Count(); ++i) {
        const UnionSelConditionSub* group = condition->GetAt(i);
        char number[32];
        std::snprintf(number, sizeof number, "%i.", i + 1);
        text += number + group->title + "\r\n";
        for (int j = 0; j < group->Count(); ++j) {
            const SingleSelCondition* single = group->GetAt(j);
            std::string line;
            single->Describe(line, KindName(single->info.kind));
            std::snprintf(number, sizeof number, "%i.%i", i + 1, j + 1);
            text += number + line + "\r\n";
        }
    }
    return text;
}

bool WriteAlarmConditions(plat::Archive& ar, const AlarmConditionList& conditions, int32_t period)
{
    ar.writeI32(int32_t(conditions.size()));
    for (const auto& condition : conditions)
        condition->Serialize(ar, period, nullptr);
    return ar.ok();
}

bool ReadAlarmConditions(plat::Archive& ar, AlarmConditionList& out, int32_t& period,
                         const AlarmStockResolver& resolve)
{
    int32_t count = 0;
    if (!ar.readI32(count) || !CountFits(ar, count, kMinConditionBytes))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto condition = std::make_unique<CAdvancedAlarmData>();
        int32_t read = period;
        if (!condition->Serialize(ar, read, resolve))
            return false;
        period = read;
        out.push_back(std::move(condition));
    }
    return true;
}

bool WriteAlarmHits(plat::Archive& ar, const AlarmHitList& hits, uint16_t options)
{
    ar.writeU16(options);
    if (options & kAlarmOptionSaveHits) {
        ar.writeI32(int32_t(hits.size()));
        for (const auto& hit : hits) {
            AlarmDisplayData stored(*hit);
            stored.Serialize(ar);
        }
    }
    return ar.ok();
}

bool ReadAlarmHits(plat::Archive& ar, AlarmHitList& out, uint16_t& options)
{
    if (!ar.readU16(options))
        return false;
    if (!(options & kAlarmOptionSaveHits))
        return true;
    int32_t count = 0;
    if (!ar.readI32(count) || !CountFits(ar, count, kMinHitBytes))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto hit = std::make_unique<AlarmDisplayData>();
        if (!hit->Serialize(ar))
            return false;
        out.push_back(std::move(hit));
    }
    return true;
}

} // namespace formula
