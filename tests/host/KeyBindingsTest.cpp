// The key table: what each paging, function and confirming key means in each context, read
// from what the page, grid, text viewer and editor handlers did with it.
#include "host/KeyBindings.h"

#include "host/GridKeyReader.h"

#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using C = KeyCommand;

// The keys each context binds once, in the order of the rows below.
constexpr std::array<std::uint32_t, 18> kKeys = {
    plat::VK_F1, plat::VK_F2, plat::VK_F3, plat::VK_F4, plat::VK_F5, plat::VK_F6,
    plat::VK_F7, plat::VK_F8, plat::VK_F9, plat::VK_F10, plat::VK_F11, plat::VK_F12,
    plat::VK_RETURN, plat::VK_ESCAPE, plat::VK_PRIOR, plat::VK_NEXT, plat::VK_HOME, plat::VK_END,
};
constexpr std::array<const char*, 18> kKeyNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Enter", "Esc", "PageUp", "PageDown", "Home", "End",
};

struct Row {
    KeyContext context;
    std::array<KeyCommand, 18> commands;
};

constexpr std::array<KeyCommand, 18> kChart = {
    C::TradeDetail, C::PriceTable, C::ShLeadIndex, C::SzLeadIndex, C::ToggleDailyIntraday, C::MyBlock,
    C::PrevPeriod, C::NextPeriod, C::TypedCommand, C::StockInfo, C::None, C::Trade,
    C::Open, C::Back, C::PagePrev, C::PageNext, C::First, C::Last,
};
constexpr std::array<KeyCommand, 18> kGrid = {
    C::TradeDetail, C::PriceTable, C::None, C::None, C::OpenChart, C::MyBlock,
    C::None, C::None, C::None, C::StockInfo, C::None, C::Trade,
    C::Open, C::Back, C::PagePrev, C::PageNext, C::First, C::Last,
};

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        {KeyContext::Table, kGrid},
        {KeyContext::Intraday, kChart},
        {KeyContext::KLine, kChart},
        {KeyContext::Ranking, kChart},
        {KeyContext::Report, kGrid},
        {KeyContext::Info,
         {C::TradeDetail, C::PriceTable, C::None, C::None, C::ToggleDailyIntraday, C::MyBlock,
          C::None, C::None, C::None, C::None, C::None, C::Trade,
          C::Open, C::Back, C::None, C::None, C::None, C::None}},
        {KeyContext::Dialog,
         {C::None, C::Swallow, C::Swallow, C::None, C::Swallow, C::None,
          C::Compile, C::None, C::None, C::None, C::None, C::None,
          C::None, C::None, C::None, C::None, C::None, C::None}},
        {KeyContext::Finance,
         {C::TradeDetail, C::ToChartPage, C::ToChartPage, C::ToChartPage, C::ToChartPage, C::MyBlock,
          C::PrevPeriod, C::NextPeriod, C::TypedCommand, C::StockInfo, C::None, C::Trade,
          C::Open, C::Back, C::PagePrev, C::PageNext, C::First, C::Last}},
        {KeyContext::Menu,
         {C::None, C::None, C::ToChartPage, C::ToChartPage, C::None, C::ToChartPage,
          C::None, C::None, C::None, C::None, C::None, C::Trade,
          C::Open, C::Back, C::PagePrev, C::PageNext, C::First, C::Last}},
        {KeyContext::InfoPage, kChart},
        {KeyContext::Tree,
         {C::TradeDetail, C::PriceTable, C::ShLeadIndex, C::SzLeadIndex, C::ToggleDailyIntraday, C::MyBlock,
          C::PrevPeriod, C::NextPeriod, C::TypedCommand, C::StockInfo, C::None, C::Trade,
          C::Open, C::Back, C::Swallow, C::Swallow, C::First, C::Last}},
        {KeyContext::Replay,
         {C::None, C::None, C::None, C::None, C::None, C::None,
          C::None, C::None, C::None, C::None, C::None, C::None,
          C::None, C::Back, C::PagePrev, C::PageNext, C::None, C::None}},
    };
    return rows;
}

} // namespace

