#include "app/KtMultiDocTemplate.h"

#include "frame/ChildFrames.h"
#include "app/HaldenApp.h"
#include "app/mainframe/MainFrame.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/CutTechAnalysis.h"
#include "common/FolderBuilder.h"
#include "frame/KtChildFrame.h"
#include "host/Messages.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/frame/Document.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/View.h"
#include "platform/ui/Messages.h"
#include "view/pagefile/KtDocManager.h"
#include "view/core/KtView.h"
#include "view/ViewCutPage.h"
#include "view/ViewSuspensionPage.h"

#include <functional>
#include <utility>

namespace {

constexpr plat::WParam kPageHelpOverlayNext = 1;
constexpr const char* kPageDocFailedText = "创建空文档失败。";
constexpr int kPageViewKindTrend = 3;
constexpr int kPageViewKindChart = 4;

// Set after the first page opened through OpenPageFile.
bool g_bPageOpenedBefore = false;

std::function<bool(plat::MsgId, plat::WParam)>& helpOverlayPoster()
{
    static std::function<bool(plat::MsgId, plat::WParam)> poster;
    return poster;
}

void postHelpOverlay()
{
    if (helpOverlayPoster()) {
        helpOverlayPoster()(kMsgHelpOverlay, kPageHelpOverlayNext);
        return;
    }
    PostAppMessage(kMsgHelpOverlay, kPageHelpOverlayNext);
}

void showPageDocFailed()
{
    const std::string text =
        plat::resources::string(IDS_CREATE_DOC_FAILED).value_or(std::string(kPageDocFailedText));
    plat::messageBox(GetMainFrame(), text);
}

void pageInitialUpdateViews(plat::FrameWindow& frame, plat::Document& doc)
{
    const std::vector<plat::View*> views = doc.views();
    for (plat::View* v : views)
        if (v->exists()) v->onInitialUpdate();
    if (!views.empty() && views.front()->exists()) frame.setActiveView(views.front());
}

// The tab window linked to a page hears that its page became current.
void notifyPageLinkedTab(CViewCutPage* page)
{
    if (!page) return;
    if (plat::Window* tab = page->GetLinkedObject())
        plat::sendMessage(tab->id(), plat::registerMessage(kMsgChangeActiveTab), 0, 0);
}

// Back to the saved layout with the default indicators, redrawn.
void resetPageTechAnalysis(CCutTechAnalysis* chart, bool markRefresh)
{
    if (!chart) return;
    chart->PageSwitch().RestoreSavedLayout();
    LoadDefaultIndicatorSet(chart);
    chart->PageSwitch().RequestRedraw();
    if (markRefresh) chart->PageSwitch().SetRefreshMark(1);
}

} // namespace

void ResetPageOpenCountForTests() { g_bPageOpenedBefore = false; }

void SetHelpOverlayPosterForTests(std::function<bool(plat::MsgId, plat::WParam)> poster)
{
    helpOverlayPoster() = std::move(poster);
}

void CKtMultiDocTemplate::InitialUpdateFrame(plat::FrameWindow* frame, plat::Document* doc,
                                             bool makeVisible)
{
    if (!frame && doc && !doc->frames().empty()) frame = doc->frames().front();
    if (!frame || !makeVisible) return;
    if (auto* child = dynamic_cast<plat::MdiChild*>(frame)) child->activate();
}

std::uint16_t CKtMultiDocTemplate::GetViewType() const
{
    auto* manager = dynamic_cast<CKtDocManager*>(docManager());
    if (!manager) return 0;
    for (const auto& [viewType, docTemplate] : manager->ViewTypes())
        if (docTemplate == this) return viewType;
    return 0;
}

plat::FrameWindow* CKtMultiDocTemplate::CreatePageFrame(plat::Document* doc, plat::FrameWindow*,
                                                        const PageRecord* record)
{
    if (!doc) return nullptr;
    const std::uint16_t viewType = GetViewType();
    return createNewFrame(*doc, [&](plat::MdiChild& frame) {
        if (auto* child = dynamic_cast<CKtChildFrame*>(&frame)) {
            child->SetViewType(viewType);
            if (record) child->SetPageRecord(*record, true);
        }
        return true;
    });
}

