#include "info/htmledit/HtmlEditor.h"

#include "common/InfoPaths.h"
#include "common/UrlText.h"
#include "controls/OstFileDialogBase.h"
#include "dialogs/settings/DlgPublicInput.h"
#include "info/AskInputText.h"
#include "info/htmledit/HtmlBrowserView.h"
#include "info/htmledit/HtmlDocument.h"
#include "info/htmledit/HtmlEditView.h"
#include "info/htmledit/HtmlText.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/Input.h"

#include <cstring>

namespace htmleditor_detail {

constexpr const char* kHtmlFileFilter = "HTML files(*.htm;*.html)|*.htm;*.html|All files(*.*)|*.*|";
constexpr const char* kSaveFailedText = "Error saving the file";
constexpr const char* kErrorCaption = "Error";
constexpr const char* kEmptyPageFormat =
    "<HTML><HEAD><META http-equiv=MSThemeCompatible content=%s></HEAD><BODY><P></P></BODY></HTML>";
// The browser's command numbers the editor runs itself.
constexpr int kCmdCut = 16;
constexpr int kCmdPaste = 26;
constexpr int kCmdSaveAs = 71;
constexpr int kCmdOpen = 2000;
constexpr int kCmdHyperlink = 2124;
constexpr int kCmdHorizontalLine = 2150;
constexpr int kCmdImage = 2168;
constexpr int kCmdAutoUrlDetect = 2400;
constexpr int kCmdKeepSelection = 2410;

std::uint32_t g_nextInstance = 0;
CHtmlEditor::ViewFactory& Factory()
{
    static CHtmlEditor::ViewFactory factory;
    return factory;
}

// Plain text as HTML: escaped, each line break a <BR>.
std::string PlainTextAsHtml(const std::string& text)
{
    return ReplaceAllText(HtmlEscapeText(ReplaceAllText(text, "\r", "")), "\n", "<BR>");
}

bool HasScheme(const std::string& address, std::initializer_list<const char*> schemes)
{
    const std::string lower = plat::toLowerAscii(address);
    for (const char* s : schemes)
        if (lower.rfind(s, 0) == 0 && lower.size() > std::strlen(s)) return true;
    return false;
}

} // namespace htmleditor_detail

namespace hed = htmleditor_detail;

CHtmlEditor::CHtmlEditor()
    : m_pDocument(std::make_unique<cHtmlDocument>(this)), m_pHook(std::make_unique<CMsieWnd>(this)),
      m_pSourceView(std::make_unique<plat::Edit>())
{
}

CHtmlEditor::~CHtmlEditor()
{
    if (m_pSourceView && m_pSourceView->exists()) m_pSourceView->destroy();
    m_pDocument->Attach(nullptr);
    m_pView.reset();
}

void CHtmlEditor::SetViewFactoryForTests(ViewFactory factory) { hed::Factory() = std::move(factory); }

std::string CHtmlEditor::EmptyPage(bool themeCompatible)
{
    char text[160];
    std::snprintf(text, sizeof text, hed::kEmptyPageFormat, themeCompatible ? "yes" : "no");
    return text;
}

