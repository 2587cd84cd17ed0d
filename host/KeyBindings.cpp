#include "host/KeyBindings.h"

#include "host/GridKeyReader.h"

#include "platform/ui/Messages.h"

#include <array>

namespace {

struct Binding {
    std::uint32_t key;
    KeyCommand command;
    std::uint8_t routes = kKeyRouteNone;
};
using C = KeyCommand;
constexpr std::uint8_t kUp = kKeyRouteUp;
constexpr std::uint8_t kOn = kKeyRouteHandOn;
constexpr std::uint8_t kOff = kKeyRouteKeysOff;

// The chart pages' keys (trend, K-line and the multi-pane page read them alike). The paging,
// period and numpad composite keys also go up from a nested page and hand the code on; Enter,
// the paging and the arrow keys still work while the page's keys are off.
constexpr Binding kChartKeys[] = {
    {plat::VK_F1, C::TradeDetail}, {plat::VK_F2, C::PriceTable},
    {plat::VK_F3, C::ShLeadIndex, kUp | kOn}, {plat::VK_F4, C::SzLeadIndex, kUp | kOn},
    {plat::VK_F5, C::ToggleDailyIntraday, kUp | kOn}, {plat::VK_F6, C::MyBlock},
    {plat::VK_F7, C::PrevPeriod, kUp | kOn}, {plat::VK_F8, C::NextPeriod, kUp | kOn},
    {plat::VK_F9, C::TypedCommand, kUp | kOn}, {plat::VK_F10, C::StockInfo},
    {plat::VK_F11, C::None}, {plat::VK_F12, C::Trade},
    {plat::VK_RETURN, C::Open, kUp | kOn | kOff}, {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::PagePrev, kUp | kOn | kOff}, {plat::VK_NEXT, C::PageNext, kUp | kOn | kOff},
    {plat::VK_HOME, C::First, kUp | kOff}, {plat::VK_END, C::Last, kUp | kOff},
    {plat::VK_INSERT, C::InsertPage},
    {plat::VK_UP, C::ZoomIn, kOff}, {plat::VK_DOWN, C::ZoomOut, kOff},
    {plat::VK_LEFT, C::None, kOff}, {plat::VK_RIGHT, C::None, kOff},
    {plat::VK_ADD, C::StepLinked}, {plat::VK_SUBTRACT, C::StepLinked},
    {plat::VK_OEM_PLUS, C::StepLinked}, {plat::VK_OEM_MINUS, C::StepLinked},
    {plat::VK_DELETE, C::PrevComposite}, {plat::VK_MULTIPLY, C::PrevComposite, kUp | kOn},
    {plat::VK_OEM_PERIOD, C::PrevComposite},
    {plat::VK_DIVIDE, C::NextComposite, kUp | kOn}, {plat::VK_OEM_2, C::NextComposite},
};

// The finance page scrolls its items with the paging and arrow keys and hands F2-F5 to the
// chart page; its other keys are the chart pages' (laid over them below).
constexpr Binding kFinanceKeys[] = {
    {plat::VK_F2, C::ToChartPage}, {plat::VK_F3, C::ToChartPage},
    {plat::VK_F4, C::ToChartPage}, {plat::VK_F5, C::ToChartPage},
    {plat::VK_PRIOR, C::PagePrev}, {plat::VK_NEXT, C::PageNext},
    {plat::VK_HOME, C::First}, {plat::VK_END, C::Last},
    {plat::VK_UP, C::LinePrev}, {plat::VK_DOWN, C::LineNext},
};

// A grid's keys: Enter opens the row's page, F5 its chart; the grid control itself pages, goes
// back, moves a row up or down and opens the row's details.
constexpr Binding kTableKeys[] = {
    {plat::VK_F1, C::TradeDetail}, {plat::VK_F2, C::PriceTable},
    {plat::VK_F3, C::None}, {plat::VK_F4, C::None},
    {plat::VK_F5, C::OpenChart}, {plat::VK_F6, C::MyBlock},
    {plat::VK_F7, C::None}, {plat::VK_F8, C::None}, {plat::VK_F9, C::None},
    {plat::VK_F10, C::StockInfo}, {plat::VK_F11, C::None}, {plat::VK_F12, C::Trade},
    {plat::VK_RETURN, C::Open}, {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::PagePrev}, {plat::VK_NEXT, C::PageNext},
    {plat::VK_HOME, C::First}, {plat::VK_END, C::Last},
    {plat::VK_UP, C::LinePrev}, {plat::VK_DOWN, C::LineNext},
    {plat::VK_DELETE, C::RemoveFromBlock},
    {plat::VK_SUBTRACT, C::AutoScroll}, {plat::VK_OEM_MINUS, C::AutoScroll},
};

// The text viewer hands the chart's keys to the chart page and keeps its own moves.
constexpr Binding kInfoKeys[] = {
    {plat::VK_F1, C::TradeDetail}, {plat::VK_F2, C::PriceTable},
    {plat::VK_F3, C::None}, {plat::VK_F4, C::None},
    {plat::VK_F5, C::ToggleDailyIntraday}, {plat::VK_F6, C::MyBlock},
    {plat::VK_F7, C::None}, {plat::VK_F8, C::None}, {plat::VK_F9, C::None},
    {plat::VK_F10, C::None}, {plat::VK_F11, C::None}, {plat::VK_F12, C::Trade},
    {plat::VK_RETURN, C::Open}, {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::None}, {plat::VK_NEXT, C::None},
    {plat::VK_HOME, C::None}, {plat::VK_END, C::None},
};

// The formula editor keeps its moves and Esc for the edit and its completion list.
constexpr Binding kDialogKeys[] = {
    {plat::VK_F1, C::None}, {plat::VK_F2, C::Swallow},
    {plat::VK_F3, C::Swallow}, {plat::VK_F4, C::None},
    {plat::VK_F5, C::Swallow}, {plat::VK_F6, C::None},
    {plat::VK_F7, C::Compile}, {plat::VK_F8, C::None}, {plat::VK_F9, C::None},
    {plat::VK_F10, C::None}, {plat::VK_F11, C::None}, {plat::VK_F12, C::None},
    {plat::VK_RETURN, C::None}, {plat::VK_ESCAPE, C::None},
    {plat::VK_PRIOR, C::None}, {plat::VK_NEXT, C::None},
    {plat::VK_HOME, C::None}, {plat::VK_END, C::None},
};

// The menu page opens the chosen item, goes up a level with Esc and scrolls with the paging
// keys; it hands F3, F4 and F6 to the chart page and trades with F12.
constexpr Binding kMenuKeys[] = {
    {plat::VK_F3, C::ToChartPage}, {plat::VK_F4, C::ToChartPage}, {plat::VK_F6, C::ToChartPage},
    {plat::VK_F12, C::Trade},
    {plat::VK_RETURN, C::Open}, {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::PagePrev}, {plat::VK_NEXT, C::PageNext},
    {plat::VK_HOME, C::First}, {plat::VK_END, C::Last},
};

// The tree list leaves the paging, space and side keys to the tree, which moves its selection
// with them; after Up and Down the page takes the row the tree moved to.
constexpr Binding kTreeKeys[] = {
    {plat::VK_PRIOR, C::Swallow, kOff}, {plat::VK_NEXT, C::Swallow, kOff}, {plat::VK_SPACE, C::Swallow},
    {plat::VK_LEFT, C::Swallow, kOff}, {plat::VK_RIGHT, C::Swallow, kOff},
    {plat::VK_UP, C::LinePrev, kOff}, {plat::VK_DOWN, C::LineNext, kOff},
};

// The replay window steps its day with the paging keys and hides with Esc; its right pane takes
// the plus key, and the arrows with Ctrl held.
constexpr Binding kReplayKeys[] = {
    {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::PagePrev}, {plat::VK_NEXT, C::PageNext},
    {plat::VK_ADD, C::StepLinked}, {plat::VK_UP, C::ZoomIn}, {plat::VK_DOWN, C::ZoomOut},
};

constexpr std::size_t kKeyRange = 256;
struct ContextTable {
    std::array<KeyCommand, kKeyRange> commands{};
    std::array<std::uint8_t, kKeyRange> routes{};
};

template <std::size_t N>
constexpr ContextTable Build(const Binding (&bindings)[N], ContextTable table = {})
{
    for (const Binding& b : bindings) {
        table.commands[b.key] = b.command;
        table.routes[b.key] = b.routes;
    }
    return table;
}

// Indexed by KeyContext.
constexpr std::array<ContextTable, kKeyContextCount> kTables = {
    Build(kTableKeys),  // Table
    Build(kChartKeys),  // Intraday
    Build(kChartKeys),  // KLine
    Build(kChartKeys),  // Ranking
    Build(kTableKeys),  // Report
    Build(kInfoKeys),   // Info
    Build(kDialogKeys), // Dialog
    Build(kFinanceKeys, Build(kChartKeys)), // Finance
    Build(kMenuKeys),   // Menu
    Build(kChartKeys),  // InfoPage
    Build(kTreeKeys, Build(kChartKeys)), // Tree
    Build(kReplayKeys), // Replay
};

// The typed function numbers, by number (1-12).
struct TypedBinding {
    int number;
    KeyCommand command;
};
constexpr int kTypedNumberRange = 13;
using TypedTable = std::array<KeyCommand, kTypedNumberRange>;

// A page's typed numbers run their keys' commands wherever the page is, 05 presses F5, 03 and 04
// do nothing; 09, 11 and 12 are quick numbers.
constexpr TypedBinding kPageTyped[] = {
    {1, C::TradeDetail}, {2, C::PriceTable}, {3, C::Swallow}, {4, C::Swallow}, {5, C::PressKey},
    {6, C::MyBlock}, {7, C::PrevPeriod}, {8, C::NextPeriod}, {10, C::StockInfo},
};

// The report page presses F1-F6 on its grid and drops 07 and 08; its other numbers are the page's.
constexpr TypedBinding kReportTyped[] = {
    {1, C::PressKey}, {2, C::PressKey}, {3, C::PressKey}, {4, C::PressKey}, {5, C::PressKey},
    {6, C::PressKey}, {7, C::Swallow}, {8, C::Swallow},
};

// A typed 03-05 presses F3-F5: the detail page's on the quote table beside it, the finance
// page's to hand them to the chart page, an information page's on its viewer (the last two laid
// over the page's numbers).
constexpr TypedBinding kPressF3ToF5Typed[] = {{3, C::PressKey}, {4, C::PressKey}, {5, C::PressKey}};

template <std::size_t N>
constexpr TypedTable BuildTyped(const TypedBinding (&bindings)[N], TypedTable table = {})
{
    for (const TypedBinding& b : bindings) table[std::size_t(b.number)] = b.command;
    return table;
}

// Indexed by KeyContext; the editor, the menu page and the replay window have no typed numbers.
constexpr std::array<TypedTable, kKeyContextCount> kTypedTables = {
    BuildTyped(kPressF3ToF5Typed), // Table
    BuildTyped(kPageTyped),   // Intraday
    BuildTyped(kPageTyped),   // KLine
    BuildTyped(kPageTyped),   // Ranking
    BuildTyped(kReportTyped), // Report
    BuildTyped(kPageTyped),   // Info
    TypedTable{},             // Dialog
    BuildTyped(kPressF3ToF5Typed, BuildTyped(kPageTyped)), // Finance
    TypedTable{},             // Menu
    BuildTyped(kPressF3ToF5Typed, BuildTyped(kPageTyped)), // InfoPage
    BuildTyped(kPageTyped),   // Tree
    TypedTable{},             // Replay
};

} // namespace

