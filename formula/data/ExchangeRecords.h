// The records the formula library exchanges with the main program and its own windows in one
// process: screening requests and ranges, lookup requests and positions, small list entries.
#pragma once

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CKtBourseInfo;
struct StockUserInfo;
namespace plat {
class Archive;
class Window;
struct Msg;
}

namespace formula {

class SingleSelCondition;
class UnionSelCondition;

// One stock range of a screening: a market, block or list.
struct StockArea {
    std::string name;
    int32_t id = 0;
};

// A block's stocks (the host's table entries, not owned) and their code texts.
struct BlockStockList {
    std::string name;
    std::vector<const void*> stocks;
    std::vector<std::string> codes;
};

// One market type of the keyboard lookup's ranges, as the main program sends it (kind 0x500).
// The lookup keeps copies; a copy takes everything but the text.
struct KtStockPosition {
    int32_t first = 0; // index of the type's first instrument
    int32_t count = 0; // instruments of the type
    std::string text;  // left empty
    uint16_t marketType = 0;
    CKtBourseInfo* bourse = nullptr; // the market's instrument list, not owned

    KtStockPosition() = default;
    KtStockPosition(const KtStockPosition& other) { *this = other; }
    KtStockPosition& operator=(const KtStockPosition& other)
    {
        first = other.first;
        count = other.count;
        marketType = other.marketType;
        bourse = other.bourse;
        return *this;
    }
};

// A page the keyboard lookup offers by its hot key (request selector 5, remove flag in the value).
struct PageHotKeyItem {
    std::string m_strKey;
    std::string m_strPage;
    int32_t m_nKind = 0;
    std::unique_ptr<uint8_t[]> m_pData;
};

// Where the keyboard lookup window appears and who takes its results (request kind 0x600).
inline constexpr uint32_t kAnchorLeft = 1;
inline constexpr uint32_t kAnchorTop = 2;
inline constexpr uint32_t kAnchorRight = 4;
inline constexpr uint32_t kAnchorBottom = 8;
inline constexpr size_t kLookupInitialTextChars = 7;
struct KeyboardPosInfo {
    plat::Rect rect;           // the anchor, screen coordinates
    plat::WindowId target = 0; // takes what the lookup finds; 0 keeps the last one
    uint32_t flags = 0;        // the kAnchor edges
    bool singleSpace = false;  // every search then looks for a single space
    std::string initialText;   // put into the edit field once (at most 7 characters)
};

// Where the lookup window of the given size goes: with a rectangle whose left or top is not 0,
// the flagged edges on the rectangle's edges (an edge that would be negative becomes 0 and the
// window keeps its size); false, and the position left, without such a rectangle.
bool AnchorLookupWindow(const KeyboardPosInfo& pos, int width, int height, int& left, int& top);

// Request kinds of OstOpenExpress for the keyboard lookup.
inline constexpr int32_t kExpressLookupHidden = 0x500;
inline constexpr int32_t kExpressLookupShown = 0x600;
// The request handed to OstOpenExpress, by the main program and the library's own windows alike.
struct ExpressRequest {
    const char* text = nullptr; // for the lookup, its first character opens it
    void* data = nullptr;       // the kind's record; for the lookup, a KeyboardPosInfo
    int32_t kind = 0;
    int32_t value = 0;          // the lookup's list selection in the low 16 bits when not 0
    std::intptr_t reserved[3] = {0, 0, 0}; // the kinds' further words (an owner window, a callback, a mode)

