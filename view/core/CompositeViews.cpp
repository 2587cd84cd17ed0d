// The composite stock page's views: the left quote list, the centre chart and the right panel
// in one splitter row, and the widths of its side columns.
#include "view/core/CompositeViews.h"

#include "view/ViewCutPage.h"

#include "chart/CutRMainManager.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "view/ViewRight.h"
#include "view/ViewSuspensionPage.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewQuote.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCompositeLeftWidth = 250;
constexpr int kCompositeRightWidth = 255;
constexpr int kCompositeSplitStyle = 6;
constexpr std::uint32_t kCompositeSplitterId = 0xE900;
constexpr const char* kCompositeSection = "综合界面";
constexpr const char* kCompositeLeftKey = "左侧报价";
constexpr const char* kCompositeRightKey = "右小图";
constexpr const char* kCompositeSettingsFile = "UserSeting/UserSeting.ini";
// The chart keeps at least this width beside the side views; a narrower unit drops them.
constexpr int kMinChartWidth = 400;
// Set while the unit's width hides side views the user keeps shown: bit 1 the left list, bit 2
// the right panel, bit 4 always.
constexpr const char* kNarrowedSidesProp = "narrowed sides";

} // namespace

CompositeViews::CompositeViews(CViewCutPage& page) : m_page(page) {}
CompositeViews::~CompositeViews() = default;

void CompositeViews::Release()
{
    m_center = m_right = nullptr;
    m_left = nullptr;
    m_views.clear();
}

bool CompositeViews::Build()
{
    const plat::Rect client = m_page.clientRect();
    const int width = client.width();
    const int height = client.height();

    auto splitter = std::make_unique<ST_SplitterWnd>();
    if (!splitter->createStatic(m_page, 1, 3, plat::WS_CHILD | plat::WS_VISIBLE, kCompositeSplitterId)) {
        if (splitter->exists()) splitter->destroy();
        return false;
    }
    splitter->SetSplitStyle(kCompositeSplitStyle);
    splitter->moveWindow(client, false);
    m_page.Split().Slot() = std::move(splitter);
    ST_SplitterWnd* split = m_page.Split().Get();

    // Left: the tree quote list; the build stops when it cannot be had.
    std::unique_ptr<CGridTableTreeDisplay> left = m_page.MakeCompositeList();
    if (!left || !left->createChild(*split, plat::Rect{0, 0, kCompositeLeftWidth, height},
                           split->idFromRowCol(0, 0), plat::WS_CHILD | plat::WS_VISIBLE) ||
        !split->setPane(0, 0, *left))
        return false;
    split->setColumnInfo(0, kCompositeLeftWidth, 0);
    CGridTableTreeDisplay* tree = left.get();
    m_left = tree;
    m_views.push_back(std::move(left));
    // The list shows the user's own category: its blocks and their instruments.
    tree->LoadTab(treepage::kUserTab);

    // Centre: the chart view; its objects come once the panel beside it has its instrument.
    auto centre = std::make_unique<CViewQuote>();
    if (!centre->createView(*split, plat::Rect{0, 0, std::max(0, width - 505), height},
                            split->idFromRowCol(0, 1), nullptr) ||
        !split->setPane(0, 1, *centre))
        return false;
    split->setColumnInfo(1, std::max(0, width - 505), 0);
    CViewQuote* centreView = centre.get();
    m_center = centreView;
    m_views.push_back(std::move(centre));
    if (!centreView->GetStockManager()) centreView->SetStockManager(m_page.GetStockManager());
    formula::FormulaParamInfo record = *m_page.GetCurrentCode();

    // Right: the small quote panel.
    auto right = std::make_unique<CViewRight>();
    if (!right->createView(*split, plat::Rect{0, 0, kCompositeRightWidth, height},
                           split->idFromRowCol(0, 2), nullptr) ||
        !split->setPane(0, 2, *right))
        return false;
    split->setColumnInfo(2, kCompositeRightWidth, 0);
    CViewRight* rightView = right.get();
    m_right = rightView;
    m_views.push_back(std::move(right));

    centreView->Composite().m_ownerRight = rightView;
    centreView->Composite().m_left = tree;
    tree->Composite().m_ownerCenter = centreView;
    // A row chosen on the left reaches the chart and the panel.
    tree->Columns().SetLinkedCenterPage(centreView);
    tree->Columns().SetRightChartPage(rightView);
    centreView->Columns().SetRightChartPage(rightView);
    rightView->onInitialUpdate();
    // The panel shows the page's instrument from the start: made without one it stays blank
    // until a row of the left list is chosen. It is made before the chart's objects: its first
    // round would outdate the chart's, which carries the panel's requests with it.
    CodeInfo key;
    key.market = record.market;
    std::memcpy(key.code, record.code, sizeof key.code);
    if (StockUserInfo* stock = FindStockByCodeInfo(&key, false)) {
        if (CCutRMainManager* panel = rightView->GetPanelManager())
            panel->SwitchStock(stock);
        else
            rightView->MakePane().RightPaneManager(stock, m_page.GetViewKind(nullptr));
        // Made for the page's kind and market, so the chart's arrival switches nothing.
        if (CCutRMainManager* panel = rightView->GetPanelManager()) panel->SetMarketWord(stock->key.market);
        rightView->OnPanelFollows(stock, m_page.GetViewKind(nullptr));
        rightView->RecalcPageLayout(plat::Rect{}, -1);
    }

    // Centre: the chart of the page's own code record.
    centreView->CreateViewObjects(&record, 1, 1, 0, 0);
    // The centre and the page page through the left list as it is now.
    if (std::vector<StockUserInfo*>* list = tree->GetCodeList(); list && !list->empty()) {
        std::vector<StockUserInfo*> copy(*list);
        centreView->SetCodeList(centreView->GetCurrentCode(), &copy, -1);
        m_page.SetCodeList(centreView->GetCurrentCode(), &copy, -1);
    }
    tree->SyncSelection();

    int leftWidth = kCompositeLeftWidth;
    int rightWidth = kCompositeRightWidth;
    if (m_page.GetViewKind(nullptr) == kViewKindStockTrend) {
        const std::string file = GetUserDataPath(kFolderSetting) + kCompositeSettingsFile;
        leftWidth = IniGetIntDef(kCompositeSection, kCompositeLeftKey, 1, file) ? kCompositeLeftWidth : 0;
        rightWidth = IniGetIntDef(kCompositeSection, kCompositeRightKey, 1, file) ? kCompositeRightWidth : 0;
    }
    SetColumns(leftWidth, rightWidth);
    return true;
}