plat::Document* CKtMultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible,
                                                      const PageRecord* record, bool reportFailure)
{
    plat::Document* doc = createDocument();
    if (!doc) {
        if (reportFailure) showPageDocFailed();
        return nullptr;
    }
    plat::FrameWindow* frame = nullptr;
    if (!path.empty()) {
        // A missing page file opens nothing, silently (an unreadable one fails below).
        if (!plat::fileExists(path)) {
            discardDocument(doc);
            return nullptr;
        }
        const bool autoDelete = doc->autoDelete();
        doc->setAutoDelete(false);
        frame = CreatePageFrame(doc, nullptr, record);
        doc->setAutoDelete(autoDelete);
        if (!frame || !doc->onOpenDocument(path)) {
            discardDocument(doc);
            return nullptr;
        }
        doc->setPathName(path, true);
    } else {
        frame = CreatePageFrame(doc, nullptr, record);
        if (!frame) {
            if (reportFailure) showPageDocFailed();
            discardDocument(doc);
            return nullptr;
        }
        SetDefaultTitle(doc);
        if (!doc->onNewDocument()) {
            discardDocument(doc);
            return nullptr;
        }
    }
    pageInitialUpdateViews(*frame, *doc);
    InitialUpdateFrame(frame, doc, makeVisible);
    if (auto* child = dynamic_cast<CKtChildFrame*>(frame)) {
        // Every page is found by its name (the window list, a page opened again); a system
        // page's record was only filled in while its view was made.
        const PageRecord record = child->GetPageRecord();
        child->SetPageRecord(record, true);
        child->OnPageOpened();
    }
    return doc;
}

void CKtMultiDocTemplate::SetDefaultTitle(plat::Document* doc)
{
    if (doc) doc->setTitle(nextUntitledTitle());
}

CKtChildFrame* CKtMultiDocTemplate::OpenPageFileEx(plat::Document** doc)
{
    plat::Document* opened = OpenDocumentFile({}, true, nullptr);
    if (doc) *doc = opened;
    return GetCurrentChildFrame();
}

CKtChildFrame* CKtMultiDocTemplate::OpenPageFile(const PageRecord* record)
{
    if (!record) return nullptr;
    CKtChildFrame* found = FindChildFrameByName(record->m_strName);
    if (!found) {
        if (g_bPageOpenedBefore) postHelpOverlay();
        g_bPageOpenedBefore = true;
        // Page names come from page records and menus: only a plain file name makes a path.
        if (!plat::isSafeFileName(record->m_strName)) return nullptr;
        const std::string path = record->GetPageFilePath(kPageFileExtension);
        if (!OpenDocumentFile(path, true, record)) return nullptr;
        CKtChildFrame* current = GetCurrentChildFrame();
        if (record->strKindCode != kPageKindFloatingBoard || !current) return current;
        CViewCutPage* page = current->GetActivePage();
        auto* board = page ? dynamic_cast<CViewSuspensionPage*>(page->GetInnerView()) : nullptr;
        if (plat::View* quotes = board ? board->GetQuoteView() : nullptr) {
            current->setActiveView(quotes);
            if (auto* quotePage = dynamic_cast<CViewCutPage*>(quotes)) quotePage->Reactivate();
        }
        return current;
    }

    CKtChildFrame* previous = GetCurrentChildFrame();
    if (previous) previous->SetFrameStateBits(CKtChildFrame::kStateSwitching, true);
    SetRequestTarget(0);
    found->activate();
    if (previous) previous->SetFrameStateBits(CKtChildFrame::kStateSwitching, false);
    SetRequestTarget(1);

    CViewCutPage* active = found->GetActivePage();
    CViewCutPage* content = FindContentPage(active);
    if (record->strKindCode == kPageKindComposite) {
        if (content && content->IsViewKind(kPageViewKindChart))
            resetPageTechAnalysis(content->ShownFigures().tech, true);
        if (content && content->IsViewKind(kPageViewKindTrend)) {
            CCutStockTrend* trend = content->ShownFigures().trend;
            if (trend && trend->IsMultiDaySettingStale()) trend->ReadMultiDaySetting();
        }
        notifyPageLinkedTab(active);
        return found;
    }
    if (record->strKindCode == kPageKindFloatingBoard) {
        auto* board = dynamic_cast<CViewSuspensionPage*>(content);
        if (board && !board->IsBoardIdle()) {
            ReloadMultiChartTechPanes();
            RebuildPageFloatItems(board);
            board->Reactivate();
        }
    }
    // The common tail: the first list page and the first chart page of a multi-page frame.
    CViewCutPage* listPage = active;
    if (listPage && listPage->IsInMultiPageFrame()) listPage = FindFramePage(1);
    notifyPageLinkedTab(listPage);
    CViewCutPage* chartPage = found->GetActivePage();
    if (chartPage && chartPage->IsInMultiPageFrame())
        chartPage = FindFramePage(kPageViewKindChart);
    if (chartPage && chartPage->IsViewKind(kPageViewKindChart))
        resetPageTechAnalysis(chartPage->ShownFigures().tech, false);
    return found;
}
