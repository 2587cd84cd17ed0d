#include "view/pagefile/KtDocManager.h"

#include "common/FolderBuilder.h"
#include "common/bindings/ExternalProgram.h"
#include "common/settings/IniFile.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "view/core/PageInfo.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"
#include "view/core/PageRegistry.h"
#include "view/pagefile/KtDoc.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/pagefile/PageRecord.h"
#include "view/pagefile/PageRecordOpener.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kStartPageFile = "FilterMenu.cfg";
constexpr const char* kStartPageSection = "启动首页";
constexpr const char* kStartPageKey = "定制页面";
constexpr const char* kStartMarketKey = "报价类别";
constexpr std::int32_t kStartPageKind = 0x82;
constexpr std::int32_t kStartPagePeriod = 0x8100;
constexpr std::size_t kMaxPathChars = 260;
constexpr const char* kPageFileFilter = "页面文件 (*.qte)|*.qte|所有文件 (*.*)|*.*||";
constexpr const char* kOpenTitleText = "打开";
constexpr const char* kCreateEmptyDocFailedText = "创建空文档失败。";
constexpr int kPageFolderKind = 5;

PageFrame* firstChildFrame(plat::Document* doc)
{
    if (!doc || doc->views().empty()) return nullptr;
    return dynamic_cast<PageFrame*>(doc->views().front()->parentFrame());
}

// The frame as the main frame's child window (every page frame is one).
plat::MdiChild* childWindowOf(PageFrame* frame)
{
    return frame ? dynamic_cast<plat::MdiChild*>(frame->AsWindow()) : nullptr;
}

void activate(PageFrame* frame)
{
    if (plat::MdiChild* child = childWindowOf(frame)) child->activate();
}

// A frame opened by view type shows that type's system page until a page name is given to it;
// a user page always has its name.
bool showsSystemPage(PageFrame* frame)
{
    const PageInfo& page = frame->GetPageRecord();
    return page.m_strName.empty() || IsSystemPage(&page, nullptr);
}

// The request code of a frame: the frame's command of that id.
void sendFrameRequest(PageFrame* frame, int request)
{
    if (frame && request) frame->AsWindow()->send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(request), 0), 0);
}

std::uint16_t templateKey(int viewType) { return std::uint16_t(viewType); }

// A new untitled page of the template; the current child frame is the answer. A view that
// can't be made opens nothing, silently: most page views are not built yet, and the class
// library's message would stop the program's start on its start page.
PageFrame* openNewDocument(plat::DocTemplate* docTemplate)
{
    docTemplate->openDocumentFile({});
    return CurrentPageFrame();
}

CKtDocManager* g_programDocManager = nullptr;

} // namespace

CKtDocManager* GetProgramDocManager() { return g_programDocManager; }
void SetProgramDocManager(CKtDocManager* manager) { g_programDocManager = manager; }

formula::FormulaParamInfo BuildStartPageRecord(const std::string& marketHex)
{
    formula::FormulaParamInfo record;
    record.first = kStartPageKind;
    record.second = kStartPagePeriod;
    record.market = std::uint16_t(std::strtoul(marketHex.c_str(), nullptr, 16));
    return record;
}

std::string StripPageFileName(const std::string& fileName)
{
    std::string name = fileName;
    if (!name.empty() && name.front() == '"') name.erase(0, 1);
    const std::size_t quote = name.find('"');
    if (quote != std::string::npos) name.resize(quote);
    if (name.size() >= kMaxPathChars) name.resize(kMaxPathChars - 1);
    return name;
}

void CKtDocManager::AddViewTemplate(std::uint16_t viewType, plat::DocTemplate* docTemplate)
{
    if (!docTemplate) return;
    for (auto& entry : m_viewTypes) {
        if (entry.first != viewType) continue;
        entry.second = docTemplate;
        return;
    }
    m_viewTypes.emplace_back(viewType, docTemplate);
}

plat::DocTemplate* CKtDocManager::FindViewTemplate(std::uint16_t viewType) const
{
    for (const auto& entry : m_viewTypes)
        if (entry.first == viewType) return entry.second;
    return nullptr;
}

PageFrame* CKtDocManager::OpenViewType(int viewType, int create, const void* instrument, int* request, int)
{
    plat::DocTemplate* docTemplate = FindViewTemplate(templateKey(viewType));
    if (!docTemplate) {
        const std::vector<plat::DocTemplate*> all = templates();
        if (all.empty()) return nullptr;
        docTemplate = all.front();  // the split page
    }
    // With create set, a null frame means a new document was tried already and failed (and
    // said so) with no frame current; a second try would only repeat the message.
    return FindOrOpenViewFrame(docTemplate, viewType, create, instrument, request);
}