TEST(KeyBindings, EachContextBindsThePagingFunctionAndConfirmingKeysAsItsHandlersDid)
{
    ASSERT_EQ(Rows().size(), std::size_t(kKeyContextCount));
    for (const Row& row : Rows())
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            EXPECT_EQ(KeyCommandName(KeyCommandFor(row.context, kKeys[i])), KeyCommandName(row.commands[i]))
                << KeyContextName(row.context) << " " << kKeyNames[i];
}

TEST(KeyBindings, TheChartPagesBindTheirEditingAndSignKeys)
{
    struct Case {
        std::uint32_t key;
        KeyCommand command;
    };
    const Case cases[] = {
        {plat::VK_INSERT, C::InsertPage},
        {plat::VK_UP, C::ZoomIn}, {plat::VK_DOWN, C::ZoomOut},
        {plat::VK_ADD, C::StepLinked}, {plat::VK_SUBTRACT, C::StepLinked},
        {plat::VK_OEM_PLUS, C::StepLinked}, {plat::VK_OEM_MINUS, C::StepLinked},
        {plat::VK_DELETE, C::PrevComposite}, {plat::VK_MULTIPLY, C::PrevComposite},
        {plat::VK_OEM_PERIOD, C::PrevComposite},
        {plat::VK_DIVIDE, C::NextComposite}, {plat::VK_OEM_2, C::NextComposite},
        {plat::VK_LEFT, C::None}, {'A', C::None},
    };
    for (KeyContext context : {KeyContext::Intraday, KeyContext::KLine, KeyContext::Ranking})
        for (const Case& c : cases)
            EXPECT_EQ(KeyCommandName(KeyCommandFor(context, c.key)), KeyCommandName(c.command))
                << KeyContextName(context) << " key " << c.key;
}

TEST(KeyBindings, TheGridsTakeARowOutOfTheBlockAndTurnThePagingOnWithTheirOwnKeys)
{
    for (KeyContext context : {KeyContext::Table, KeyContext::Report}) {
        EXPECT_EQ(KeyCommandFor(context, plat::VK_DELETE), C::RemoveFromBlock);
        EXPECT_EQ(KeyCommandFor(context, plat::VK_SUBTRACT), C::AutoScroll);
        EXPECT_EQ(KeyCommandFor(context, plat::VK_OEM_MINUS), C::AutoScroll);
        EXPECT_EQ(KeyCommandFor(context, plat::VK_INSERT), C::None);
        EXPECT_EQ(KeyCommandFor(context, plat::VK_UP), C::LinePrev);
        EXPECT_EQ(KeyCommandFor(context, plat::VK_DOWN), C::LineNext);
        EXPECT_EQ(KeyCommandFor(context, plat::VK_LEFT), C::None);
    }
}

TEST(KeyBindings, TheFinancePageScrollsWithTheArrowsAndKeepsTheChartPagesOtherKeys)
{
    EXPECT_EQ(KeyCommandFor(KeyContext::Finance, plat::VK_UP), C::LinePrev);
    EXPECT_EQ(KeyCommandFor(KeyContext::Finance, plat::VK_DOWN), C::LineNext);
    for (std::uint32_t key : {std::uint32_t(plat::VK_INSERT), std::uint32_t(plat::VK_ADD),
                              std::uint32_t(plat::VK_DELETE), std::uint32_t(plat::VK_DIVIDE)})
        EXPECT_EQ(KeyCommandFor(KeyContext::Finance, key), KeyCommandFor(KeyContext::KLine, key)) << key;
}