bool CHtmlEditor::CreateEditor(plat::Window* placeholder, plat::Window* notifyWindow, plat::Window* ownerWindow,
                               bool bodyOnly, bool themeCompatible, bool designAtStart)
{
    m_pNotifyWindow = notifyWindow;
    m_pPlaceholder = placeholder;
    m_bBodyOnly = bodyOnly;
    m_bThemeCompatible = themeCompatible;
    m_bDesignAtStart = designAtStart;
    m_pOwnerWindow = ownerWindow;
    m_bReadySeen = m_bCleanAfterLoad = m_bFirstLoadDone = false;
    if (!placeholder || !placeholder->exists() || !ownerWindow || !ownerWindow->exists()) return false;

    const plat::Rect rect = ownerWindow->screenToClient(placeholder->windowRect());
    placeholder->show(plat::SW_HIDE);
    m_nInstance = hed::g_nextInstance++;

    const std::uint32_t sourceStyle = plat::WS_CHILD | plat::WS_VSCROLL | plat::WS_HSCROLL | plat::WS_TABSTOP |
                                      plat::ES_MULTILINE | plat::ES_AUTOVSCROLL | plat::ES_AUTOHSCROLL |
                                      plat::ES_WANTRETURN;
    if (!m_pSourceView->create(sourceStyle, rect, *ownerWindow, kSourceViewIdBase + m_nInstance,
                               plat::WS_EX_CLIENTEDGE))
        return false;
    plat::LogFont lf;
    lf.height = 12;
    lf.charSet = 134;
    lf.faceName = "宋体";
    m_font = plat::Font(lf);
    // The browser's user settings (own style sheet, colours, fonts, pictures) are not written:
    // the embedded engine reads none of them.

    plat::CreateParams params;
    params.text = "DHtmlEditor";
    params.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    params.rect = rect;
    params.parent = ownerWindow;
    params.id = kEditorIdBase + m_nInstance;
    if (!create(params)) return false;

    const ViewFactory& factory = hed::Factory();
    m_pView = factory ? factory() : nullptr;
    if (!m_pView) m_pView = MakeBrowserEditView();
    if (!m_pView) m_pView = std::make_unique<HtmlMemoryEditView>();
    HtmlEditView::Events events;
    events.navigateComplete = [this] { OnNavigateComplete2(); };
    events.updateUi = [this] { OnUpdateUI(); };
    events.focusLost = [this] { m_pHook->OnFocusLost(); };
    events.contextMenu = [this] { return m_pHook->OnContextMenu(); };
    m_pView->SetEvents(std::move(events));
    if (!m_pView->CreateView(*this, clientRect(), 0xE900)) return false;

    m_pSourceView->setFont(m_font);
    m_pView->NavigateBlank();
    return true;
}

void CHtmlEditor::OnNavigateComplete2()
{
    m_pDocument->Attach(m_pView ? m_pView->GetDom() : nullptr);
    if (!m_bFirstLoadDone) {
        m_bFirstLoadDone = true;
        m_pDocument->SetDesignMode(m_bDesignAtStart);
        LoadEmptyPage();
        RunCommand(hed::kCmdKeepSelection, HtmlVariant::Bool(true), true);
        RunCommand(hed::kCmdAutoUrlDetect, HtmlVariant::Bool(true), true);
    }
    if (exists()) setTimer(ReadyTimerId(), kReadyTimerMs);
}

void CHtmlEditor::OnUpdateUI() { NotifyHost(kNotifyUpdateUi, true); }

void CHtmlEditor::onTimer(std::uint32_t timerId)
{
    if (timerId != ReadyTimerId()) {
        plat::Window::onTimer(timerId);
        return;
    }
    if ((m_pView && m_pView->IsBusy()) || !m_pDocument->GetBodyElement(false).IsValid()) return;
    killTimer(timerId);
    if (!m_bReadySeen) {
        m_bReadySeen = true;
        NotifyHost(kNotifyFirstReady, false);
        // A cleaning to come tells the defaults itself, once.
        if (!m_bCleanAfterLoad)
            NotifyHost(kNotifyApplyDefaults, false);
    }
    if (m_bCleanAfterLoad) {
        m_bCleanAfterLoad = false;
        m_pDocument->CleanUp();
        // The cleaning belongs to the load or paste that asked for it.
        if (m_pView) m_pView->FoldIntoLastStep();
    }
    NotifyHost(kNotifyLoaded, true);
}

void CHtmlEditor::StartReadyTimer()
{
    m_bCleanAfterLoad = true;
    if (exists()) setTimer(ReadyTimerId(), kReadyTimerMs);
}

void CHtmlEditor::NotifyHost(int code, bool post)
{
    if (!m_pNotifyWindow || !m_pNotifyWindow->exists()) return;
    if (post) m_pNotifyWindow->post(CHyperToolBar::kToolBarMessage, plat::WParam(code), 0);
    else m_pNotifyWindow->send(CHyperToolBar::kToolBarMessage, plat::WParam(code), 0);
}

