// The page's trading hours by season and its watch for a new trading day.
#include "view/core/TradingHours.h"

#include "chart/objects/CutBase.h"
#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/TradingMinutes.h"
#include "host/CommandIds.h"
#include "host/WorkspaceFrames.h"
#include "view/ViewCutPage.h"
#include "view/core/PageTradingDay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTradingHoursFolder = 4;
constexpr const char* kTradingHoursFile = "InfoTree.ini";
constexpr std::uint32_t kMinuteFlagLongMs = 180000;
constexpr std::uint32_t kTradingDayCheckMs = 60000;
constexpr std::uint32_t kFormulaTimerMs = 1000;
constexpr std::int64_t kDaySeconds = 24 * 3600;

// Every record loaded so far; they live for the whole run.
std::vector<std::unique_ptr<stuWinterSummer>>& WinterSummerRecords()
{
    static std::vector<std::unique_ptr<stuWinterSummer>> records;
    return records;
}

std::string HoursHex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%hx", static_cast<unsigned short>(value));
    return text;
}

bool HoursRead(const std::string& section, const std::string& key, std::string& value)
{
    return GetPublicData()->ReadIniString(section, key, value, GetUserDataPath(kTradingHoursFolder) + kTradingHoursFile) != 0;
}

// "h:m" as h * 60 + m, "h" as h * 60; -1 when missing or empty.
std::int16_t HoursTime(const std::string& section, const std::string& key)
{
    std::string value;
    if (!HoursRead(section, key, value) || value.empty()) return -1;
    const std::size_t colon = value.find(':');
    const int hours = std::atoi(value.substr(0, colon).c_str());
    const int minutes = colon == std::string::npos ? 0 : std::atoi(value.substr(colon + 1).c_str());
    return static_cast<std::int16_t>(hours * 60 + minutes);
}

// N = month * 10000 + week * 100 + day of week.
bool HoursRule(const std::string& section, const std::string& key, std::int32_t* month, std::int32_t* week,
    std::int32_t* day)
{
    std::string value;
    if (!HoursRead(section, key, value)) return false;
    const long n = std::atol(value.c_str());
    if (n != 0) {
        *month = std::int32_t(n / 10000);
        *week = std::int32_t(n % 10000 / 100);
        *day = std::int32_t(n % 100);
    }
    return true;
}

void HoursTable(const std::string& section, const std::string& hex, const char* season, MarketTypeEntry& entry)
{
    for (int pair = 0, i = 0; pair < MarketTypeEntry::kPeriodPairs; ++pair, i += 2) {
        const std::int16_t open = HoursTime(section, hex + season + "-开盘" + std::to_string(i));
        const std::int16_t close = HoursTime(section, hex + season + "-停盘" + std::to_string(i + 1));
        entry.periods[pair][0] = open;
        entry.periods[pair][1] = close;
        if (open == -1) break;
    }
}

void FillEmpty(MarketTypeEntry& entry)
{
    for (auto& pair : entry.periods) pair[0] = pair[1] = -1;
}

std::unique_ptr<stuWinterSummer> LoadRecord(std::uint16_t marketClass)
{
    auto record = std::make_unique<stuWinterSummer>();
    record->marketClass = std::int16_t(marketClass);
    const CKtBourseInfo* table = FindBourseOfMarket(marketClass);
    if (!table) return record;
    record->typeCount = std::min<int>(table->record().typeCount, stuWinterSummer::kTypes);
    const std::string section = HoursHex(marketClass);
    std::string value;
    if (!HoursRead(section, section + "-是否冬夏令时", value)) return record;
    if (!HoursRule(section, section + "-夏起始", &record->startMonth, &record->startWeek, &record->startDay))
        return record;
    // Valid only with both the start and the end of summer.
    if (!HoursRule(section, section + "-夏终止", &record->endMonth, &record->endWeek, &record->endDay))
        return record;
    for (int j = 0; j < record->typeCount; ++j) {
        const std::uint16_t type = std::uint16_t(marketClass | j);
        const std::string hex = HoursHex(type);
        if (j < table->record().typeCount) {
            record->summer[j] = table->record().types[j];
            record->winter[j] = table->record().types[j];
        }
        FillEmpty(record->summer[j]);
        FillEmpty(record->winter[j]);
        if (type != marketClass && !HoursRead(hex, hex + "-是否不同", value)) {
            std::memcpy(record->summer[j].periods, record->summer[0].periods, sizeof record->summer[j].periods);
            std::memcpy(record->winter[j].periods, record->winter[0].periods, sizeof record->winter[j].periods);
            continue;
        }
        HoursTable(hex, hex, "夏", record->summer[j]);
        HoursTable(hex, hex, "冬", record->winter[j]);
    }
    record->valid = 1;
    return record;
}

} // namespace

void LoadWinterSummer(std::uint16_t market)
{
    if (FindWinterSummer(market)) return;
    WinterSummerRecords().push_back(LoadRecord(std::uint16_t(market & 0xFFF0)));
}

const stuWinterSummer* FindWinterSummer(std::uint16_t market)
{
    const std::int16_t marketClass = std::int16_t(market & 0xFFF0);
    for (const auto& record : WinterSummerRecords())
        if (record->marketClass == marketClass) return record.get();
    return nullptr;
}

void ResetWinterSummerForTests() { WinterSummerRecords().clear(); }

