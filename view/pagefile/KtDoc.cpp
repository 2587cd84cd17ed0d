#include "view/pagefile/KtDoc.h"

#include "common/AppServices.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/View.h"
#include "platform/paint/Screen.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"
#include "view/core/KtView.h"
#include "view/core/PageInfo.h"
#include "view/core/PageRegistry.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/pagefile/PageFileView.h"
#include "view/pagefile/PaneChartRecord.h"
#include "host/RequestSwitch.h"

#include <cstring>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kInvalidFileNameText = "文件名不正确。";
constexpr const char* kFailedToSaveText = "保存文档失败。";
constexpr const char* kLastOpenDocSection = "System";
constexpr const char* kLastOpenDocKey = "LastOpenDoc";
// The page type whose frame keeps its place when a page file loads.

// Set by the first page file that loads: later loads refresh the frame's code lists first.
bool g_bPageFileLoadedBefore = false;

void reportSaveFailure(std::uint32_t id, const char* fallback)
{
    plat::messageBox(static_cast<plat::Window*>(nullptr),
                     plat::resources::string(id).value_or(std::string(fallback)));
}

// Restores the request switch when an open ends, however it ends.
class RequestSwitchHold {
public:
    RequestSwitchHold() : m_nSaved(GetRequestSwitch()) { SetRequestSwitch(0); }
    ~RequestSwitchHold() { SetRequestSwitch(m_nSaved); }
    RequestSwitchHold(const RequestSwitchHold&) = delete;
    RequestSwitchHold& operator=(const RequestSwitchHold&) = delete;

private:
    int m_nSaved;
};

std::string pageClassOf(plat::View* view)
{
    auto* page = dynamic_cast<CPageFileView*>(view);
    return page ? page->GetPageClassName() : std::string();
}

// A view that can't write its own record stores its view kind and current code record, and
// names its own class as the view that fills the page: read back, it builds its charts again.
void storeNode(plat::View* view, const std::string& viewClass, PageFileNode& node)
{
    if (auto* page = dynamic_cast<CPageFileView*>(view)) {
        page->StorePageNode(node);
        return;
    }
    auto* kt = dynamic_cast<CKtView*>(view);
    if (!kt) return;
    node.viewKind = std::uint32_t(kt->GetViewKind());
    if (const formula::FormulaParamInfo* code = kt->GetCurrentCode()) node.code = *code;
    if (FindViewClass(viewClass)) node.innerClass = viewClass;
    // The chart pane keeps its own state (its figures' formulas among it).
    if (!node.innerClass.empty()) node.data.chart = CPaneChartRecord::ForPane(kt->GetCurrentPane(), int(node.viewKind));
}

// The chart record read for the node goes to the pane the page has just built.
void applyChart(CKtView* page, const PageFileNode& node)
{
    const auto* chart = dynamic_cast<const CPaneChartRecord*>(node.data.chart.get());
    if (!chart) return;
    chart->ApplyTo(page->GetCurrentPane());
    // A composite shows its chart in the middle: that one takes the record too.
    if (auto* cut = dynamic_cast<CViewCutPage*>(page); cut && cut->Composite().Center())
        chart->ApplyTo(cut->Composite().Center()->GetCurrentPane());
}

void loadNode(plat::View* view, const std::string& viewClass, const PageFileNode& node)
{
    if (auto* page = dynamic_cast<CPageFileView*>(view)) {
        page->LoadPageNode(node);
        return;
    }
    // A split unit whose filling is another view's class hosts that view as its page, opened
    // with the record of the node.
    if (auto* unit = dynamic_cast<CKtSplitViewBase*>(view);
        unit && !node.innerClass.empty() && node.innerClass != viewClass && FindViewClass(node.innerClass)) {
        if (CViewCutPage* page = unit->AddInnerPage(node.innerClass, {}, true, -1)) {
            page->onInitialUpdate();
            formula::FormulaParamInfo record = node.code;
            page->CreateViewObjects(&record, 1, 0, 0, 0);
            applyChart(page, node);
        }
        return;
    }
    auto* kt = dynamic_cast<CKtView*>(view);
    if (!kt) return;
    kt->SetViewKind(int(node.viewKind));
    kt->SetCurrentCode(&node.code);
    // The page named as its own filling makes the chart objects of its record and lays them out.
    if (!node.innerClass.empty()) {
        kt->CreateViewObjects(&node.code, 1, 1, 0, 0);
        applyChart(kt, node);
        kt->RecalcPageLayout(plat::Rect{}, -1);
    }
}

} // namespace