bool CHtmlEditor::IsEditorReady() const
{
    return exists() && m_pView && m_pView->GetWindow() && m_pView->GetWindow()->exists() && m_pDocument->IsValid() &&
           m_pSourceView->exists();
}

void CHtmlEditor::LoadEmptyPage() { m_pDocument->SetHtml(EmptyPage(m_bThemeCompatible)); }

void CHtmlEditor::SetViewMode(bool source, bool design)
{
    m_pDocument->FixImageSources();
    if (source != m_bSourceShown) {
        m_bSourceShown = source;
        if (source) {
            m_pDocument->CleanUp();
            const std::string text =
                m_bBodyOnly ? m_pDocument->GetBodyElement(true).GetInnerHtml() : m_pDocument->GetHtml();
            m_pSourceView->setText(ReplaceAllText(text, "<BR>", "\r\n<BR>"));
        } else {
            // The line breaks the source view put before each <BR> go again.
            const std::string text =
                ReplaceAllText(ReplaceAllText(m_pSourceView->text(), "\r\n<BR>", "<BR>"), "\n<BR>", "<BR>");
            if (m_bBodyOnly) {
                m_pDocument->GetBodyElement(true).SetInnerHtml(text);
                m_pDocument->CleanUp();
            } else {
                m_pDocument->SetHtml(text);
            }
        }
    } else if (!m_bSourceShown && design != m_pDocument->IsDesignMode()) {
        const std::string html = m_pDocument->GetHtml();
        m_pDocument->SetDesignMode(design);
        m_pDocument->SetHtml(html);
    }
    ShowEditor(m_bVisible);
    NotifyHost(kNotifyUpdateUi, true);
}

void CHtmlEditor::ShowEditor(bool visible)
{
    m_bVisible = visible;
    if (m_pPlaceholder && m_pPlaceholder->exists()) m_pPlaceholder->show(visible ? plat::SW_HIDE : plat::SW_SHOW);
    if (m_pSourceView->exists()) m_pSourceView->show(visible && m_bSourceShown ? plat::SW_SHOW : plat::SW_HIDE);
    if (exists()) show(visible && !m_bSourceShown ? plat::SW_SHOW : plat::SW_HIDE);
}

void CHtmlEditor::MoveEditor(int x, int y, int width, int height, std::uint32_t flags)
{
    if (!m_bReadySeen) return;
    flags |= plat::SWP_NOACTIVATE | plat::SWP_NOZORDER;
    if (exists()) setWindowPos(0, x, y, width, height, flags);
    if (m_pSourceView->exists()) m_pSourceView->setWindowPos(0, x, y, width, height, flags);
    if (m_pPlaceholder && m_pPlaceholder->exists()) m_pPlaceholder->setWindowPos(0, x, y, width, height, flags);
    if (m_pView && m_pView->GetWindow()) m_pView->GetWindow()->moveWindow(plat::Rect{0, 0, width, height});
}

int CHtmlEditor::GetEditMode() const
{
    if (m_bSourceShown) return kModeSource;
    return m_pDocument->IsDesignMode() ? kModeDesign : kModeBrowse;
}

std::uint32_t CHtmlEditor::GetCommandState(int command)
{
    const bool design = m_pDocument->IsDesignMode();
    switch (command) {
    case kModeBrowse: return design ? 0 : kHtmlCmdLatched;
    case kModeDesign: return design ? kHtmlCmdLatched : 0;
    case kModeSource: return m_bSourceShown ? kHtmlCmdLatched : 0;
    default: return design ? m_pDocument->QueryCommandStatus(command) : 0;
    }
}

bool CHtmlEditor::RunCommand(int command, const HtmlVariant& value, bool prompt)
{
    bool result = false;
    if (RunOwnCommand(command, result)) return result;
    const HtmlVariant copy = value;
    return m_pDocument->ExecCommand(command, copy, prompt);
}

