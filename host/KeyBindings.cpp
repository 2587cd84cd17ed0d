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

// The chart pages' keys (trend, K-line and the multi-pane page read them alike). The paging,
// period and numpad composite keys also go up from a nested page and hand the code on.
constexpr Binding kChartKeys[] = {
    {plat::VK_F1, C::TradeDetail}, {plat::VK_F2, C::PriceTable},
    {plat::VK_F3, C::LeaveToFrame, kUp | kOn}, {plat::VK_F4, C::LeaveToFrame, kUp | kOn},
    {plat::VK_F5, C::ToggleDailyIntraday, kUp | kOn}, {plat::VK_F6, C::MyBlock},
    {plat::VK_F7, C::PrevPeriod, kUp | kOn}, {plat::VK_F8, C::NextPeriod, kUp | kOn},
    {plat::VK_F9, C::TypedCommand, kUp | kOn}, {plat::VK_F10, C::StockInfo},
    {plat::VK_F11, C::None}, {plat::VK_F12, C::Trade},
    {plat::VK_RETURN, C::Open, kUp | kOn}, {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::PagePrev, kUp | kOn}, {plat::VK_NEXT, C::PageNext, kUp | kOn},
    {plat::VK_HOME, C::First, kUp}, {plat::VK_END, C::Last, kUp},
    {plat::VK_INSERT, C::InsertPage},
    {plat::VK_UP, C::StepLinked}, {plat::VK_DOWN, C::StepLinked},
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

// A grid's keys: Enter and F5 open the row's page; the grid control itself pages, goes back
// and opens the row's details.
constexpr Binding kTableKeys[] = {
    {plat::VK_F1, C::TradeDetail}, {plat::VK_F2, C::PriceTable},
    {plat::VK_F3, C::None}, {plat::VK_F4, C::None},
    {plat::VK_F5, C::Open}, {plat::VK_F6, C::MyBlock},
    {plat::VK_F7, C::None}, {plat::VK_F8, C::None}, {plat::VK_F9, C::None},
    {plat::VK_F10, C::StockInfo}, {plat::VK_F11, C::None}, {plat::VK_F12, C::Trade},
    {plat::VK_RETURN, C::Open}, {plat::VK_ESCAPE, C::Back},
    {plat::VK_PRIOR, C::PagePrev}, {plat::VK_NEXT, C::PageNext},
    {plat::VK_HOME, C::First}, {plat::VK_END, C::Last},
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
    case C::Back: return "Back";
    case C::PagePrev: return "PagePrev";
    case C::PageNext: return "PageNext";
    case C::First: return "First";
    case C::Last: return "Last";
    case C::InsertPage: return "InsertPage";
    case C::StepLinked: return "StepLinked";
    case C::PrevComposite: return "PrevComposite";
    case C::NextComposite: return "NextComposite";
    case C::RemoveFromBlock: return "RemoveFromBlock";
    case C::AutoScroll: return "AutoScroll";
    case C::Compile: return "Compile";
    case C::Swallow: return "Swallow";
    case C::LeaveToFrame: return "LeaveToFrame";
    case C::ToChartPage: return "ToChartPage";
    case C::LinePrev: return "LinePrev";
    case C::LineNext: return "LineNext";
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
    }
    return "table";
}