    explicit ExpressRequest(int32_t requestKind = 0) : kind(requestKind) {}
};
// The screening kinds (0x900, 0xA00, 0x920, 0x930) take in data the caller's slot: the open
// dialog's id while it runs, 0 after.
inline plat::WindowId* CallerSlotOf(const ExpressRequest& request)
{
    return static_cast<plat::WindowId*>(request.data);
}

// Options of a screening run.
inline constexpr uint16_t kSelAlarmRun = 0x10;
inline constexpr uint16_t kSelExactExRights = 0x20;   // "精确除权"
inline constexpr uint16_t kSelMarkOnChart = 0x40;     // "选股结果在K线上标记。"
inline constexpr uint16_t kSelSingleCondition = 0x100;
inline constexpr uint16_t kSelCombinedCondition = 0x200;
inline constexpr uint16_t kSelSecondModeSingle = 0x400;
inline constexpr uint16_t kSelHistoryPeriod = 0x1000; // "使用历史时段选股。"
// Flags: the main program refuses a run it cannot start without its message.
inline constexpr uint16_t kSelQuietRefusal = 0x1;

// "Compile Data" codes that start a screening or alarm run in the main program.
inline constexpr uintptr_t kRequestSelStock = 0x74A8;
inline constexpr uintptr_t kRequestSelStockB = 0x74A9;
inline constexpr uintptr_t kRequestSelStockC = 0x74AA;
inline constexpr uintptr_t kRequestSelStockD = 0x74AC;

// One screening or alarm run; the pointed-to objects belong to the requesting window and stay
// valid for the run.
struct SelStockRequest {
    uint16_t options = 0;
    std::vector<StockArea*>* areas = nullptr;
    void* extra = nullptr; // the indicator screening window's value between ranges and condition
    SingleSelCondition* single = nullptr;
    UnionSelCondition* combined = nullptr;
    std::array<uint8_t, 4384> hostArea{}; // not written by the formula library
    int32_t endDate = 0;   // YYYYMMDD, today when 0
    int32_t startDate = 0; // with kSelHistoryPeriod, else 0
    int32_t hostWord = 0;  // not written by the formula library
    std::array<uint8_t, 201> zero{};
    void* columnBlock = nullptr; // a report's columns and conditions; null for a screening
    uint16_t flags = 0;
};

// Hands the run to the main program ("Compile Data" with the code); true when it started.
bool StartSelStockRun(SelStockRequest& request, uintptr_t code = kRequestSelStock);

// "Compile Data" code 4 to the condition screening window: one instrument of the run examined.
struct SelStockResult {
    StockUserInfo* stock = nullptr; // the main program's table entry
    double value = 0;               // the line value in a sort run
};
struct SelStockProgress {
    int32_t total = 0; // instruments of the run
    int32_t done = 0;
    const SelStockResult* result = nullptr; // the instrument when it passed, else null
};

// An item of the parameter wizard: its window object goes with it.
class WizardItemWindow {
public:
    virtual ~WizardItemWindow() = default;
};
struct WizardItem {
    int16_t id = -1;
    std::unique_ptr<WizardItemWindow> window;
    std::string text;
};

// "Compile Data" 0x17: a key typed into a dialog offered to the main program's keyboard lookup,
// with the asking dialog's parent.
struct KeyForwardRecord {
    plat::Msg* msg = nullptr;
    plat::Window* dialog = nullptr;
};

// "Compile Data" 0x1E: a block's instruments copied into an array sized by 0x1F before.
struct BlockCopyRecord {
    const std::string* block = nullptr;
    std::vector<StockUserInfo*>* stocks = nullptr;
};

// What an alarm condition does on a hit; the manager answers a hit with these bits.
inline constexpr uint16_t kAlarmFlagBlock = 0x0001;  // the condition watches a block
inline constexpr uint16_t kAlarmFlagSound = 0x0002;  // a hit plays the alarm sound
inline constexpr uint16_t kAlarmFlagText = 0x0004;   // a hit pops up its text
inline constexpr uint16_t kAlarmFlagAnswer = 0x0008; // keep watching after a hit
inline constexpr uint16_t kAlarmFlagNewCondition = 0x0040;
inline constexpr uint16_t kAlarmFlagEnabled = 0x4000; // takes part when the alarms start
inline constexpr uint16_t kAlarmFlagActive = 0x8000;  // evaluated in the current run
// A hit not seen yet.
inline constexpr uint16_t kAlarmHitNew = 0x0001;

// One alarm hit: the record the main program's evaluation fills and sends, and the one the
// alarm manager keeps and stores.
struct AlarmDisplayData {
    int32_t time = 0;       // local MMDDhhmm: month*1000000 + day*10000 + hour*100 + minute
    uint8_t code[8] = {};   // CodeInfo image: little-endian market word, 6 code characters
    std::string description;
    std::string condition;  // the firing condition's name
    std::vector<double> values; // up to three, shown as the 5-, 10- and 20-day averages
    int32_t conditionIndex = -1;
    uint16_t flags = kAlarmHitNew;
    std::unique_ptr<std::vector<uint8_t>> extension; // no part of the library fills it