std::int64_t SummerChangeDate(int year, int month, int week, int dayOfWeek)
{
    // A day of week outside 1-7 names no day: no change date.
    if (dayOfWeek < 1 || dayOfWeek > 7 || month < 1 || month > 12) return -1;
    const int wanted = dayOfWeek - 1; // 0 Sunday, as MarketDateTime counts
    if (week <= 4) {
        std::int64_t t = MarketTimeFromParts(year, month, 1, 0, 0, 0);
        const int shift = (wanted - MarketTimeToParts(t).weekday + 7) % 7;
        t += shift * kDaySeconds;
        if (week > 1) t += std::int64_t(week - 1) * 7 * kDaySeconds;
        return t;
    }
    // The last day of the month: the day before the first of the next one.
    std::int64_t t = month == 12 ? MarketTimeFromParts(year, 12, 31, 0, 0, 0)
                                 : MarketTimeFromParts(year, month + 1, 1, 0, 0, 0) - kDaySeconds;
    const int shift = (MarketTimeToParts(t).weekday - wanted + 7) % 7;
    return t - shift * kDaySeconds;
}

int IsSummerTime(std::uint16_t market, std::uint32_t packedDate)
{
    if (packedDate == 0) return 0;
    const stuWinterSummer* record = FindWinterSummer(market);
    if (!record || !record->valid) return 0;
    const std::int64_t t = PackedToTimeTOrNow(packedDate);
    if (record->startMonth <= 0 || record->endMonth <= 0) return 0;
    const int year = MarketTimeToParts(t).year;
    const std::int64_t start = SummerChangeDate(year, record->startMonth, record->startWeek, record->startDay);
    const std::int64_t end = SummerChangeDate(year, record->endMonth, record->endWeek, record->endDay);
    if (start < 0 || end < 0) return 0;
    // A start after the end (a southern rule): summer runs over the year's end.
    if (start > end) return (t > start || t <= end) ? 1 : 2;
    return (t > start && t <= end) ? 1 : 2;
}

// ===== the page's side =====

const void* CViewCutPage::GetTradingHours(std::uint16_t market, std::uint32_t packedDate)
{
    const MarketTypeEntry* own = GetMarketTypeEntry(market);
    const stuWinterSummer* record = FindWinterSummer(market);
    if (!record || !record->valid) return own;
    const int season = IsSummerTime(market, packedDate);
    if (season == 0) return own;
    const int type = market & 0xF;
    if (type >= record->typeCount) return own;
    return season == 1 ? &record->summer[type] : &record->winter[type];
}

int PageTradingDay::IsNew() const
{
    const std::uint16_t market = m_market;
    if (market == 0) return 0;
    if (!FindBourseOfMarket(market) || !GetMarketTypeEntry(market)) return 0;
    std::int64_t opening = 0;
    if (!GetTimeOfMinuteIndex(&opening, market, 0, false)) return 0;
    const std::int64_t now = MarketTimeNow();
    const int today = MarketTimeToParts(now).weekday;
    if (today == 0 || today == 6) return 0;
    const bool friday = MarketTimeToParts(opening).weekday == 5;
    const std::int64_t next = opening + (friday ? 3 : 1) * kDaySeconds;
    return now >= next ? 1 : 0;
}

namespace {
// Per kind of ask, the market class and the trading date it was asked on, for the whole program.
std::map<std::uint16_t, std::int32_t>& AskedDates(int kind)
{
    static std::map<std::uint16_t, std::int32_t> asked[2];
    return asked[kind != 0];
}
} // namespace

void ResetTradingDayAsksForTests()
{
    AskedDates(0).clear();
    AskedDates(1).clear();
}

bool PageTradingDay::AskedOnThisDate(int kind) const
{
    const CKtBourseInfo* bourse = FindBourseOfMarket(m_market);
    if (!bourse) return false;
    const auto& asked = AskedDates(kind);
    const auto found = asked.find(std::uint16_t(m_market & 0xFFF0));
    return found != asked.end() && found->second == bourse->record().date;
}

void PageTradingDay::NoteAsked(int kind) const
{
    if (const CKtBourseInfo* bourse = FindBourseOfMarket(m_market))
        AskedDates(kind)[std::uint16_t(m_market & 0xFFF0)] = bourse->record().date;
}

// Both are asked while a chart loads its instrument or reads an answer: the frame's work drops
// the market tables and runs the download dialog, so it comes once the chart is done (posted).
void PageTradingDay::SetMarket(std::uint16_t market)
{
    m_market = market;
    if (m_page.IsNewTradingDay() == 1) {
        if (GetMinuteFlag() == 0) return;
        if (AskedOnThisDate(0)) {
            m_page.RestartPageTimer(1);
            return;
        }
        SetMinuteFlag(0);
        NoteAsked(0);
        m_page.setTimer(kPageTimerMinute, kPageMinuteTimerMs);
        if (!WorkspaceHasFrame()) return;
        WorkspaceRunCommand(kCmdRedownload, true);
    }
    m_page.RestartPageTimer(1);
}

void PageTradingDay::CheckDayEnd()
{
    if (GetMinuteFlag() != 1) return;
    SetMinuteFlag(0);
    m_page.setTimer(kPageTimerMinute, kMinuteFlagLongMs);
    WorkspaceRunCommand(kCmdReinitialise, true);
}

void CViewCutPage::RestartPageTimer(int which)
{
    if (which == 0) {
        if (auto* page = dynamic_cast<CCutBase*>(GetCurrentPane())) page->SetFlashOn(true);
        killTimer(kPageTimerFormula);
        setTimer(kPageTimerFormula, kFormulaTimerMs);
    } else if (which == 1) {
        killTimer(kPageTimerTradingDay);
        setTimer(kPageTimerTradingDay, kTradingDayCheckMs);
    }
}