PageFrame* CKtDocManager::FindOrOpenViewFrame(plat::DocTemplate* docTemplate, int viewType, int create,
                                              const void* instrument, int* request)
{
    if (!docTemplate) return nullptr;
    const std::vector<plat::Document*> documents = docTemplate->documents();
    bool seen = false;
    for (plat::Document* doc : documents) {
        PageFrame* frame = firstChildFrame(doc);
        plat::MdiChild* child = childWindowOf(frame);
        if (!child || !child->exists()) continue;
        seen = true;
        if (!showsSystemPage(frame)) continue;
        plat::MdiFrame* main = child->mdiFrame();
        if (create && (!main || main->activeChild() != child)) child->activate();
        return frame;
    }
    if (seen) return openNewDocument(docTemplate);
    if (!create) return nullptr;
    PageFrame* frame = openNewDocument(docTemplate);
    if (!frame) return nullptr;
    if (viewType == -1 || viewType == kDefaultViewType) {
        if (!request && instrument) sendFrameRequest(frame, kCmdIntraday);
        else if (request) sendFrameRequest(frame, *request);
    }
    activate(frame);
    return frame;
}

int CKtDocManager::OpenPageByName(const std::string& name, PageFrame** frameOut)
{
    const std::string pageName = name.empty() ? GetDefaultPageName() : name;
    PageRecord record;
    const int kind = GetPageInfoSetting().ReadPageInfo(pageName, &record);
    if (kind == 0) return 0;
    PageFrame* frame = nullptr;
    if (kind == 1) {
        auto* docTemplate = dynamic_cast<PageRecordOpener*>(FindViewTemplate(templateKey(record.m_nViewType)));
        if (!docTemplate) return 0;
        frame = docTemplate->OpenPageFile(&record);
    } else {
        record.m_strName = pageName;
        frame = OpenViewType(record.m_nViewType, 1, nullptr, nullptr);
        if (frame && record.m_nViewType == kViewReport) sendFrameRequest(frame, int(kMktReportShanghaiA));
    }
    if (!frame || !frame->AsWindow()->exists()) return 0;
    frame->SetPageRecord(record, true);
    if (frameOut) *frameOut = frame;
    return 1;
}

void CKtDocManager::OpenStartPage()
{
    const std::string file = GetUserDataPath(kFolderSetting) + kStartPageFile;
    const std::string startPage = IniGetStringDef(kStartPageSection, kStartPageKey, "", file);
    if (!startPage.empty() && OpenPageByName(startPage, nullptr)) return;
    PageFrame* frame = OpenViewType(kViewReport, 1, nullptr, nullptr);
    sendFrameRequest(frame, int(kMktReportShanghaiA));
    const std::string market = IniGetStringDef(kStartPageSection, kStartMarketKey, "", file);
    if (frame && !market.empty()) {
        // The quote table of that market: the record the start page's panes are built for.
        const formula::FormulaParamInfo record = BuildStartPageRecord(market);
        if (CViewCutPage* page = frame->GetActivePage()) page->SetCurrentCode(&record);
    }
}

plat::Document* CKtDocManager::OpenDocumentFile(const std::string& fileName)
{
    WriteLastOpenDoc(fileName);
    std::string path = StripPageFileName(fileName);
    if (path.empty()) return nullptr;
    path = plat::resolvePath(path);
    std::string target;
    if (CExternalProgram::ResolveShortcut(path, target)) path = target;
    plat::DocTemplate* pages = FindViewTemplate(templateKey(kSplitAnalysisViewType));
    return pages ? pages->openDocumentFile(path) : nullptr;
}

bool CKtDocManager::DoPromptFileName(std::string& name, std::uint32_t titleId, std::uint32_t flags,
                                     bool open, plat::DocTemplate*)
{
    plat::FileDialog dialog(open, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | flags,
                            kPageFileFilter, mainFrame());
    dialog.setInitialDir(GetUserDataPath(kPageFolderKind));
    const std::string fallback = titleId == IDS_OPEN_TITLE ? kOpenTitleText : "";
    dialog.setTitle(plat::resources::string(titleId).value_or(fallback));
    if (dialog.doModal() != plat::IDOK) return false;
    const std::string chosen = dialog.getPathName();
    if (chosen.empty()) return false;
    name = chosen;
    if (!open && plat::extensionOf(name).empty()) name += kPageFileExtension;
    return true;
}

void CKtDocManager::OnFileNew()
{
    if (templates().empty()) {
        plat::messageBox(static_cast<plat::Window*>(mainFrame()),
                         plat::resources::string(IDS_CREATE_EMPTY_DOC_FAILED)
                             .value_or(std::string(kCreateEmptyDocFailedText)));
        return;
    }
    OpenStartPage();
}

void CKtDocManager::OnFileOpen()
{
    std::string name;
    if (!DoPromptFileName(name, IDS_OPEN_TITLE, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST,
                          true, nullptr))
        return;
    OpenDocumentFile(name);
}

bool CKtDocManager::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == plat::ID_FILE_NEW) {
        OnFileNew();
        return true;
    }
    if (id == plat::ID_FILE_OPEN) {
        OnFileOpen();
        return true;
    }
    return plat::DocManager::onCommand(id, code, from);
}