// The tree list's own keys move the tree's selection; its other keys, with their routes, are the
// chart pages' (the page hands them to the chart page's handler).
TEST(KeyBindings, TheTreeListLeavesItsMovesToTheTreeAndKeepsTheChartPagesOtherKeys)
{
    struct Case {
        std::uint32_t key;
        KeyCommand command;
    };
    const Case own[] = {
        {plat::VK_PRIOR, C::Swallow}, {plat::VK_NEXT, C::Swallow}, {plat::VK_SPACE, C::Swallow},
        {plat::VK_LEFT, C::Swallow},  {plat::VK_RIGHT, C::Swallow},
        {plat::VK_UP, C::LinePrev},   {plat::VK_DOWN, C::LineNext},
    };
    for (const Case& c : own) {
        EXPECT_EQ(KeyCommandName(KeyCommandFor(KeyContext::Tree, c.key)), KeyCommandName(c.command)) << c.key;
        EXPECT_EQ(KeyRoutesFor(KeyContext::Tree, c.key) & (kKeyRouteUp | kKeyRouteHandOn), kKeyRouteNone) << c.key;
    }
    for (std::uint32_t key : {std::uint32_t(plat::VK_ADD), std::uint32_t(plat::VK_SUBTRACT),
                              std::uint32_t(plat::VK_OEM_PLUS), std::uint32_t(plat::VK_INSERT),
                              std::uint32_t(plat::VK_DELETE), std::uint32_t(plat::VK_MULTIPLY),
                              std::uint32_t(plat::VK_RETURN), std::uint32_t(plat::VK_F5), std::uint32_t(plat::VK_HOME)}) {
        EXPECT_EQ(KeyCommandFor(KeyContext::Tree, key), KeyCommandFor(KeyContext::KLine, key)) << key;
        EXPECT_EQ(KeyRoutesFor(KeyContext::Tree, key), KeyRoutesFor(KeyContext::KLine, key)) << key;
    }
}

// An information page's own keys (Enter and Esc past its list and viewer) go the chart pages' way,
// routes too: every key of the range reads as on a K-line page.
TEST(KeyBindings, AnInformationPageReadsEveryKeyAsTheChartPages)
{
    for (std::uint32_t key = 0; key < 256; ++key) {
        EXPECT_EQ(KeyCommandFor(KeyContext::InfoPage, key), KeyCommandFor(KeyContext::KLine, key)) << key;
        EXPECT_EQ(KeyRoutesFor(KeyContext::InfoPage, key), KeyRoutesFor(KeyContext::KLine, key)) << key;
    }
}

// Which chart keys a nested page passes up and which hand the code on in a multi-view frame.
TEST(KeyBindings, TheChartPagesRouteThePagingPeriodAndCompositeKeysOn)
{
    struct Case {
        std::uint32_t key;
        bool up;
        bool handOn;
    };
    const Case cases[] = {
        {plat::VK_RETURN, true, true}, {plat::VK_PRIOR, true, true}, {plat::VK_NEXT, true, true},
        {plat::VK_HOME, true, false}, {plat::VK_END, true, false},
        {plat::VK_MULTIPLY, true, true}, {plat::VK_DIVIDE, true, true},
        {plat::VK_F3, true, true}, {plat::VK_F4, true, true}, {plat::VK_F5, true, true},
        {plat::VK_F7, true, true}, {plat::VK_F8, true, true}, {plat::VK_F9, true, true},
        {plat::VK_F1, false, false}, {plat::VK_F2, false, false}, {plat::VK_F6, false, false},
        {plat::VK_F10, false, false}, {plat::VK_F12, false, false}, {plat::VK_ESCAPE, false, false},
        {plat::VK_DELETE, false, false}, {plat::VK_OEM_PERIOD, false, false}, {plat::VK_OEM_2, false, false},
        {plat::VK_UP, false, false}, {plat::VK_INSERT, false, false}, {'A', false, false},
    };
    for (KeyContext context : {KeyContext::Intraday, KeyContext::KLine, KeyContext::Ranking})
        for (const Case& c : cases) {
            const std::uint8_t routes = KeyRoutesFor(context, c.key);
            EXPECT_EQ((routes & kKeyRouteUp) != 0, c.up) << KeyContextName(context) << " key " << c.key;
            EXPECT_EQ((routes & kKeyRouteHandOn) != 0, c.handOn) << KeyContextName(context) << " key " << c.key;
        }
    for (KeyContext context :
         {KeyContext::Table, KeyContext::Report, KeyContext::Info, KeyContext::Dialog, KeyContext::Replay})
        for (std::uint32_t key = 0; key < 256; ++key)
            EXPECT_EQ(KeyRoutesFor(context, key), kKeyRouteNone) << KeyContextName(context) << " key " << key;
    EXPECT_EQ(KeyRoutesFor(KeyContext::KLine, 0x1000), kKeyRouteNone);
    EXPECT_EQ(KeyRoutesFor(static_cast<KeyContext>(kKeyContextCount), plat::VK_F5), kKeyRouteNone);
}

