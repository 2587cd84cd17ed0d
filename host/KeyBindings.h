// What a key means in each kind of page, bound in one table: a key handler asks the table for
// the command of its key in its context and runs that command. The user's hot keys (the hot-key
// map) come before the table on the chart pages.
#pragma once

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
};
inline constexpr int kKeyContextCount = 7;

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
    Back,                 // back to where the user came from
    PagePrev,             // the page or instrument before
    PageNext,             // the page or instrument after
    First,                // to the start
    Last,                 // to the end
    InsertPage,           // inserts a page
    StepLinked,           // the linked page (or the pane) steps its row
    PrevComposite,        // the composite view before
    NextComposite,        // the composite view after
    RemoveFromBlock,      // takes the row out of the user's block
    AutoScroll,           // turns the automatic paging on or off
    Compile,              // compiles the formula
    Swallow,              // the key is taken and does nothing here
};

// The command bound to the key (a virtual key code) in the context; None when none.
KeyCommand KeyCommandFor(KeyContext context, std::uint32_t key);

// The names the tests print ("ToggleDailyIntraday", "kline").
std::string_view KeyCommandName(KeyCommand command);
std::string_view KeyContextName(KeyContext context);