void CompositeViews::SetColumns(int left, int right)
{
    ST_SplitterWnd* split = m_page.Split().Get();
    if (!split) return;
    // -1: the side as the user keeps it, whether or not the width shows it now.
    const std::intptr_t narrowed = m_page.getProp(kNarrowedSidesProp);
    if (left < 0) left = (narrowed ? (narrowed & 1) != 0 : IsLeftPaneShown(&m_page)) ? kCompositeLeftWidth : 0;
    if (right < 0) right = (narrowed ? (narrowed & 2) != 0 : IsRightPaneShown(&m_page)) ? kCompositeRightWidth : 0;
    const int width = m_page.clientRect().width();
    // A unit too narrow for the chart beside its side views gives the chart the room: the right
    // panel goes first, then the left list; they come back as the unit widens.
    int shownLeft = left, shownRight = right;
    if (width - shownLeft - shownRight < kMinChartWidth) shownRight = 0;
    if (width - shownLeft - shownRight < kMinChartWidth) shownLeft = 0;
    if (shownLeft != left || shownRight != right)
        m_page.setProp(kNarrowedSidesProp, (left ? 1 : 0) | (right ? 2 : 0) | 4);
    else
        m_page.removeProp(kNarrowedSidesProp);
    split->setColumnInfo(0, shownLeft, 0);
    split->setColumnInfo(1, std::max(0, width - shownLeft - shownRight), 0);
    split->setColumnInfo(2, shownRight, 0);
    split->RecalcLayout();
}

int CompositeViews::ShowBothSides()
{
    if (m_left || m_ownerCenter) {
        CViewCutPage* composite = FindCompositePage(&m_page);
        if (!composite) return 0;
        SetRightPaneShown(composite, true);
        SetLeftPaneShown(composite, true);
        const std::string file = GetUserDataPath(kFolderSetting) + kCompositeSettingsFile;
        GetPublicData()->WriteIniString(kCompositeSection, kCompositeLeftKey, "1", file);
        GetPublicData()->WriteIniString(kCompositeSection, kCompositeRightKey, "1", file);
        return 0;
    }
    if (auto* multi = dynamic_cast<CViewMulti*>(&m_page)) {
        multi->SpreadSplitterEvenly();
        if (auto* board = dynamic_cast<CViewSuspensionPage*>(FindCompositePage(&m_page))) {
            board->ShowLeftQuoteList(1);
            return 1;
        }
    }
    return 0;
}