KeyCommand KeyCommandFor(KeyContext context, std::uint32_t key)
{
    const auto c = std::size_t(context);
    if (c >= kTables.size() || key >= kKeyRange) return KeyCommand::None;
    return kTables[c].commands[key];
}

std::uint8_t KeyRoutesFor(KeyContext context, std::uint32_t key)
{
    const auto c = std::size_t(context);
    if (c >= kTables.size() || key >= kKeyRange) return kKeyRouteNone;
    return kTables[c].routes[key];
}

std::uint32_t KeyOfCommand(KeyContext context, KeyCommand command)
{
    const auto c = std::size_t(context);
    if (c >= kTables.size() || command == KeyCommand::None) return 0;
    const auto& commands = kTables[c].commands;
    for (std::size_t key = 0; key < commands.size(); ++key)
        if (commands[key] == command) return std::uint32_t(key);
    return 0;
}

std::uint32_t KeyOfPageCommand(KeyContext context, KeyCommand command)
{
    const std::uint32_t key = KeyOfCommand(context, command);
    return key ? key : KeyOfCommand(KeyContext::KLine, command);
}

GridKeyMeaning GridKeyMeaningOfTable(std::uint32_t key)
{
    switch (KeyCommandFor(KeyContext::Table, key)) {
    case C::Back: return GridKeyMeaning::Back;
    case C::PagePrev: return GridKeyMeaning::PagePrev;
    case C::PageNext: return GridKeyMeaning::PageNext;
    case C::First: return GridKeyMeaning::First;
    case C::Last: return GridKeyMeaning::Last;
    case C::TradeDetail:
    case C::PriceTable:
    case C::StockInfo: return GridKeyMeaning::Detail;
    default: return GridKeyMeaning::None;
    }
}

