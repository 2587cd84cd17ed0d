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
#include <vector>

class CKtBourseInfo;
namespace plat {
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
// The request handed to OstOpenExpress.
struct ExpressRequest {
    const char* text = nullptr; // for the lookup, its first character opens it
    void* data = nullptr;       // for the lookup, a KeyboardPosInfo
    int32_t kind = 0;
    std::array<uint8_t, 16> extra{}; // the lookup's list selection in the first 16 bits when not 0

    explicit ExpressRequest(int32_t requestKind = 0) : kind(requestKind) {}
};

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

// The field dictionary the main program shares in entry 7 of its table: per group ("股本数据",
// "财务数据", "股票行情字段", "联动分析") the names of its fields by id.
struct FieldDictionary {
    std::map<std::string, std::map<uint16_t, std::string>> groups;

    // The name of a field of a group; empty when the group or the field is unknown.
    std::string NameOf(const std::string& group, uint16_t id) const;
};

} // namespace formula
