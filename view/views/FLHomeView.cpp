#include "view/views/FLHomeView.h"

#include "common/settings/PublicData.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/ClassRegistry.h"
#include "quote/AnswerWalk.h"
#include "quote/GridHost.h"
#include "quote/KtGridTable.h"
#include "quote/RequestInfo.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewBlockPage.h"

#include <exception>

using namespace flhome;

namespace {

const plat::ClassRegistration<plat::View, CFLHomeView> g_flHomeRegistration("CFLHomeView");

// The panes in building order and their sizes.
struct FlPanePlace {
    int row, col, width, height;
};
constexpr FlPanePlace kFlPanes[4] = {
    {0, 0, kLeftWidth, kRowHeight}, {1, 0, kLeftWidth, kRowHeight},
    {0, 1, kRightWidth, kRowHeight}, {1, 1, kRightWidth, kRowHeight}};
constexpr int kFlPageResult = -2;

RequestInfo FlRecord(std::int32_t kind, std::uint32_t flags, std::uint16_t market)
{
    RequestInfo r;
    r.first = kind;
    SetRequestClassBits(r, flags);
    r.market = market;
    return r;
}

} // namespace

CFLHomeView::CFLHomeView() = default;

CFLHomeView::~CFLHomeView()
{
    if (exists()) destroy();
    m_panes.clear();
    m_pHomeSplitter.reset();
}

std::unique_ptr<CViewBlockPage> CFLHomeView::MakePane(int, int) { return std::make_unique<CViewBlockPage>(); }

CViewBlockPage* CFLHomeView::GetPane(int row, int col) const
{
    if (!m_pHomeSplitter) return nullptr;
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (kFlPanes[i].row == row && kFlPanes[i].col == col) return m_panes[i].get();
    return nullptr;
}

CKtGridTable* CFLHomeView::GetUpperGrid() const
{
    CViewBlockPage* pane = GetPane(0, 0);
    CTableBaseWnd* table = pane ? pane->GetHostedTable() : nullptr;
    return table ? table->GetGrid() : nullptr;
}

bool CFLHomeView::BuildPanes()
{
    auto splitter = std::make_unique<ST_SplitterWnd>();
    const ColorProperty* entry = GetPublicData() ? GetPublicData()->FindColorEntry("背景") : nullptr;
    plat::Color colour = entry ? entry->crColor : 0;
    splitter->SetSplitStyle(kSplitterStyle, &colour);
    if (!splitter->createStatic(*this, 2, 2, plat::WS_CHILD | plat::WS_VISIBLE, kSplitterId)) {
        if (splitter->exists()) splitter->destroy();
        return false;
    }
    for (const FlPanePlace& place : kFlPanes) {
        std::unique_ptr<CViewBlockPage> pane = MakePane(place.row, place.col);
        if (!pane || !pane->createView(*splitter, plat::Rect{0, 0, place.width, place.height},
                                       splitter->idFromRowCol(place.row, place.col), nullptr) ||
            !splitter->setPane(place.row, place.col, *pane)) {
            m_panes.clear();
            if (splitter->exists()) splitter->destroy();
            return false;
        }
        m_panes.push_back(std::move(pane));
    }
    splitter->setColumnInfo(0, kLeftWidth, 0);
    splitter->setColumnInfo(1, kRightWidth, 0);
    splitter->setRowInfo(0, kRowHeight, 0);
    splitter->setRowInfo(1, kRowHeight, 0);
    splitter->moveWindow(clientRect(), false);
    splitter->RecalcLayout();
    m_pHomeSplitter = std::move(splitter);
    return true;
}

void CFLHomeView::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    if (m_pHomeSplitter || !BuildPanes()) return;
    CViewBlockPage* upper = GetPane(0, 0);
    CViewBlockPage* lower = GetPane(1, 0);
    CViewBlockPage* upperChart = GetPane(0, 1);
    CViewBlockPage* lowerChart = GetPane(1, 1);

    RequestInfo record = FlRecord(kTableKind, kIndexListFlags, kBlockIndexMarket);
    upper->AddViewStyle(kViewStyleSpecial, false);
    upper->CreateViewObjects(&record, 1, 1, 0, 0);
    upper->RemoveViewStyle(kViewStyleSpecial, false);
    if (CTableBaseWnd* table = upper->GetHostedTable()) {
        // The linked panes show one table each: no tab row under them.
        table->SetShowTabs(false);
        if (CKtGridTable* grid = table->GetGrid()) grid->ApplyColumnLayout(kIndexLayout);
        table->ShowMarket(record, 0, 1);
    }
    if (CKtGridTable* grid = GetUpperGrid()) {
        RequestInfo block = FlRecord(kTableKind, kBlockListFlags, 0);
        const StockUserInfo* focus = grid->GetFocusRowData();
        block.SetName(focus ? focus->key.codeText() : std::string());
        record = block;
        lower->AddViewStyle(kViewStyleSpecial, false);
        lower->CreateViewObjects(&block, 1, 1, 0, 0);
        lower->RemoveViewStyle(kViewStyleSpecial, false);
        if (CTableBaseWnd* table = lower->GetHostedTable()) {
            table->SetShowTabs(false);
            table->ShowMarket(block, 0, 1);
            grid->linkedTable = table;
        }
    }
    // The charts keep the name the lower table was given.
    record.first = kChartKind;
    SetRequestClassBits(record, kChartFlags);
    upperChart->CreateViewObjects(&record, 1, 1, 0, 0);
    lowerChart->CreateViewObjects(&record, 1, 1, 0, 0);

    upper->AddLinkedPage(upperChart);
    lower->AddLinkedPage(lowerChart);
    upper->AddRequestPage(upperChart);
    upper->AddRequestPage(lower);
    setTimer(kTimerRefreshLists, kTimerMs);
}

PageFrame* CFLHomeView::AnswerFrame(const CommEventRecord* record)
{
    GridHost* host = GetGridHost();
    PageFrame* frame = host ? host->FrameOfPage(this) : nullptr;
    std::size_t length = 0;
    return m_pHomeSplitter && frame && AnswerBytes(record, &length) ? frame : nullptr;
}

plat::LParam CFLHomeView::OnCommData(plat::WParam, plat::LParam l)
{
    const auto* record = reinterpret_cast<const CommEventRecord*>(l);
    if (!AnswerFrame(record)) return 0;
    try {
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                if (CViewBlockPage* pane = GetPane(row, col)) pane->OnAcceptData(0, record);
    } catch (const std::exception&) {
        // A failing pane ends the round; the frame's loop goes on.
    }
    return TakeAnswer(*record);
}

int CFLHomeView::TakeAnswer(const CommEventRecord& record)
{
    PageFrame* frame = AnswerFrame(&record);
    if (!frame) return 0;
    if (m_nState == kStateListsRefreshed && frame->IsLocalData(const_cast<CommEventRecord*>(&record)) == 0) {
        m_nState = kStateTableTriggered;
        setTimer(kTimerOpenBlock, kTimerMs);
    }
    return kFlPageResult;
}

void CFLHomeView::onTimer(std::uint32_t id)
{
    if (id == kTimerRefreshLists) {
        killTimer(id);
        GridHost* host = GetGridHost();
        if (PageFrame* frame = host ? host->FrameOfPage(this) : nullptr) frame->RefreshCodeLists();
        m_nState = kStateListsRefreshed;
        return;
    }
    if (id == kTimerOpenBlock) {
        killTimer(id);
        if (CKtGridTable* grid = GetUpperGrid()) grid->OpenFocusedBlock(true);
        return;
    }
    CViewCutPage::onTimer(id);
}