    // Now in local time, no values, index -1, flags new.
    AlarmDisplayData();
    AlarmDisplayData(const AlarmDisplayData& other);
    AlarmDisplayData& operator=(const AlarmDisplayData& other);
    AlarmDisplayData(AlarmDisplayData&&) = default;
    AlarmDisplayData& operator=(AlarmDisplayData&&) = default;

    uint16_t Market() const { return uint16_t(code[0] | code[1] << 8); }
    // The code characters up to the first zero byte, at most 6.
    std::string CodeText() const;
    void SetCode(uint16_t market, std::string_view text);
    // Storing writes the hit-file record with the new bit cleared; loading reads one (the code
    // cut to 6 characters). False once the archive failed; a failed load may leave fields read.
    bool Serialize(plat::Archive& ar);
};
// The local time of now in the hit form.
int32_t AlarmTimeNow();
// A hit time with its year (yyyy x 10^8 + MMDDhhmm), to compare with dates: hits keep none, so
// it is the year that puts the hit nearest the market date yyyymmdd, a year earlier when that
// would be a later day (a hit is never later than today); 0 for a month or day that is no date.
std::int64_t AlarmHitStamp(int32_t time, int yyyymmdd);
// "MM-DD hh:mm" of a hit time.
std::string FormatAlarmTime(int32_t time);

// One entry of the evaluation list the alarm manager hands the main program ("Compile Data"
// 0x19): one per condition, in the manager's order.
struct AlarmCalcData {
    std::unique_ptr<SelStockRequest> request; // its conditions are the alarm condition's own
    std::vector<StockUserInfo*> stocks;       // the main program's table entries
    int32_t enabled = 0;
    int32_t rounds = 0; // evaluation rounds done, counted by the main program
    int32_t reserved1 = 0;
    int32_t reserved2 = 1;
    int32_t period = 5; // seconds between rounds
    std::string sound;
};

// The field dictionary the main program shares in entry 7 of its table: per group ("股本数据",
// "财务数据", "股票行情字段", "联动分析") the names of its fields by id.
struct FieldDictionary {
    std::map<std::string, std::map<uint16_t, std::string>> groups;

    // The name of a field of a group; empty when the group or the field is unknown.
    std::string NameOf(const std::string& group, uint16_t id) const;
};

// The tab records of block analysis, owned by the main program (code 0x0A builds them) and read
// in place by the library's window until it sends 0x0C.
struct BlockInfo {
    std::string name;
    std::vector<StockUserInfo*> stocks;
};
// The weight of one instrument (its float shares).
struct BlockOtherData {
    double value = 0;
};
// One instrument's values, one per formula of the tab's formula list.
using BlockCalcRet = std::vector<double>;
// One block group (a tab): its blocks and, from 0x0B on, the union of their instruments with a
// weight and the values of each (parallel to the instruments; an instrument without values has
// an empty entry).
struct BlockTypeInfo {
    std::string name;
    std::vector<std::unique_ptr<BlockInfo>> blocks;
    std::vector<StockUserInfo*> stocks;
    std::vector<std::unique_ptr<BlockOtherData>> otherData;
    std::vector<std::unique_ptr<BlockCalcRet>> results;
    const std::vector<std::string>* formulaNames = nullptr; // the library's, lent
};
using BlockTypeList = std::vector<std::unique_ptr<BlockTypeInfo>>;

} // namespace formula