// What the browser did with dialogs of its own, and the clipboard, which the page may not
// reach: the editor does it over the page model.
bool CHtmlEditor::RunOwnCommand(int command, bool& result)
{
    switch (command) {
    case hed::kCmdHyperlink: result = AskAndInsertLink(false); return true;
    case hed::kCmdImage: result = AskAndInsertLink(true); return true;
    case hed::kCmdOpen: OpenFile(); result = true; return true;
    case hed::kCmdSaveAs: {
        std::string home = plat::homeDir();
        while (!home.empty() && home.back() == '/') home.pop_back();
        COstFileDialogBase dialog(false, "htm", home + "/DhtmlEdit.htm",
                                  plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, hed::kHtmlFileFilter,
                                  m_pOwnerWindow);
        result = dialog.doModal() != plat::IDOK || plat::writeFileAtomic(dialog.getPathName(), m_pDocument->GetHtml());
        return true;
    }
    case hed::kCmdPaste: {
        std::string html = plat::getClipboardHtml();
        if (html.empty()) html = hed::PlainTextAsHtml(plat::getClipboardText());
        result = !html.empty() && m_pDocument->InsertHtml(html);
        // The pasted matter is cleaned once the page is idle.
        if (result) StartReadyTimer();
        return true;
    }
    case hed::kCmdCut:
        result = CopySelection() == kHtmlClipboardOk && m_pDocument->InsertHtml("");
        return true;
    default: return false;
    }
}

bool CHtmlEditor::AskAndInsertLink(bool picture)
{
    const std::string address = std::string(plat::trimWhite(
        AskInputText(picture ? "Picture" : "Hyperlink", picture ? "Picture address or file:" : "Link address:",
                     picture ? "" : "http://", nullptr, CDlgPublicInput::kAnyText)));
    if (address.empty()) return true; // cancelled
    std::string target;
    if (picture) {
        if (hed::HasScheme(address, {"http://", "https://"})) target = address;
        else if (plat::fileExists(address)) target = "file://" + address;
    } else if (hed::HasScheme(address, {"http://", "https://", "mailto:"})) {
        target = address;
    }
    if (target.empty()) return false;
    const std::string quoted = HtmlEscapeText(target);
    if (picture) return m_pDocument->InsertHtml("<IMG src=\"" + quoted + "\">");
    const HtmlRangeRef range = m_pDocument->SelectionRange();
    const bool hasText = range && range->GetKind() == HtmlDomRange::Kind::Text && !range->Text().value_or("").empty();
    if (hasText) return m_pDocument->WrapSelection("<A href=\"" + quoted + "\">", "</A>");
    return m_pDocument->InsertHtml("<A href=\"" + quoted + "\">" + HtmlEscapeText(address) + "</A>");
}

void CHtmlEditor::OpenFile()
{
    COstFileDialogBase dialog(true, "htm", {}, plat::OFN_HIDEREADONLY, hed::kHtmlFileFilter,
                              m_pOwnerWindow);
    if (dialog.doModal() != plat::IDOK) return;
    std::string bytes;
    if (plat::readFile(dialog.getPathName(), bytes)) m_pDocument->SetHtml(plat::textFileToUtf8(bytes));
}

void CHtmlEditor::SaveAsFile()
{
    if (!RunCommand(hed::kCmdSaveAs, HtmlVariant::String("DhtmlEdit.htm"), true))
        plat::messageBox(m_pOwnerWindow, hed::kSaveFailedText, hed::kErrorCaption, plat::MB_ICONERROR);
}

bool CHtmlEditor::QueryCommandText(int command, std::string& text)
{
    HtmlVariant value;
    if (!m_pDocument->QueryCommandValue(command, value)) {
        text.clear();
        return false;
    }
    text = VariantToText(value);
    return true;
}

std::int32_t CHtmlEditor::CopySelection() { return m_pDocument->CopySelectionToClipboard(); }

bool CHtmlEditor::preTranslateMessage(plat::Msg& msg)
{
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && m_pView) m_pView->SyncBeforeInput();
    if (msg.message == plat::WM_KEYDOWN) {
        const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
        const bool shift = plat::getKeyState(plat::VK_SHIFT) < 0;
        const bool alt = plat::getKeyState(plat::VK_MENU) < 0;
        if (m_pHook->OnKeyDown(std::uint32_t(msg.wParam), ctrl, shift, alt)) return true;
    }
    return plat::Window::preTranslateMessage(msg);
}

