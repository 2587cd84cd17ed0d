#include "frame/ChartPageAhead.h"

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Time.h"
#include "platform/frame/MdiFrame.h"
#include "quote/KtGridTable.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

bool g_chartAheadDone = false;
std::optional<std::uint64_t> g_chartAheadReadySince;  // none: not ready at the last look
plat::WindowId g_chartAheadUnseen = 0;  // the frame made ahead until it first comes up

CKtGridTable* ShownTable(CKtChildFrame* frame)
{
    CViewCutPage* page = frame && frame->isVisible() ? frame->GetActivePage() : nullptr;
    CTableBaseWnd* table = page && page->isVisible() ? page->GetHostedTable() : nullptr;
    return table ? table->GetGrid() : nullptr;
}

// A price is there once its cell shows a digit (before its quote the cell is empty).
bool FirstRowPriced(CKtGridTable& grid)
{
    const int row = grid.GetFixedRowCount();
    const int col = grid.LookupColumnIndex(quotecol::kPrice);
    if (col < 0 || row >= grid.GetRowCount()) return false;
    const std::string text = grid.GetItemText(row, col);
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The keyboard is on the page or a window in it (the table's grid, its bars), where an Enter
// reaches the grid.
bool KeyboardOnPage(plat::Window& page)
{
    for (plat::Window* w = plat::Window::fromId(plat::Window::focus()); w; w = w->parent())
        if (w == &page) return true;
    return false;
}

} // namespace

ChartAhead ChooseChartAhead(const ChartAheadFacts& facts)
{
    if (facts.done || facts.frames > 1) return ChartAhead::Never;
    if (!facts.pageShown) return ChartAhead::Wait;
    if (!facts.tableShown) return ChartAhead::Never;
    // A frame made while a dialog holds the keyboard would come up in front of the table once
    // the dialog goes.
    const bool ready = facts.priced && facts.focused;
    return ready && facts.readyForMs >= kChartAheadSettleMs ? ChartAhead::Make : ChartAhead::Wait;
}

bool MakeChartPageAheadAtIdle()
{
    if (g_chartAheadDone) return false;
    CKtChildFrame* frame = GetCurrentChildFrame();
    CKtGridTable* grid = ShownTable(frame);
    ChartAheadFacts facts;
    facts.frames = GetChildFrameList().size();
    facts.pageShown = frame && frame->isVisible() && frame->GetActivePage();
    facts.tableShown = grid && grid->GetFocusRowData();
    facts.priced = grid && FirstRowPriced(*grid);
    facts.focused = grid && KeyboardOnPage(*frame->GetActivePage());
    const std::uint64_t now = plat::tickCount();
    if (!facts.priced || !facts.focused) g_chartAheadReadySince.reset();
    else if (!g_chartAheadReadySince) g_chartAheadReadySince = now;
    facts.readyForMs = g_chartAheadReadySince ? now - *g_chartAheadReadySince : 0;
    const ChartAhead step = ChooseChartAhead(facts);
    if (step == ChartAhead::Wait) return false;
    g_chartAheadDone = true;
    if (step == ChartAhead::Never) return false;
    const plat::WindowId keyboard = plat::Window::focus();
    grid->OpenRowStock(int(gridcmd::kEnterKey));
    CKtChildFrame* made = GetCurrentChildFrame();
    // Back to the table before anything paints: the page was made behind it.
    if (frame->exists()) frame->activate();
    if (plat::Window* had = plat::Window::fromId(keyboard)) had->setFocus();
    if (made && made != frame) g_chartAheadUnseen = made->id();
    return true;
}

bool ChartPageAheadUnseen(const plat::Window& frame)
{
    return g_chartAheadUnseen != 0 && frame.id() == g_chartAheadUnseen;
}

void ChartPageFrameActivated(const plat::Window& frame)
{
    if (frame.id() == g_chartAheadUnseen) g_chartAheadUnseen = 0;
}

void ActivateNextFrame(plat::MdiFrame& main, bool previous)
{
    const plat::WindowId unseen = g_chartAheadUnseen;
    main.mdiNext(previous);
    CKtChildFrame* now = GetCurrentChildFrame();
    if (unseen == 0 || !now || now->id() != unseen) return;
    // Came up only on the way past: still unseen once the next one is in front.
    main.mdiNext(previous);
    now = GetCurrentChildFrame();
    if (now && now->id() != unseen) g_chartAheadUnseen = unseen;
}

void ResetChartPageAheadForTests()
{
    g_chartAheadUnseen = 0;
    g_chartAheadDone = false;
    g_chartAheadReadySince.reset();
}