// A page whose keys are off still reads Enter, the paging keys and the arrows, and no other key.
TEST(KeyBindings, WhileAPagesKeysAreOffOnlyEnterThePagingAndTheArrowKeysStillWork)
{
    const std::vector<std::uint32_t> still = {plat::VK_RETURN, plat::VK_PRIOR, plat::VK_NEXT, plat::VK_END,
                                              plat::VK_HOME,   plat::VK_LEFT,  plat::VK_UP,   plat::VK_RIGHT,
                                              plat::VK_DOWN};
    for (KeyContext context :
         {KeyContext::Intraday, KeyContext::KLine, KeyContext::Ranking, KeyContext::InfoPage, KeyContext::Tree})
        for (std::uint32_t key = 0; key < 256; ++key) {
            const bool expected = std::find(still.begin(), still.end(), key) != still.end();
            EXPECT_EQ((KeyRoutesFor(context, key) & kKeyRouteKeysOff) != 0, expected)
                << KeyContextName(context) << " key " << key;
        }
}

TEST(KeyBindings, ATypedNumberFromOneToTwelveStandsForItsFunctionKey)
{
    EXPECT_EQ(FunctionKeyOfNumber(1), plat::VK_F1);
    EXPECT_EQ(FunctionKeyOfNumber(5), plat::VK_F5);
    EXPECT_EQ(FunctionKeyOfNumber(12), plat::VK_F12);
    for (int number : {0, -1, 13, 60, 8101}) EXPECT_EQ(FunctionKeyOfNumber(number), 0u) << number;
}

// What each typed number from 01 to 12 runs in each context, read from what the page, the report
// page and the finance page did with it: a page runs the same wherever it is, an info page too.
TEST(KeyBindings, EachContextBindsTheTypedFunctionNumbersAsItsTypedCodeDid)
{
    struct TypedRow {
        KeyContext context;
        std::array<KeyCommand, 12> commands;
    };
    constexpr std::array<KeyCommand, 12> kPage = {
        C::TradeDetail, C::PriceTable, C::Swallow, C::Swallow, C::PressKey, C::MyBlock,
        C::PrevPeriod, C::NextPeriod, C::None, C::StockInfo, C::None, C::None,
    };
    constexpr std::array<KeyCommand, 12> kNone = {};
    const TypedRow rows[] = {
        {KeyContext::Table,
         {C::None, C::None, C::PressKey, C::PressKey, C::PressKey, C::None,
          C::None, C::None, C::None, C::None, C::None, C::None}},
        {KeyContext::Intraday, kPage},
        {KeyContext::KLine, kPage},
        {KeyContext::Ranking, kPage},
        {KeyContext::Report,
         {C::PressKey, C::PressKey, C::PressKey, C::PressKey, C::PressKey, C::PressKey,
          C::Swallow, C::Swallow, C::None, C::None, C::None, C::None}},
        {KeyContext::Info, kPage},
        {KeyContext::Dialog, kNone},
        {KeyContext::Finance,
         {C::TradeDetail, C::PriceTable, C::PressKey, C::PressKey, C::PressKey, C::MyBlock,
          C::PrevPeriod, C::NextPeriod, C::None, C::StockInfo, C::None, C::None}},
        {KeyContext::Menu, kNone},
        {KeyContext::InfoPage,
         {C::TradeDetail, C::PriceTable, C::PressKey, C::PressKey, C::PressKey, C::MyBlock,
          C::PrevPeriod, C::NextPeriod, C::None, C::StockInfo, C::None, C::None}},
        {KeyContext::Tree, kPage},
        {KeyContext::Replay, kNone},
    };
    ASSERT_EQ(std::size(rows), std::size_t(kKeyContextCount));
    for (const TypedRow& row : rows)
        for (int number = 1; number <= 12; ++number)
            EXPECT_EQ(KeyCommandName(TypedNumberCommandFor(row.context, number)),
                      KeyCommandName(row.commands[std::size_t(number - 1)]))
                << KeyContextName(row.context) << " typed " << number;
    // The info page's keys F7, F8 and F10 mean nothing, its typed numbers still run.
    for (int number : {7, 8, 10}) {
        EXPECT_EQ(KeyCommandFor(KeyContext::Info, FunctionKeyOfNumber(number)), C::None) << number;
        EXPECT_NE(TypedNumberCommandFor(KeyContext::Info, number), C::None) << number;
    }
}