void WriteLastOpenDoc(const std::string& path)
{
    if (AppServices* app = GetAppServices())
        app->WriteProfileString(kLastOpenDocSection, kLastOpenDocKey, path);
}

bool CKtDoc::Serialize(plat::Archive& ar)
{
    const std::vector<plat::View*> pages = views();
    std::vector<PageFileNode> nodes(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) nodes[i].pageClass = pageClassOf(pages[i]);
    auto* frame = pages.empty() ? nullptr : dynamic_cast<PageFrame*>(pages.front()->parentFrame());
    // The split-page frames store their placement; a plain page frame stores nothing.
    FramePlacement placement;
    const bool placed = frame && frame->GetPagePlacement(&placement);

    if (ar.isStoring()) {
        const std::string viewClass = docTemplate() ? docTemplate()->viewClass() : std::string();
        for (std::size_t i = 0; i < pages.size(); ++i) storeNode(pages[i], viewClass, nodes[i]);
        return StorePageDocument(ar, nodes, placed ? &placement : nullptr);
    }

    PageFileHooks hooks;
    if (auto* first = pages.empty() ? nullptr : dynamic_cast<CPageFileView*>(pages.front()))
        hooks = first->GetPageFileHooks();
    if (!hooks.makeChart) hooks.makeChart = CPaneChartRecord::ForNode;
    std::optional<FramePlacement> loaded;
    // The whole record is read before any page changes, so a refused file builds nothing.
    switch (LoadPageDocument(ar, nodes, placed ? &loaded : nullptr, hooks)) {
    case PageDocumentRead::CountMismatch:
        m_bLoadOk = 0;
        return true;
    case PageDocumentRead::Failed:
        return false;
    case PageDocumentRead::Ok:
        break;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        plat::FrameWindow* owner = pages[i]->parentFrame();
        auto* pageFrame = dynamic_cast<PageFrame*>(owner);
        if (i == 0 && pageFrame) owner->setActiveView(pages[i], false);
        pages[i]->onInitialUpdate();
        if (!nodes[i].unread)
            loadNode(pages[i], docTemplate() ? docTemplate()->viewClass() : std::string(), nodes[i]);
        if (pageFrame) pageFrame->RefreshCodeLists();
    }
    if (loaded) frame->ApplyPagePlacement(*loaded, plat::getSystemMetrics(plat::SM_CXSCREEN));
    return true;
}

bool CKtDoc::onOpenDocument(const std::string& path)
{
    if (!LoadWithRequestsHeld(path)) return false;
    // The pages were built while no request could leave, and a chart that asked then got
    // nothing: the chart shown (a composite's in the middle) asks for its data now.
    auto* frame = views().empty() ? nullptr : dynamic_cast<PageFrame*>(views().front()->parentFrame());
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    if (CViewCutPage* shown = page && page->Composite().Center() ? page->Composite().Center() : page) shown->RedrawContent();
    return true;
}

bool CKtDoc::LoadWithRequestsHeld(const std::string& path)
{
    RequestSwitchHold hold;
    plat::Archive ar;
    if (!ar.loadFile(path, kMaxPageFileBytes)) return false;
    deleteContents();
    setModifiedFlag(true);
    if (ar.remaining() != 0 && !Serialize(ar)) {
        deleteContents();
        return false;
    }
    setModifiedFlag(false);
    if (PageFrame* current = CurrentPageFrame()) {
        if (auto* child = dynamic_cast<plat::MdiChild*>(current->AsWindow())) child->activate();
        if (g_bPageFileLoadedBefore) current->RefreshCodeLists();
    }
    g_bPageFileLoadedBefore = true;
    return m_bLoadOk != 0;
}