std::uint32_t FunctionKeyOfNumber(int number)
{
    if (number < 1 || number > 12) return 0;
    return plat::VK_F1 + std::uint32_t(number - 1);
}

KeyCommand TypedNumberCommandFor(KeyContext context, int number)
{
    const auto c = std::size_t(context);
    if (c >= kTypedTables.size() || number < 1 || number >= kTypedNumberRange) return KeyCommand::None;
    return kTypedTables[c][std::size_t(number)];
}

bool TypedInputIsLookedUp(KeyContext context, std::size_t typedLength, std::uint32_t key)
{
    constexpr std::size_t kNumberLength = 2;
    if (typedLength >= 1 && typedLength <= kNumberLength) return false;
    return KeyCommandFor(context, key) != KeyCommand::StockInfo;
}

std::string_view KeyCommandName(KeyCommand command)
{
    switch (command) {
    case C::None: return "None";
    case C::TradeDetail: return "TradeDetail";
    case C::PriceTable: return "PriceTable";
    case C::ToggleDailyIntraday: return "ToggleDailyIntraday";
    case C::MyBlock: return "MyBlock";
    case C::PrevPeriod: return "PrevPeriod";
    case C::NextPeriod: return "NextPeriod";
    case C::TypedCommand: return "TypedCommand";
    case C::StockInfo: return "StockInfo";
    case C::Trade: return "Trade";
    case C::Open: return "Open";
    case C::OpenChart: return "OpenChart";
    case C::Back: return "Back";
    case C::PagePrev: return "PagePrev";
    case C::PageNext: return "PageNext";
    case C::First: return "First";
    case C::Last: return "Last";
    case C::InsertPage: return "InsertPage";
    case C::ZoomIn: return "ZoomIn";
    case C::ZoomOut: return "ZoomOut";
    case C::StepLinked: return "StepLinked";
    case C::PrevComposite: return "PrevComposite";
    case C::NextComposite: return "NextComposite";
    case C::RemoveFromBlock: return "RemoveFromBlock";
    case C::AutoScroll: return "AutoScroll";
    case C::Compile: return "Compile";
    case C::Swallow: return "Swallow";
    case C::ShLeadIndex: return "ShLeadIndex";
    case C::SzLeadIndex: return "SzLeadIndex";
    case C::ToChartPage: return "ToChartPage";
    case C::LinePrev: return "LinePrev";
    case C::LineNext: return "LineNext";
    case C::PressKey: return "PressKey";
    }
    return "None";
}

std::string_view KeyContextName(KeyContext context)
{
    switch (context) {
    case KeyContext::Table: return "table";
    case KeyContext::Intraday: return "intraday";
    case KeyContext::KLine: return "kline";
    case KeyContext::Ranking: return "ranking";
    case KeyContext::Report: return "report";
    case KeyContext::Info: return "info";
    case KeyContext::Dialog: return "dialog";
    case KeyContext::Finance: return "finance";
    case KeyContext::Menu: return "menu";
    case KeyContext::InfoPage: return "infopage";
    case KeyContext::Tree: return "tree";
    case KeyContext::Replay: return "replay";
    }
    return "table";
}