TEST(KeyBindings, ANumberOutsideOneToTwelveOrAContextOutsideTheListIsNoTypedFunctionNumber)
{
    for (int number : {0, -1, 13, 31, 60, 8101})
        EXPECT_EQ(TypedNumberCommandFor(KeyContext::KLine, number), C::None) << number;
    EXPECT_EQ(TypedNumberCommandFor(static_cast<KeyContext>(kKeyContextCount), 1), C::None);
    EXPECT_EQ(TypedNumberCommandFor(static_cast<KeyContext>(255), 5), C::None);
}

// The pages that read typed input with the marker: the detail page (the table's keys), the
// multi-pane page and the finance page.
TEST(KeyBindings, ATypedCodeIsLookedUpUnlessItIsANumberOrCameWithTheCompanyFileKey)
{
    struct Case {
        std::size_t length;
        std::uint32_t key;
        bool lookedUp;
    };
    const Case cases[] = {
        {0, plat::VK_RETURN, true},  {1, plat::VK_RETURN, false}, {2, plat::VK_RETURN, false},
        {3, plat::VK_RETURN, true},  {6, plat::VK_RETURN, true},  {6, plat::VK_F9, true},
        {6, plat::VK_F5, true},      {6, plat::VK_F1, true},      {0, plat::VK_F10, false},
        {1, plat::VK_F10, false},    {6, plat::VK_F10, false},    {6, plat::VK_F11, true},
    };
    for (KeyContext context : {KeyContext::Table, KeyContext::Ranking, KeyContext::Finance})
        for (const Case& c : cases)
            EXPECT_EQ(TypedInputIsLookedUp(context, c.length, c.key), c.lookedUp)
                << KeyContextName(context) << " " << c.length << " " << c.key;
}