bool CKtDoc::onSaveDocument(const std::string& path)
{
    plat::Archive ar;
    if (!Serialize(ar) || ar.failed()) {
        reportSaveFailure(IDS_FAILED_TO_SAVE_DOC, kFailedToSaveText);
        return false;
    }
    // Written to a temporary file renamed over the page file: a failure leaves the old one.
    if (!ar.saveToFile(path)) {
        reportSaveFailure(IDS_INVALID_FILENAME, kInvalidFileNameText);
        return false;
    }
    setModifiedFlag(false);
    return true;
}

int CKtDoc::DoPageCommand(PageInfo* info, std::uint16_t command)
{
    switch (command) {
    case kPageCommandSaveAllowed:
        if (!info || !info->CanOverwrite() || !IsValidPageName(info->m_strName)) return 0;
        // The save's own result: a failed save is no saved page.
        return doSave(info->GetPageFilePath(kPageFileExtension), true) ? 1 : 0;
    case kPageCommandSave:
        if (!info || !IsValidPageName(info->m_strName)) return 0;
        return doSave(info->GetPageFilePath(kPageFileExtension), true) ? 1 : 0;
    case kPageCommandClose:
        if (!isModified() || saveModified()) onCloseDocument();
        return 1;
    default:
        return 0;
    }
}

bool CKtDoc::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case plat::ID_FILE_SAVE:
        doFileSave();
        WriteLastOpenDoc(pathName());
        return true;
    case plat::ID_FILE_SAVE_AS:
        plat::Document::onCommand(id, code, from);
        WriteLastOpenDoc(pathName());
        return true;
    default:
        return plat::Document::onCommand(id, code, from);
    }
}

// --- the chart record ---

bool CPaneChartRecord::Fits(Layout layout, const CKtDrawObj* pane)
{
    return layout == Layout::Trend ? dynamic_cast<const CCutStockTrend*>(pane) != nullptr
                                   : dynamic_cast<const CCutTechAnalysis*>(pane) != nullptr;
}

CPaneChartRecord::Layout CPaneChartRecord::LayoutOf(int viewKind)
{
    switch (viewKind) {
    case kViewKindStockTrend:
        return Layout::Trend;
    case kViewKindStockTech:
    case kViewKindIndexTech:
        return Layout::Tech;
    default:
        return Layout::None;
    }
}

std::shared_ptr<CPaneChartRecord> CPaneChartRecord::ForPane(CKtDrawObj* pane, int viewKind)
{
    // Only the intraday page is stored: the K-line pane's own storing takes the overlays off the
    // page shown and writes its panes as every K-line page's default set and ratios.
    const Layout layout = LayoutOf(viewKind);
    if (layout != Layout::Trend || !pane || !Fits(layout, pane))
        return nullptr;
    return std::shared_ptr<CPaneChartRecord>(new CPaneChartRecord(layout, pane));
}

std::shared_ptr<CPageFileBlob> CPaneChartRecord::ForNode(const PageFileNode& node)
{
    const Layout layout = LayoutOf(int(node.viewKind));
    if (layout == Layout::None)
        return nullptr;
    return std::shared_ptr<CPaneChartRecord>(new CPaneChartRecord(layout, nullptr));
}

bool CPaneChartRecord::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        if (!m_pPane)
            return false;
        m_pPane->Serialize(ar);
        return ar.ok();
    }
    plat::Archive copy;
    const bool read = m_layout == Layout::Trend ? CCutStockTrend::CopyRecord(ar, copy)
                                                : CCutTechAnalysis::CopyRecord(ar, copy);
    if (!read || !ar.ok())
        return false;
    m_bytes = copy.take();
    return true;
}

bool CPaneChartRecord::ApplyTo(CKtDrawObj* pane) const
{
    if (m_bytes.empty() || !pane || !Fits(m_layout, pane))
        return false;
    plat::Archive in{std::span<const std::uint8_t>(m_bytes)};
    pane->Serialize(in);
    return in.ok();
}
