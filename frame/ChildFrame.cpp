#include "frame/ChildFrame.h"

#include "frame/ChartPageAhead.h"

#include "frame/ChildFrameSplit.h"
#include "frame/ChildFrameSuperStock.h"

#include "host/FrameAppHost.h"
#include "common/UiHelpers.h"
#include "common/bindings/ClientRegistration.h"
#include "frame/KtSplitterWnd.h"
#include "frame/MainFrameHost.h"
#include "controls/MenuXP.h"
#include "host/CommandIds.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Screen.h"
#include "view/KtSplitViewBase.h"
#include "view/TabManagerWnd.h"
#include "view/core/PageRegistry.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <cstring>

namespace {

CChildFrame* g_pLastChildFrame = nullptr;
FrameBarFactory g_frameBarFactory = nullptr;

struct ViewTypeRow {
    const char* viewClass;
    int viewType;
};

// The first row of the view's class wins; a split view of a class not listed is a split page.
constexpr ViewTypeRow kViewTypes[] = {
    {"CViewNewSplit", kInfoForumSplit}, {"CViewSuperStock", kInfoSuperStock},
    {"CViewCompare", kViewTwoStockCompare}, {"CViewTLFX", kCmdArbitrage},
    {"CViewLevel2Quote", kViewLevel2Trend}, {"CViewQuote", -1}, {"CViewXKtSmall", -1}, {"CViewTmvSmall", -1},
    {"CViewReport", kViewReport}, {"CViewMulti", kCmdMultiStock}, {"CViewMenuPage", kWebPageViewType},
    {"CKtHtmlView", kWebPageViewType}, {"CViewInfo", kViewInfo}, {"CViewSpecial", kViewFeatureInfo},
    {"CViewDetail", kPaneDetailView}, {"CViewReportAnalysis", kReportViewType},
    {"CKtGraphicFinanceView", kViewFinanceFigures}, {"CViewFinanceAnalysis", kViewFinanceAnalysis},
    {"CFLHomeView", kSplitAnalysisViewType}, {"CInfoTreeDisp", kViewInfoTree},
    {"CViewSearch", kViewTypeSearchPage}, {"CKtSplitViewBase", kSplitAnalysisViewType},
};
constexpr int kSearchSplitStyle = 4;
constexpr plat::Color kSearchSplitColour = 0xFFFFFF;
constexpr plat::Size kSearchPaneSize{100, 100};
constexpr const char* kSearchIndexClass = "CViewSearchIndex";
constexpr const char* kSearchContentClass = "CViewSearchContent";

} // namespace

CChildFrame::CChildFrame() { g_pLastChildFrame = this; }

CChildFrame::~CChildFrame()
{
    if (g_pLastChildFrame == this) g_pLastChildFrame = nullptr;
}

void CChildFrame::ResetMainChildFrame()
{
    if (g_pLastChildFrame == this) g_pLastChildFrame = nullptr;
}

void CChildFrame::onDestroy()
{
    ResetMainChildFrame();
    if (!g_bClosing)
        if (plat::MdiFrame* main = mdiFrame())
            if (auto* other = dynamic_cast<CChildFrame*>(main->activeChild()); other && other != this)
                other->ApplyFrameMenus(0);
    CKtChildFrame::onDestroy();
}

CChildFrame* GetMainChildFrame() { return g_pLastChildFrame; }

void RegisterChildFrameClasses()
{
    plat::ClassRegistry::add<plat::MdiChild, CChildFrame>("CChildFrame");
    plat::ClassRegistry::add<plat::MdiChild, CChildFrameSplit>("CChildFrameSplit");
    plat::ClassRegistry::add<plat::MdiChild, CChildFrameSuperStock>("CChildFrameSuperStock");
}

int CChildFrame::onCreate()
{
    if (CKtChildFrame::onCreate() == -1) return -1;
    MenuXpEnableWindow(this, true);
    // The frame shows no icon of its own.
    setIcon(plat::Icon(), false);
    setIcon(plat::Icon(), true);
    return 0;
}

