#include "dialogs/DlgPrompt.h"

#include "controls/ControlHost.h"
#include "controls/SkinPainters.h"
#include "common/DrawHelpers.h"
#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/settings/PublicData.h"
#include "controls/ControlBinding.h"
#include "controls/OstFileDialogBase.h"
#include "info/web/KtHtmlManView.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kNoticeCaption = "提示：";
constexpr const char* kNoticeDefaultTitle = "提示";
constexpr const char* kPlainNoticeTitle = "信息提示";
constexpr plat::DluRect kNoticeRect{0, 0, 224, 171};
constexpr plat::DluRect kNoticeEditRect{0, 0, 223, 151};
constexpr plat::DluRect kNoticeSaveRect{60, 154, 50, 14};
constexpr plat::DluRect kNoticeCloseRect{114, 154, 50, 14};
constexpr int kPlainMinWidth = 200;
constexpr int kPlainMinHeight = 100;
constexpr int kMainWindowMargin = 40;
// The blank page of the program's own resources, whose title is no page title.
constexpr int kBlankPageResource = 131;
// The charset line of Notice.cfg: the file is UTF-8 whatever the notice said.
constexpr const char* kNoticeCharsetLine =
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";

plat::DialogTemplate noticeTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgPrompt::kDialogId;
    tpl.caption = kNoticeCaption;
    tpl.rect = kNoticeRect;
    tpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    tpl.add(plat::DlgItemKind::RichEdit, CDlgPrompt::kTextId, "", kNoticeEditRect,
            plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL);
    tpl.add(plat::DlgItemKind::Button, CDlgPrompt::kSaveButtonId, "另存为...", kNoticeSaveRect, plat::BS_PUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "关闭", kNoticeCloseRect, plat::BS_DEFPUSHBUTTON);
    return tpl;
}

// The program's standard text font.
const plat::Font* noticeFont()
{
    CPublicData* data = GetPublicData();
    return data ? data->GetStandardTextFont() : nullptr;
}