// A page runs a command sent to it as this key: the key bound to it, the lowest when several are.
TEST(KeyBindings, ACommandIsRunAsTheKeyItsContextBindsToIt)
{
    struct Case {
        KeyContext context;
        KeyCommand command;
        std::uint32_t key;
    };
    const Case cases[] = {
        {KeyContext::KLine, C::PagePrev, plat::VK_PRIOR},      {KeyContext::Intraday, C::PageNext, plat::VK_NEXT},
        {KeyContext::Ranking, C::NextPeriod, plat::VK_F8},     {KeyContext::InfoPage, C::Open, plat::VK_RETURN},
        {KeyContext::KLine, C::ZoomIn, plat::VK_UP},           {KeyContext::KLine, C::PrevComposite, plat::VK_DELETE},
        {KeyContext::KLine, C::ZoomOut, plat::VK_DOWN},        {KeyContext::KLine, C::StepLinked, plat::VK_ADD},
        {KeyContext::KLine, C::ShLeadIndex, plat::VK_F3},      {KeyContext::Ranking, C::SzLeadIndex, plat::VK_F4},
        {KeyContext::Table, C::LinePrev, plat::VK_UP},         {KeyContext::Report, C::LineNext, plat::VK_DOWN},
        {KeyContext::Replay, C::PagePrev, plat::VK_PRIOR},     {KeyContext::Replay, C::Open, 0},
        {KeyContext::Table, C::OpenChart, plat::VK_F5},        {KeyContext::Dialog, C::Compile, plat::VK_F7},
        {KeyContext::Tree, C::PagePrev, 0},                    {KeyContext::Info, C::TypedCommand, 0},
        {KeyContext::KLine, C::Compile, 0},                    {KeyContext::KLine, C::None, 0},
        {static_cast<KeyContext>(kKeyContextCount), C::Open, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyOfCommand(c.context, c.command), c.key) << KeyContextName(c.context) << " " << KeyCommandName(c.command);
    // Every bound key's command is run as a key bound to that command.
    for (int context = 0; context < kKeyContextCount; ++context)
        for (std::uint32_t key = 0; key < 256; ++key) {
            const KeyCommand command = KeyCommandFor(KeyContext(context), key);
            if (command == C::None) continue;
            const std::uint32_t runAs = KeyOfCommand(KeyContext(context), command);
            EXPECT_LE(runAs, key) << context << " " << key;
            EXPECT_EQ(KeyCommandFor(KeyContext(context), runAs), command) << context << " " << key;
        }
}

// The grid controls read the table context: they page, go back and open the details; the
// table grid runs the rest itself.
TEST(KeyBindings, TheGridControlsReadTheTableContext)
{
    struct Case {
        std::uint32_t key;
        GridKeyMeaning meaning;
    };
    const Case cases[] = {
        {plat::VK_ESCAPE, GridKeyMeaning::Back}, {plat::VK_PRIOR, GridKeyMeaning::PagePrev},
        {plat::VK_NEXT, GridKeyMeaning::PageNext}, {plat::VK_HOME, GridKeyMeaning::First},
        {plat::VK_END, GridKeyMeaning::Last}, {plat::VK_F1, GridKeyMeaning::Detail},
        {plat::VK_F2, GridKeyMeaning::Detail}, {plat::VK_F10, GridKeyMeaning::Detail},
        {plat::VK_RETURN, GridKeyMeaning::None}, {plat::VK_F5, GridKeyMeaning::None},
        {plat::VK_DELETE, GridKeyMeaning::None}, {plat::VK_SUBTRACT, GridKeyMeaning::None},
        {plat::VK_UP, GridKeyMeaning::None}, {plat::VK_TAB, GridKeyMeaning::None},
        {plat::VK_F12, GridKeyMeaning::None}, {0x1000, GridKeyMeaning::None},
    };
    for (const Case& c : cases) EXPECT_EQ(GridKeyMeaningOfTable(c.key), c.meaning) << "key " << c.key;
}

// The replay window binds its day keys, Esc and the keys its right pane takes, and no other key:
// the minus and the other sign keys are not the right pane's there.
TEST(KeyBindings, TheReplayWindowBindsOnlyItsDayKeysEscAndTheRightPanesKeys)
{
    struct Case {
        std::uint32_t key;
        KeyCommand command;
    };
    const Case own[] = {
        {plat::VK_ESCAPE, C::Back}, {plat::VK_PRIOR, C::PagePrev}, {plat::VK_NEXT, C::PageNext},
        {plat::VK_ADD, C::StepLinked}, {plat::VK_UP, C::ZoomIn}, {plat::VK_DOWN, C::ZoomOut},
    };
    for (std::uint32_t key = 0; key < 256; ++key) {
        KeyCommand expected = C::None;
        for (const Case& c : own)
            if (c.key == key) expected = c.command;
        EXPECT_EQ(KeyCommandName(KeyCommandFor(KeyContext::Replay, key)), KeyCommandName(expected)) << key;
    }
}

// Only the lead-index commands are left to the frame's typed lookup.
TEST(KeyBindings, OnlyTheLeadIndexCommandsAreLeftToTheFrame)
{
    for (int command = 0; command <= int(C::PressKey); ++command) {
        const auto c = KeyCommand(command);
        EXPECT_EQ(IsLeftToFrame(c), c == C::ShLeadIndex || c == C::SzLeadIndex) << KeyCommandName(c);
    }
}

TEST(KeyBindings, AKeyOutsideTheTableOrAContextOutsideTheListMeansNothing)
{
    EXPECT_EQ(KeyCommandFor(KeyContext::KLine, 0), C::None);
    EXPECT_EQ(KeyCommandFor(KeyContext::KLine, 0x100), C::None);
    EXPECT_EQ(KeyCommandFor(KeyContext::KLine, 0xFFFFFFFFu), C::None);
    EXPECT_EQ(KeyCommandFor(static_cast<KeyContext>(kKeyContextCount), plat::VK_F5), C::None);
    EXPECT_EQ(KeyCommandFor(static_cast<KeyContext>(255), plat::VK_F5), C::None);
}
