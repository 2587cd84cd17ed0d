// What a key means in each kind of page, bound in one table: a key handler asks the table for
// the command of its key in its context and runs that command. The user's hot keys (the hot-key
// map) come before the table on the chart pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where a key is read: the kind of page or window that has it.
enum class KeyContext : std::uint8_t {
    Table,     // a quote table's grid
    Intraday,  // a chart page showing the day's trend
    KLine,     // a chart page showing K-lines (and the other chart pages)
    Ranking,   // the multi-pane page stepping through a list of instruments
    Report,    // the market report page: a grid page, its keys are the table's
    Info,      // an information text viewer
    Dialog,    // the formula editor of the editing dialog
    Finance,   // the finance chart page: scrolls its items, hands the chart keys to the chart page
    Menu,      // the menu page: opens and scrolls its list, hands the index-lead keys to the chart page
    InfoPage,  // an information page: its viewer reads the keys as Info, the page's own go the chart
               // pages' way; a typed 03-05 presses its key on the viewer
    Tree,      // the tree quote list: the tree moves its selection with the arrow, paging and space
               // keys, the page takes the row it moved to; its other keys are the chart pages'
    Replay,    // the replay window: steps its day, hides with Esc, hands the right pane its keys
};
inline constexpr int kKeyContextCount = 12;

enum class KeyCommand : std::uint8_t {
    None,                 // the key means nothing here (a control may still use it as its own)
    TradeDetail,          // the trade detail of the instrument
    PriceTable,           // the price table of the instrument
    ToggleDailyIntraday,  // from the trend to the K-line and back
    MyBlock,              // the user's block
    PrevPeriod,           // the K-line period before
    NextPeriod,           // the K-line period after
    TypedCommand,         // runs what was typed
    StockInfo,            // the company file
    Trade,                // the trading window
    Open,                 // opens what is chosen (a row's page, the table or the chart)
    OpenChart,            // opens the row's chart; a grid without a chart of its own opens it as Open
    Back,                 // back to where the user came from
    PagePrev,             // the page or instrument before
    PageNext,             // the page or instrument after
    First,                // to the start
    Last,                 // to the end
    InsertPage,           // inserts a page
    ZoomIn,               // the chart objects zoom in (fewer bars or days; a table's row up); with
                          // Ctrl the linked page steps its row up
    ZoomOut,              // the chart objects zoom out (more bars or days; a table's row down); with
                          // Ctrl the linked page steps its row down
    StepLinked,           // the linked page (or the pane) steps its row
    PrevComposite,        // the composite view before
    NextComposite,        // the composite view after
    RemoveFromBlock,      // takes the row out of the user's block
    AutoScroll,           // turns the automatic paging on or off
    Compile,              // compiles the formula
    Swallow,              // the key is taken and does nothing here
    ShLeadIndex,          // the Shanghai lead index; a chart page leaves it to its frame's typed lookup
    SzLeadIndex,          // the Shenzhen lead index; a chart page leaves it to its frame's typed lookup
    ToChartPage,          // the chart page takes the key, with this page's instrument
    LinePrev,             // one line back
    LineNext,             // one line on
    PressKey,             // a typed number presses its function key
};

// Where a chart page sends a key besides running its command.
enum KeyRoute : std::uint8_t {
    kKeyRouteNone = 0,
    kKeyRouteUp = 1,       // a page nested inside another page passes it up to that page
    kKeyRouteHandOn = 2,   // in a multi-view frame the code it moved to reaches the other units
    kKeyRouteKeysOff = 4,  // a page whose keys are off (the replay's figure) still reads it
};

// The command bound to the key (a virtual key code) in the context; None when none.
KeyCommand KeyCommandFor(KeyContext context, std::uint32_t key);

// The key bound to the command in the context, the lowest key code when several are; 0 when
// none. A page runs a command sent to it as this key.
std::uint32_t KeyOfCommand(KeyContext context, KeyCommand command);
// The key a page of the context runs the command as: the context's, the chart pages' when it
// binds none; 0 when neither does.
std::uint32_t KeyOfPageCommand(KeyContext context, KeyCommand command);

// Whether a chart page leaves the command's key to its frame's typed lookup (the lead indexes).
inline bool IsLeftToFrame(KeyCommand command)
{
    return command == KeyCommand::ShLeadIndex || command == KeyCommand::SzLeadIndex;
}

// The routes of the key in the context, kKeyRoute* bits; 0 when none.
std::uint8_t KeyRoutesFor(KeyContext context, std::uint32_t key);

// The function key a typed two-digit number stands for ("05" is F5), 0 outside 1-12.
std::uint32_t FunctionKeyOfNumber(int number);

// What a typed function number ("01" to "12") runs in the context; None when the number is no
// function number there (it may be a quick number). It is not always its key's command: on an
// info page F7, F8 and F10 mean nothing while the typed 07, 08 and 10 still run.
KeyCommand TypedNumberCommandFor(KeyContext context, int number);

// Whether the text typed before a key that came with the typed-input marker is looked up as an
// instrument code: not when it is one or two characters (a function or quick number), nor when
// the key is the company file's, which the menu sends with the marker and no code typed for it.
bool TypedInputIsLookedUp(KeyContext context, std::size_t typedLength, std::uint32_t key);

// The key a code is selected with, handed to a page's code selection: it says what the page
// refreshes. Enter hands the code to the linked units only; Page Down also asks the page itself
// again; a repeat asks them all without showing the code anew.
inline constexpr int kSelectCodeByList = 13;
inline constexpr int kSelectCodeByKey = 34;
inline constexpr int kSelectCodeAgain = 41;

// The names the tests print ("ToggleDailyIntraday", "kline").
std::string_view KeyCommandName(KeyCommand command);
std::string_view KeyContextName(KeyContext context);