std::string lowerCopy(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string trimLeftBlanks(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return text.substr(i);
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t at = text.find("\r\n", from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    return lines;
}

// The parts of a web notice: address, width, height, title.
std::vector<std::string> noticeParts(const std::string& text)
{
    std::vector<std::string> parts;
    SplitStringToArray(trimLeftBlanks(text), ";", parts);
    return parts;
}

} // namespace

int ClassifyNoticeText(const std::string& text)
{
    const std::string s = lowerCopy(trimLeftBlanks(text));
    if (s.rfind("http:", 0) == 0 || s.rfind("www", 0) == 0) return kNoticeUrl;
    if (s.find("html") != std::string::npos && s.find('<') != std::string::npos && s.find('>') != std::string::npos)
        return kNoticeHtml;
    return kNoticePlain;
}

std::string NoticeWebAddress(const std::string& text)
{
    const std::string s(plat::trimBlanks(text));
    const std::string lower = lowerCopy(s);
    if (lower.rfind("www", 0) == 0) return "http://" + s;
    if (plat::isWebUrl(s)) return s;
    return {};
}

std::string CDlgPrompt::NoticeFilePath() { return GetUserDataPath(kFolderSetting) + kNoticeFile; }

CDlgPrompt::CDlgPrompt(plat::Window* parent, CDlgPrompt** holder, const std::string& text,
                       std::uint32_t dialogId, int mode)
    : COstBaseDialog(noticeTemplate(), parent), m_strText(text), m_ppHolder(holder), m_nMode(char(mode))
{
    (void)dialogId;  // the window always comes from dialog 10015
    DDX_OstControl(*this, kSaveButtonId, m_saveButton);
    DDX_OstControl(*this, kTextId, m_richEdit);
    if (m_ppHolder) *m_ppHolder = this;
    createModeless(parent);
}

CDlgPrompt::~CDlgPrompt()
{
    m_pBrowser.reset();
    if (exists()) destroy();
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
}

bool CDlgPrompt::OnInitDialog()
{
    if (m_richEdit.exists()) {
        m_richEdit.setAutoUrlDetect(true);
        m_richEdit.setEventMask(m_richEdit.eventMask() | plat::ENM_LINK);
    }
    if (m_nMode == 1) {
        modifyStyle(plat::WS_CAPTION | plat::WS_THICKFRAME | plat::WS_SYSMENU | plat::WS_BORDER | plat::WS_DLGFRAME, 0);
        setTimer(kHoverTimerId, kHoverTimerMs);
    } else {
        if (LoadBmpFile(m_captionImage, GetUserDataPath(kFolderSetting) + "prompt.bmp", nullptr) && !m_captionImage.isNull())
            modifyStyle(plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_DLGFRAME | plat::WS_BORDER, plat::WS_THICKFRAME);
        m_closeRect = plat::Rect{0, 0, 20, 20};
        LoadBmpFile(m_closeImage, GetUserDataPath(kFolderSetting) + "promptClose.bmp", nullptr);
    }
    show(plat::SW_HIDE);
    SetNotice(m_strText, false);
    return false;
}

int CDlgPrompt::SetNotice(const std::string& textIn, bool deferShow)
{
    const std::string text(plat::trimBlanks(textIn));
    if (text.empty()) {
        m_strText.clear();
        ShowPrompt(plat::SW_HIDE);
        return 0;
    }
    m_strText = text;
    int kind = m_nMode == 1 ? kNoticeUrl : ClassifyNoticeText(text);
    // Only web addresses open in a page; any other scheme is shown as it was written.
    if (kind == kNoticeUrl && NoticeWebAddress(noticeParts(text).front()).empty())
        kind = kNoticePlain;
    if (kind != kNoticePlain)
        ShowWebNotice(kind, text, deferShow);
    else
        ShowPlainNotice(text);
    if (deferShow) StartShowTimer(kDeferredShowMs);
    return 0;
}

void CDlgPrompt::ShowWebNotice(int kind, std::string text, bool deferShow)
{
    int width = -1, height = -1;
    std::string title;
    if (kind == kNoticeUrl) {
        const std::vector<std::string> parts = noticeParts(text);
        text = NoticeWebAddress(parts[0]);
        if (parts.size() >= 3) {
            width = std::atoi(parts[1].c_str());
            height = std::atoi(parts[2].c_str());
        }
        if (parts.size() >= 4) title = parts[3];
    } else {
        const std::string path = NoticeFilePath();
        // A notice file that cannot be written drops the notice.
        if (!plat::writeFileAtomic(path, kNoticeCharsetLine + text)) return;
        text = path;
    }
    m_bWebMode = 1;
    m_strText = text;
    m_pBrowser.reset();
    auto page = std::make_unique<CKtHtmlManView>();
    if (page->Create(*this, clientRect(), kBrowserId)) {
        page->OnInitialUpdate();
        page->SetBarMode(0);
        page->OpenUrl(text, 0, {});
        m_pBrowser = std::move(page);
    }
    if (title.empty() && m_pBrowser) title = m_pBrowser->GetLocationName();
    if (title.empty()) title = kNoticeDefaultTitle;
    setText(title);
    for (plat::Window* w : {static_cast<plat::Window*>(&m_richEdit), item(plat::IDOK), static_cast<plat::Window*>(&m_saveButton)}) {
        if (!w || !w->exists()) continue;
        w->enable(false);
        w->show(plat::SW_HIDE);
    }
    if (deferShow) show(plat::SW_HIDE);
    if (m_pBrowser) m_pBrowser->moveWindow(clientRect());
    if (width > 0 && height > 0) setWindowPos(0, 0, 0, width, height, plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    onSize(0, clientRect().width(), clientRect().height());
}

void CDlgPrompt::ShowPlainNotice(const std::string& text)
{
    m_bWebMode = 0;
    if (m_pBrowser && m_pBrowser->exists()) {
        m_pBrowser->enable(false);
        m_pBrowser->show(plat::SW_HIDE);
    }
    if (!m_richEdit.exists()) return;
    m_richEdit.enable(true);
    m_richEdit.show(plat::SW_SHOW);

    const std::vector<std::string> lines = splitLines(text);
    const plat::Font* font = noticeFont();
    int w = 0, h = 0;
    if (auto client = m_richEdit.getDc()) {
        plat::Dc& dc = client->dc();
        if (font) dc.selectFont(*font);
        h = dc.getTextExtent(text).cy;
        for (const std::string& line : lines) w = std::max(w, dc.getTextExtent(line).cx);
    }
    const plat::MdiFrame* main = HostMainFrame();
    const plat::Rect mainRect = main && main->exists() ? main->windowRect() : plat::Rect{};
    int width = std::max(w + 20, kPlainMinWidth);
    if (mainRect.width() > 0) width = std::min(width, mainRect.width() - kMainWindowMargin);
    int height = std::max((h + 7) * (int(lines.size()) + 1) + 40, kPlainMinHeight);
    if (mainRect.height() > 0) height = std::min(height, mainRect.height() - kMainWindowMargin);
    const plat::Rect now = windowRect();
    // Centred on the parent (the screen for a top-level notice), keeping the new size.
    const plat::Window* up = parent();
    plat::Rect around = up && up->exists() ? up->windowRect() : plat::workArea();
    const int x = around.left + (around.width() - width) / 2;
    const int y = around.top + (around.height() - height) / 2;
    (void)now;
    setWindowPos(0, x, y, width, height, plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);

    setText(kPlainNoticeTitle);
    m_richEdit.Clear();
    m_richEdit.SetTimeStamps(false);
    m_richEdit.setReadOnly(true);
    if (font) m_richEdit.setFont(*font);
    m_richEdit.setBackgroundColor(plat::rgb(255, 255, 255));
    m_richEdit.AppendMessage(text, plat::rgb(0, 0, 0));
    m_richEdit.setSel(0, 0);
    if (plat::Window* ok = item(plat::IDOK)) ok->setFocus();
}

bool CDlgPrompt::ShowPrompt(int showCommand)
{
    if (!exists()) return false;
    if (showCommand == plat::SW_SHOW && text().empty() && m_strText.empty()) return false;
    return ShowWindowEx(showCommand) != 0 || showCommand != plat::SW_HIDE;
}

void CDlgPrompt::StartShowTimer(std::uint32_t delayMs) { setTimer(kShowTimerId, delayMs); }

void CDlgPrompt::onTimer(std::uint32_t timerId)
{
    if (timerId == kHoverTimerId) {
        plat::Rect area = windowRect();
        area.top -= kHoverSlack;
        if (!area.contains(plat::getCursorPos())) {
            killTimer(kHoverTimerId);
            OnCancel();
        }
        return;
    }
    if (timerId != kShowTimerId) {
        COstBaseDialog::onTimer(timerId);
        return;
    }
    if (!isVisible()) ShowPrompt(plat::SW_SHOW);
    bringToTop();
    killTimer(kShowTimerId);
}

plat::Rect CDlgPrompt::LayoutRect() const
{
    plat::Rect r = clientRect();
    if (!m_captionImage.isNull()) r.top = std::min(r.bottom, r.top + kCaptionBand);
    return r;
}

void CDlgPrompt::onSize(std::uint32_t, int, int)
{
    const plat::Rect client = clientRect();
    m_closeRect = plat::Rect{client.right - kCaptionBand, client.top, client.right, client.top + kCaptionBand};
    plat::Rect r = LayoutRect();
    if (m_bWebMode && m_pBrowser && m_pBrowser->exists()) {
        // The page's scroll bars fall outside the window.
        m_pBrowser->moveWindow(plat::Rect{r.left - 4, r.top, r.right + 24, r.bottom + 24});
    } else if (m_saveButton.exists()) {
        if (plat::Window* ok = item(plat::IDOK)) {
            ok->setFocus();
            ok->show(plat::SW_HIDE);
        }
        m_saveButton.show(plat::SW_HIDE);
        if (m_richEdit.exists()) m_richEdit.moveWindow(r);
    }
    invalidate(true);
}

void CDlgPrompt::onPaint(plat::Dc& dc)
{
    if (m_captionImage.isNull()) return;
    plat::Rect band = clientRect();
    band.bottom = kCaptionBand;
    StretchBitmapTo(dc, band, m_captionImage);
    const plat::Font* font = noticeFont();
    if (font) dc.selectFont(*font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(plat::rgb(0, 0, 0));
    plat::Rect textRect = band;
    textRect.left += 3;
    dc.drawText(text(), textRect, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);
    if (!m_closeImage.isNull())
        DrawBitmapAt(dc, band.right - m_closeImage.width() - 3, band.top + (band.height() - m_closeImage.height()) / 2,
                     m_closeImage);
}

bool CDlgPrompt::onEraseBkgnd(plat::Dc& dc)
{
    if (m_bWebMode && m_pBrowser) return true;
    return COstBaseDialog::onEraseBkgnd(dc);
}

void CDlgPrompt::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (m_closeRect.contains(p))
        post(plat::WM_CLOSE);
    else
        post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(clientToScreen(p).x, clientToScreen(p).y));
    COstBaseDialog::onLButtonDown(flags, p);
}

bool CDlgPrompt::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kSaveButtonId)) {
        SaveAsText();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgPrompt::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgOnTitleChange)) {
        if (l) OnTitleChange(*reinterpret_cast<const std::string*>(l));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CDlgPrompt::OnTitleChange(const std::string& title)
{
    const std::string lower = lowerCopy(title);
    const std::string blank = "res://" + ProgramFileName() + "/" + std::to_string(kBlankPageResource);
    if (lower == lowerCopy(NoticeFilePath()) || lower == lowerCopy(kNoticeFile) || lower == lowerCopy(blank)) return;
    // The engine names a page without a title by its address.
    if (lower == lowerCopy("file://" + NoticeFilePath())) return;
    setText(title);
}

void CDlgPrompt::SaveAsText()
{
    COstFileDialogBase dialog(false, "txt", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                              "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||", this);
    dialog.setTitle("保存数据");
    if (dialog.doModal() != plat::IDOK) return;
    const std::string path = dialog.getPathName();
    if (path.empty()) return;
    plat::writeFileAtomic(path, m_richEdit.text());
}

void CDlgPrompt::OnCancel()
{
    if (m_nMode == 1) killTimer(kHoverTimerId);
    if (m_ppHolder) {
        destroy();
        return;
    }
    COstBaseDialog::OnCancel();
}

void CDlgPrompt::onNcDestroy()
{
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
    m_ppHolder = nullptr;
    COstBaseDialog::onNcDestroy();
}