plat::LParam CChildFrame::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    plat::LParam result = 0;
    if (msg == kMsgGetPageName) return reinterpret_cast<plat::LParam>(&GetPageRecord().m_strName);
    if (msg == plat::WM_INITMENUPOPUP) {
        result = CKtChildFrame::onMessage(msg, w, l);
        MenuXpRouteMessage(this, msg, w, l, &result);
        return result;
    }
    if (MenuXpRouteMessage(this, msg, w, l, &result)) return result;
    return CKtChildFrame::onMessage(msg, w, l);
}

int CChildFrame::ViewTypeOfClass(const std::string& viewClass, const plat::View* view, int current)
{
    for (const ViewTypeRow& row : kViewTypes)
        if (viewClass == row.viewClass) return row.viewType;
    if (dynamic_cast<const CKtSplitViewBase*>(view)) return kSplitAnalysisViewType;
    return current;
}

plat::View* CChildFrame::onCreateClient(const std::string& viewClass, plat::Document* doc)
{
    if (viewClass.empty()) return nullptr;
    SetViewTypeId(ViewTypeOfClass(viewClass, nullptr, GetViewTypeId()));
    if (GetViewTypeId() == kViewTypeSearchPage && viewClass == "CViewSearch") return CreateSearchPanes(doc);
    // A page opened by name brings its own record; the others take the system page's.
    if (GetPageRecord().m_strName.empty()) {
        PageRecord record = GetPageRecord();
        LoadPageAttributes(record);
        SetPageAttributes(&record, false);
    }
    const int viewType = GetViewTypeId();
    plat::View* view = CreateClientView(viewClass, doc);
    if (!view) return nullptr;
    // A view class known only by its base (a split view) takes that base's type.
    SetViewTypeId(ViewTypeOfClass(viewClass, view, viewType));
    if (GetViewTypeId() != kViewTypeQuotePage && GetViewTypeId() != kViewLevel2Trend) return view;
    SetPageView(view);
    if (GetViewTypeId() == kViewLevel2Trend)
        CreatePageBars({kBarLevel2Queue, kBarLevel2Detail, kBarLevel2Extra});
    else
        CreatePageBars({kBarRightSide});
    return view;
}

plat::View* CChildFrame::CreateClientView(const std::string& viewClass, plat::Document* doc)
{
    return CKtChildFrame::onCreateClient(viewClass, doc);
}

plat::View* CChildFrame::CreateSearchPanes(plat::Document* doc)
{
    auto splitter = std::make_unique<CKtSplitterWnd>();
    splitter->SetSplitStyle(kSearchSplitStyle, nullptr, kSearchSplitColour);
    const bool made = splitter->CreateStatic(this, 2, 1, plat::WS_CHILD | plat::WS_VISIBLE, plat::AFX_IDW_PANE_FIRST) &&
                      splitter->CreateView(0, 0, kSearchIndexClass, kSearchPaneSize, doc) &&
                      splitter->CreateView(1, 0, kSearchContentClass, kSearchPaneSize, doc);
    if (!made) {
        splitter->destroy();
        return nullptr;
    }
    splitter->setActivePane(0, 0);
    auto* first = dynamic_cast<plat::View*>(splitter->GetPane(0, 0));
    SetSplitter(std::move(splitter));
    if (first) setActiveView(first, false);
    if (GetPageRecord().m_strName.empty()) {
        PageRecord record = GetPageRecord();
        LoadPageAttributes(record);
        SetPageAttributes(&record, false);
    }
    return first;
}

void CChildFrame::CreatePageBars(std::initializer_list<std::uint16_t> types)
{
    for (std::uint16_t type : types) {
        m_requestedBars.push_back(type);
        if (g_frameBarFactory) g_frameBarFactory(*this, type);
    }
}

void SetFrameBarFactory(FrameBarFactory factory) { g_frameBarFactory = factory; }

std::uint32_t CChildFrame::PreCreateWindow(std::uint32_t style)
{
    return (style & ~(plat::WS_THICKFRAME | plat::WS_BORDER)) | plat::WS_MAXIMIZE;
}

