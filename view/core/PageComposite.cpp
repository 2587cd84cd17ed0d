// The composite stock page (left quote list, centre chart, right panel in one splitter row)
// and the layout of a page's content after size changes.
#include "view/ViewCutPage.h"

#include "chart/CutRMainManager.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/KtSplitViewBase.h"
#include "view/TableBaseWnd.h"
#include "view/ViewRight.h"
#include "view/core/ST_SplitterWnd.h"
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

} // namespace

std::unique_ptr<CGridTableTreeDisplay> CViewCutPage::MakeCompositeList()
{
    return std::make_unique<CGridTableTreeDisplay>();
}

void CViewCutPage::onInitialUpdate()
{
    SetScrollSizes(0, 0, 1);
    if (m_pSplitter || !IsEmbeddedView()) return;
    const int kind = GetViewKind(nullptr);
    if (kind != kViewKindStockTech && kind != kViewKindStockTrend) return;
    if (!dynamic_cast<CKtSplitViewBase*>(parent())) return;
    BuildComposite();
}

bool CViewCutPage::BuildComposite()
{
    const plat::Rect client = clientRect();
    const int width = client.width();
    const int height = client.height();

    auto splitter = std::make_unique<ST_SplitterWnd>();
    if (!splitter->createStatic(*this, 1, 3, plat::WS_CHILD | plat::WS_VISIBLE, kCompositeSplitterId)) {
        if (splitter->exists()) splitter->destroy();
        return false;
    }
    splitter->SetSplitStyle(kCompositeSplitStyle);
    splitter->moveWindow(client, false);
    m_pSplitter = std::move(splitter);

    // Left: the tree quote list; the build stops when it cannot be had.
    std::unique_ptr<CGridTableTreeDisplay> left = MakeCompositeList();
    if (!left || !left->createChild(*m_pSplitter, plat::Rect{0, 0, kCompositeLeftWidth, height},
                           m_pSplitter->idFromRowCol(0, 0), plat::WS_CHILD | plat::WS_VISIBLE) ||
        !m_pSplitter->setPane(0, 0, *left))
        return false;
    m_pSplitter->setColumnInfo(0, kCompositeLeftWidth, 0);
    CGridTableTreeDisplay* tree = left.get();
    m_pLeftView = tree;
    m_compositeViews.push_back(std::move(left));
    // The list shows the user's own category: its blocks and their instruments.
    tree->LoadTab(treepage::kUserTab);

    // Centre: the chart view; its objects come once the panel beside it has its instrument.
    auto centre = std::make_unique<CViewQuote>();
    if (!centre->createView(*m_pSplitter, plat::Rect{0, 0, std::max(0, width - 505), height},
                            m_pSplitter->idFromRowCol(0, 1), nullptr) ||
        !m_pSplitter->setPane(0, 1, *centre))
        return false;
    m_pSplitter->setColumnInfo(1, std::max(0, width - 505), 0);
    CViewQuote* centreView = centre.get();
    m_pCenterView = centreView;
    m_compositeViews.push_back(std::move(centre));
    if (!centreView->GetStockManager()) centreView->SetStockManager(GetStockManager());
    formula::FormulaParamInfo record = *GetCurrentCode();

    // Right: the small quote panel.
    auto right = std::make_unique<CViewRight>();
    if (!right->createView(*m_pSplitter, plat::Rect{0, 0, kCompositeRightWidth, height},
                           m_pSplitter->idFromRowCol(0, 2), nullptr) ||
        !m_pSplitter->setPane(0, 2, *right))
        return false;
    m_pSplitter->setColumnInfo(2, kCompositeRightWidth, 0);
    CViewRight* rightView = right.get();
    m_pRightView = rightView;
    m_compositeViews.push_back(std::move(right));

    centreView->m_pOwnerRight = rightView;
    centreView->m_pLeftView = tree;
    tree->m_pOwnerCenter = centreView;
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
            rightView->MakePane().RightPaneManager(stock, GetViewKind(nullptr));
        // Made for the page's kind and market, so the chart's arrival switches nothing.
        if (CCutRMainManager* panel = rightView->GetPanelManager()) panel->SetMarketWord(stock->key.market);
        rightView->OnPanelFollows(stock, GetViewKind(nullptr));
        rightView->RecalcPageLayout(plat::Rect{}, -1);
    }

    // Centre: the chart of the page's own code record.
    centreView->CreateViewObjects(&record, 1, 1, 0, 0);
    // The centre and the page page through the left list as it is now.
    if (std::vector<StockUserInfo*>* list = tree->GetCodeList(); list && !list->empty()) {
        std::vector<StockUserInfo*> copy(*list);
        centreView->SetCodeList(centreView->GetCurrentCode(), &copy, -1);
        SetCodeList(centreView->GetCurrentCode(), &copy, -1);
    }
    tree->SyncSelection();

    int leftWidth = kCompositeLeftWidth;
    int rightWidth = kCompositeRightWidth;
    if (GetViewKind(nullptr) == kViewKindStockTrend) {
        const std::string file = GetUserDataPath(kFolderSetting) + kCompositeSettingsFile;
        leftWidth = IniGetIntDef(kCompositeSection, kCompositeLeftKey, 1, file) ? kCompositeLeftWidth : 0;
        rightWidth = IniGetIntDef(kCompositeSection, kCompositeRightKey, 1, file) ? kCompositeRightWidth : 0;
    }
    SetPaneColumns(leftWidth, rightWidth);
    return true;
}

void CViewCutPage::RecalcPageLayout(plat::Rect rect, int flag)
{
    if (CKtDrawObj* pane = GetCurrentPane()) {
        if (rect.isEmpty()) GetViewRect(&rect);
        pane->SetRect(&rect, this);
    } else if (HasHostedTable()) {
        if (rect.isEmpty()) GetViewRect(&rect);
        LPtoDPRect(&rect);
        const plat::Rect now = m_pHostedTable->clientRect();
        if (now.width() != rect.width() || now.height() != rect.height()) {
            m_pHostedTable->moveWindow(rect, false);
            m_pHostedTable->RecalcLayout();
        }
    }
    if (auto* left = dynamic_cast<CKtView*>(m_pLeftView)) left->RecalcPageLayout(plat::Rect{}, -1);
    LayoutTopBar();
}
