// The records the formula library exchanges with the main program and its own windows in one
// process: screening requests and ranges, lookup requests and positions, small list entries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// An entry of the keyboard lookup list. A copy takes the four numbers and leaves the text.
struct KeyboardLookupEntry {
    int32_t word0 = 0;
    int32_t word4 = 0;
    std::string text;
    int16_t word12 = 0;
    int32_t word14 = 0;

    KeyboardLookupEntry() = default;
    KeyboardLookupEntry(const KeyboardLookupEntry& other) { *this = other; }
    KeyboardLookupEntry& operator=(const KeyboardLookupEntry& other)
    {
        word0 = other.word0;
        word4 = other.word4;
        word12 = other.word12;
        word14 = other.word14;
        return *this;
    }
};

// Where the keyboard lookup window appears.
inline constexpr int32_t kAnchorLeft = 1;
inline constexpr int32_t kAnchorTop = 2;
inline constexpr int32_t kAnchorRight = 4;
inline constexpr int32_t kAnchorBottom = 8;
struct KeyboardPosInfo {
    int32_t left = 0, top = 0, right = 0, bottom = 0; // screen coordinates
    void* owner = nullptr;                             // its window becomes the lookup's owner
    int32_t anchors = 0;
    std::array<uint8_t, 16> unused{};
    int16_t keptWord = 0; // kept by the lookup window
    uint8_t keptByte = 0;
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

} // namespace formula