bool CChildFrame::LoadFrame(std::uint32_t resourceId, std::uint32_t style, plat::MdiFrame& main)
{
    std::string title = plat::resources::string(resourceId).value_or(std::string());
    if (const std::size_t nl = title.find('\n'); nl != std::string::npos) title.resize(nl);
    if (!createChild(main, title, plat::Rect{}, style | plat::WS_CHILD)) return false;
    if (auto icon = plat::resources::icon(resourceId)) {
        setIcon(*icon, false);
        setIcon(*icon, true);
    }
    return true;
}

void CChildFrame::OnUpdateFrameTitle(bool addToTitle)
{
    plat::MdiFrame* main = ProgramMainFrame();
    if (!main) return;
    MainFrameUpdateTitle(main, addToTitle);
    if (addToTitle && (style() & FWS_ADDTOTITLE)) RegisterClientWindow(main->text());
}

bool CChildFrame::LoadPageAttributes(PageRecord& record)
{
    record.m_strName = SystemPageName(GetViewTypeId());
    record.m_nViewType = GetViewTypeId();
    GetPageInfoSetting().ReadPageInfo(record.m_strName, &record);
    // The file speaks for the page's attributes, not for its name and id.
    record.m_strName = SystemPageName(GetViewTypeId());
    record.m_nViewType = GetViewTypeId();
    return true;
}

void CChildFrame::ActivateFrame(int)
{
    if (plat::MdiFrame* main = mdiFrame()) main->mdiActivate(this);
    maximize();
    show(plat::SW_SHOWMAXIMIZED);
    const PageRecord copy = GetPageRecord();
    SetPageAttributes(&copy, true);
}

void CChildFrame::onMdiActivate(bool activate, plat::MdiChild* activated, plat::MdiChild*)
{
    // A deactivation is not the frame's business.
    if (!activate || g_bClosing) return;
    ChartPageFrameActivated(*this);
    ShowFrameSubTitle(std::string(), 0);
    // A frame with no page to go back to keeps the view it has.
    if (GetFocusView() || GetActiveViewEx()) RestoreFocus();
    if (CTabManagerWnd* tabs = GetTabManager()) tabs->ScheduleTabUpdate();
}

void CChildFrame::ApplyFrameMenus(int)
{
    if (g_bClosing) return;
    if (plat::MdiFrame* main = ProgramMainFrame()) MainFrameRebuildMarketMenus(main);
}

void CChildFrame::PrepareDestroy()
{
    CKtChildFrame::PrepareDestroy();
    ResetMainChildFrame();
}

FramePlacement CChildFrame::GetFramePlacement() const
{
    const plat::WindowPlacement p = windowPlacement();
    return {p.length, p.flags, p.showCmd, p.minPosition.x, p.minPosition.y, p.maxPosition.x, p.maxPosition.y,
            p.normalRect.left, p.normalRect.top, p.normalRect.right, p.normalRect.bottom};
}

bool CChildFrame::GetPagePlacement(FramePlacement* placement) const
{
    if (placement) *placement = GetFramePlacement();
    return true;
}

bool CChildFrame::ApplyFramePlacement(FramePlacement placement, int screenWidth)
{
    CorrectFramePlacement(placement, screenWidth);
    if (GetPageRecord().m_nViewType == kNoPageId || placement.length != plat::WindowPlacement::kSize) return false;
    plat::WindowPlacement p;
    p.flags = placement.flags;
    p.showCmd = placement.showCmd;
    p.minPosition = {placement.minX, placement.minY};
    p.maxPosition = {placement.maxX, placement.maxY};
    p.normalRect = {placement.left, placement.top, placement.right, placement.bottom};
    return setWindowPlacement(p);
}

int CChildFrame::SerializeFrame(plat::Archive& ar)
{
    FramePlacement placement = ar.isStoring() ? GetFramePlacement() : FramePlacement{};
    if (!SerializeFramePlacement(ar, placement)) return 0;
    if (ar.isLoading()) ApplyFramePlacement(placement, plat::getSystemMetrics(plat::SM_CXSCREEN));
    return 1;
}