void CHtmlEditor::onDestroy()
{
    killTimer(ReadyTimerId());
    plat::Window::onDestroy();
}

// ----- what the publishing window uses -----

bool CHtmlEditor::Create(plat::Window* hostStatic, void*, plat::Window* ownerWindow, int, int, int)
{
    return CreateEditor(hostStatic, ownerWindow, ownerWindow, false, true, true);
}

void CHtmlEditor::MoveWindow(const plat::Rect& rect)
{
    if (!m_bReadySeen) {
        // Before the first ready the windows keep their place; the host's layout still counts.
        if (exists()) moveWindow(rect);
        if (m_pSourceView->exists()) m_pSourceView->moveWindow(rect);
        if (m_pView && m_pView->GetWindow()) m_pView->GetWindow()->moveWindow(plat::Rect{0, 0, rect.width(), rect.height()});
        return;
    }
    MoveEditor(rect.left, rect.top, rect.width(), rect.height(), 0);
}

std::string CHtmlEditor::GetHtmlSource() const { return m_pDocument->GetHtml(); }

void CHtmlEditor::SetHtmlSource(const std::string& html) { m_pDocument->SetHtml(html); }

bool CHtmlEditor::ExecCommand(int id)
{
    if (id == kCmdNewDocument) {
        LoadEmptyPage();
        return true;
    }
    if (id != kCmdSaveDocument) return false;
    m_pDocument->CleanUp();
    SaveAsFile();
    return true;
}

// ----- the page's input -----

bool CHtmlEditor::CMsieWnd::OnKeyDown(std::uint32_t vk, bool ctrl, bool shift, bool alt)
{
    if (m_pEditor->GetEditMode() != kModeDesign) return false;
    cHtmlDocument& doc = m_pEditor->GetDocument();
    if (ctrl && !shift && !alt) {
        auto run = [this](int command) { return m_pEditor->RunCommand(command, HtmlVariant::Int(0), true); };
        switch (vk) {
        case 'H': return run(hed::kCmdHorizontalLine);
        case 'N': return true;
        case 'O': doc.InsertColumn(true); return true;
        case 'R': doc.InsertRow(true); return true;
        case 'S': m_pEditor->SaveAsFile(); return true;
        case 'T': doc.InsertTable(2, 2); return true;
        // The page's own paste would skip the cleaning.
        case 'V': run(hed::kCmdPaste); return true;
        case 'X': return run(hed::kCmdCut);
        // The page's own history knows nothing of the model's changes: never its undo.
        case 'Y': run(kHtmlCmdRedo); return true;
        case 'Z': run(kHtmlCmdUndo); return true;
        default: break;
        }
    }
    if (vk == plat::VK_SPACE) {
        const HtmlEditView* view = m_pEditor->GetView();
        if (view && view->PageTypesNoBreakSpace()) return false;
        doc.InsertHtml("&nbsp;");
        return true;
    }
    return false;
}

bool CHtmlEditor::CMsieWnd::OnContextMenu() { return m_pEditor->GetEditMode() == kModeDesign; }

void CHtmlEditor::CMsieWnd::OnFocusLost() { m_pEditor->NotifyHost(kNotifyFocusLost, false); }

// ----- the stream reader -----

void CHtmlEditor::cStreamReader::SetData(const char* text)
{
    m_data.assign(text, text + (text ? std::strlen(text) : 0));
    m_nPosition = 0;
}

std::int32_t CHtmlEditor::cStreamReader::Read(void* buffer, std::uint32_t wanted, std::uint32_t* read)
{
    if (read) *read = 0;
    if (!buffer) return kPointer;
    static_cast<char*>(buffer)[0] = 0;
    const long long remaining = (long long)m_data.size() - (long long)m_nPosition;
    if (remaining <= 0) return kFalse;
    const std::size_t n = std::min<std::size_t>(wanted, std::size_t(remaining));
    if (n > 0) {
        std::memcpy(buffer, m_data.data() + m_nPosition, n);
        if (read) *read = std::uint32_t(n);
        m_nPosition += n;
        return kOk;
    }
    m_nPosition = 0;
    return kFalse;
}
