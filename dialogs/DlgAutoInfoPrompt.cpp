#include "dialogs/DlgAutoInfoPrompt.h"

#include "controls/ControlHost.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/UrlText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "formula/data/DragDataInfo.h"
#include "data/comm/LoginAccount.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/InfoStore.h"
#include "info/InfoTreePage.h"
#include "info/ViewInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr plat::DluRect kPopupRect{0, 0, 200, 77};
constexpr plat::DluRect kPopupSecondRect{170, 2, 10, 10};
constexpr plat::DluRect kPopupCloseRect{185, 2, 10, 10};
constexpr plat::DluRect kPopupBodyRect{6, 22, 188, 50};
constexpr plat::DluRect kPopupUnusedRect{6, 2, 10, 10};
constexpr const char* kSystemInfoSection = "_系统信息_";
constexpr const char* kInfoTreeFile = "InfoTree.ini";
constexpr int kDragBand = 20;
constexpr std::size_t kAlarmFlagAt = 18;
constexpr std::size_t kAlarmTotalAt = 20;
constexpr std::size_t kAlarmItemsAt = 24;
constexpr std::size_t kAlarmItemHeader = 8;
constexpr std::size_t kAlarmConditionAt = 8;
constexpr std::size_t kAlarmConditionBytes = 96;
constexpr std::size_t kAlarmPriceAt = 104;
constexpr std::size_t kAlarmPriceBytes = 36;
constexpr std::size_t kAlarmValueAt = 140;
constexpr std::size_t kAlarmItemMin = 144;

plat::DialogTemplate autoPromptTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgAutoInfoPrompt::kDialogId;
    tpl.rect = kPopupRect;
    tpl.style = plat::WS_POPUP;
    // The controls only lend their rectangles.
    tpl.add(plat::DlgItemKind::Button, CDlgAutoInfoPrompt::kSecondId, "*", kPopupSecondRect, plat::BS_OWNERDRAW);
    tpl.add(plat::DlgItemKind::Button, CDlgAutoInfoPrompt::kCloseId, "#", kPopupCloseRect, plat::BS_OWNERDRAW);
    tpl.add(plat::DlgItemKind::Static, CDlgAutoInfoPrompt::kBodyId, "", kPopupBodyRect);
    tpl.add(plat::DlgItemKind::Static, CDlgAutoInfoPrompt::kUnusedId, "", kPopupUnusedRect);
    return tpl;
}

std::map<plat::WindowId, std::unique_ptr<CDlgAutoInfoPrompt>>& autoInfoPrompts()
{
    static std::map<plat::WindowId, std::unique_ptr<CDlgAutoInfoPrompt>> prompts;
    return prompts;
}

CDlgAutoInfoPrompt::UserNameSource& userNameSource()
{
    static CDlgAutoInfoPrompt::UserNameSource source;
    return source;
}

// The pop-up's own pictures: a pale panel with a title band, and a close cross.
plat::Bitmap drawPopupBackground()
{
    plat::Bitmap bitmap = plat::Bitmap::create(CDlgAutoInfoPrompt::kBackgroundWidth, CDlgAutoInfoPrompt::kBackgroundHeight);
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(bitmap);
    const plat::Rect all{0, 0, bitmap.width(), bitmap.height()};
    dc.gradientFillRect(all, plat::rgb(250, 252, 255), plat::rgb(214, 228, 246), true);
    dc.gradientFillRect(plat::Rect{0, 0, all.right, 30}, plat::rgb(120, 160, 215), plat::rgb(78, 118, 186), true);
    dc.frameRect(all, plat::Brush(plat::rgb(58, 90, 150)));
    dc.selectBitmap(old);
    return bitmap;
}

plat::Bitmap drawCloseImage()
{
    const int n = CDlgAutoInfoPrompt::kCloseImageSize;
    plat::Bitmap bitmap = plat::Bitmap::create(n, n);
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, n, n}, plat::rgb(96, 134, 198));
    const plat::Pen pen(plat::PS_SOLID, 2, plat::rgb(255, 255, 255));
    const plat::Pen oldPen = dc.selectPen(pen);
    dc.moveTo(4, 4);
    dc.lineTo(n - 4, n - 4);
    dc.moveTo(n - 4, 4);
    dc.lineTo(4, n - 4);
    dc.selectPen(oldPen);
    dc.selectBitmap(old);
    return bitmap;
}

// A GBK text field of at most `width` bytes, ending at a NUL.
std::string gbkField(const std::uint8_t* p, std::size_t width)
{
    std::size_t n = 0;
    while (n < width && p[n]) ++n;
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(p), n));
}

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void putLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::string lowerAscii(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

std::int32_t InfoPushRecord::ListIndex() const { return le32(bytes.data() + kIndexAt); }

std::string InfoPushRecord::DisplayText() const { return gbkField(bytes.data() + kTextAt, kTextBytes); }

std::string InfoPushRecord::FilePath() const { return gbkField(bytes.data() + kPathAt, kPathBytes); }

std::string InfoPushRecord::ItemName() const
{
    std::string path = FilePath();
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) path.erase(0, slash + 1);
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.erase(dot);
    return path;
}

int BuildAlarmTextLines(const void* packet, std::size_t length, std::vector<std::unique_ptr<AlartTextData>>& lines)
{
    const auto* p = static_cast<const std::uint8_t*>(packet);
    if (!p || length < kAlarmItemsAt) return 0;
    if (std::int16_t(le16(p + kAlarmFlagAt)) != 1) return 0;
    const std::int32_t total = std::int32_t(le32(p + kAlarmTotalAt));
    if (total <= 0) return 0;
    const std::size_t end = std::min(length, kAlarmItemsAt + std::size_t(total));
    std::size_t at = kAlarmItemsAt;
    // Each item must lie whole inside the total length and the packet.
    while (at + kAlarmItemHeader <= end) {
        const std::int32_t kind = std::int32_t(le32(p + at));
        const std::int32_t itemLength = std::int32_t(le32(p + at + 4));
        if (itemLength < 0 || std::size_t(itemLength) > end - at - kAlarmItemHeader) break;
        const std::uint8_t* data = p + at + kAlarmItemHeader;
        at += kAlarmItemHeader + std::size_t(itemLength);
        if (kind != 1 || std::size_t(itemLength) < kAlarmItemMin) continue;
        const CodeInfo code = CodeInfo::fromBytes(data);
        StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (!stock) continue;
        auto line = std::make_unique<AlartTextData>();
        line->stock.CopyFrom(stock);
        line->value = std::int32_t(le32(data + kAlarmValueAt));
        line->isMarkup = true;
        line->text = "[" + HtmlEscapeText(stock->GetName()) + "]<br>条件：" +
                     HtmlEscapeText(gbkField(data + kAlarmConditionAt, kAlarmConditionBytes)) + " <br>现价/盈亏：" +
                     HtmlEscapeText(gbkField(data + kAlarmPriceAt, kAlarmPriceBytes)) + " ";
        lines.push_back(std::move(line));
    }
    return int(lines.size());
}

CDlgAutoInfoPrompt* CDlgAutoInfoPrompt::GetInstance(plat::WindowId owner, bool create)
{
    auto& prompts = autoInfoPrompts();
    auto it = prompts.find(owner);
    if (it != prompts.end() && it->second->exists()) return it->second.get();
    if (!create) return nullptr;
    auto prompt = std::make_unique<CDlgAutoInfoPrompt>(plat::Window::fromId(owner));
    if (!prompt->exists()) return nullptr;
    CDlgAutoInfoPrompt* raw = prompt.get();
    prompts[owner] = std::move(prompt);
    return raw;
}

CDlgAutoInfoPrompt::CDlgAutoInfoPrompt(plat::Window* parent) : COstBaseDialog(autoPromptTemplate(), parent)
{
    if (createModeless(parent)) PlaceAtCorner();
}

CDlgAutoInfoPrompt::~CDlgAutoInfoPrompt()
{
    if (exists()) destroy();
}

bool CDlgAutoInfoPrompt::OnInitDialog()
{
    m_nRecordReceived = 0;
    m_background = drawPopupBackground();
    m_closeImage = drawCloseImage();
    const auto rectOf = [this](int id) {
        plat::Window* w = item(id);
        if (!w) return plat::Rect{};
        w->show(plat::SW_HIDE);
        return w->rectInParent();
    };
    m_secondRect = rectOf(kSecondId);
    m_closeRect = rectOf(kCloseId);
    m_bodyRect = rectOf(kBodyId);
    rectOf(kUnusedId);
    const plat::Rect client = clientRect();
    if (client.width() != m_background.width() || client.height() != m_background.height())
        setWindowPos(0, 0, 0, m_background.width(), m_background.height(),
                     plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    m_pBodyFont = CreateFontObject("宋体", 14, 0);
    return true;
}

void CDlgAutoInfoPrompt::PlaceAtCorner()
{
    plat::Window* reference = plat::Window::fromId(m_anchor);
    if (!reference) reference = HostMainFrame();
    if (!reference || !reference->exists()) return;
    const plat::Rect r = reference->windowRect();
    const plat::Rect client = clientRect();
    setWindowPos(0, r.right - client.width() - 4, r.bottom - client.height() - 26, 0, 0,
                 plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    if (!isVisible()) ShowWindowEx(plat::SW_SHOW);
}

void CDlgAutoInfoPrompt::ShowPromptText(const std::string& text, const std::string& link, plat::Window* anchor)
{
    m_anchor = anchor ? anchor->id() : 0;
    m_strText = text;
    m_strLink = link;
    m_nCallerMode = 1;
    PlaceAtCorner();
    invalidate(true);
}

void CDlgAutoInfoPrompt::SetAlarmText(const std::string& text)
{
    m_strAlarmText = text;
    invalidate(true);
}

void CDlgAutoInfoPrompt::AddSignalLine(const std::string& line, const StockUserInfo* stock, const std::uint8_t* extra)
{
    m_nStockMode = 1;
    if (stock) m_stock.CopyFrom(stock);
    if (extra) m_nStockValue = std::int32_t(le32(extra));
    m_lines.push_back(line);
    SetAlarmText(line);
}

std::array<std::uint8_t, CDlgAutoInfoPrompt::kSignalExtraBytes> CDlgAutoInfoPrompt::SignalExtra() const
{
    std::array<std::uint8_t, kSignalExtraBytes> out{};
    putLe32(out.data(), std::uint32_t(m_nStockValue));
    return out;
}

void CDlgAutoInfoPrompt::OnCommData(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < 2) return;
    if (le16(event->data) != InfoPushRecord::kAnswerType) return;
    ++m_nAnswers;
    m_wLastType = InfoPushRecord::kAnswerType;
    // Only a whole record is taken.
    if (std::size_t(event->received) < InfoPushRecord::kSize) return;
    m_nRecordReceived = 1;
    std::copy_n(event->data, InfoPushRecord::kSize, m_record.bytes.begin());
    if (m_nCallerMode == 0) {
        const std::string line = m_record.DisplayText();
        if (lowerAscii(line) != lowerAscii(m_strText)) {
            m_strText = line;
            SavePromptRecord();
        }
    }
    PendingInfoSelectIndex = m_record.ListIndex();
    invalidate(true);
}

std::string CDlgAutoInfoPrompt::PromptListPath()
{
    const std::string user = userNameSource() ? userNameSource()() : GetLoginUserName();
    const std::string folder = GetTempSubDir(2, user);
    return folder.empty() ? std::string() : folder + kPromptListFile;
}

void CDlgAutoInfoPrompt::SetUserNameSourceForTests(UserNameSource source) { userNameSource() = std::move(source); }

int CDlgAutoInfoPrompt::SavePromptRecord()
{
    const std::string path = PromptListPath();
    if (path.empty()) return 1;
    if (!plat::fileExists(path)) {
        if (!plat::writeFileAtomic(path, {})) return 0;
        IniWriteString(kPromptSection, "LISTCOUNT", std::to_string(kPromptListCapacity), path);
        IniWriteString(kPromptSection, "LIST", "0", path);
    }
    const int count = plat::profile::readInt(kPromptSection, "LISTCOUNT", 0, path);
    int list = plat::profile::readInt(kPromptSection, "LIST", 0, path);
    // A slot outside the ring starts it again (the file would grow without end).
    if (list < 0 || list >= std::max(count, 1)) list = 0;
    IniWriteString(kPromptSection, std::to_string(list),
                   EncodeBytesAsLetters(m_record.bytes.data(), m_record.bytes.size()), path);
    int next = list + 1;
    if (next >= count) next = 0;
    IniWriteString(kPromptSection, "LIST", std::to_string(next), path);
    return 1;
}

std::string CDlgAutoInfoPrompt::ShownLine() const
{
    return m_strAlarmText.empty() ? m_record.DisplayText() : m_strAlarmText;
}

void CDlgAutoInfoPrompt::GetShownTexts(std::string* titleOut, std::string* bodyOut)
{
    const std::string line = ShownLine();
    std::string working;
    if (m_nCallerMode == 0) {
        working = line;
        m_strText = line;
    }
    working = std::string(plat::trimBlanks(working));
    std::string title;
    const std::size_t open = working.find('[');
    const std::size_t close = working.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
        title = working.substr(open + 1, close - open - 1);
    if (m_nCallerMode) {
        title = kCallerTitle;
        working = m_strText;
    }
    if (close != std::string::npos && !m_nCallerMode) working = working.substr(close + 1);
    if (titleOut) *titleOut = title;
    if (bodyOut) *bodyOut = working;
}

void CDlgAutoInfoPrompt::onPaint(plat::Dc& dc)
{
    if (!m_background.isNull()) {
        plat::Dc memory;
        const plat::Bitmap old = memory.selectBitmap(m_background);
        dc.bitBlt(0, 0, m_background.width(), m_background.height(), memory, 0, 0, plat::SRCCOPY);
        memory.selectBitmap(m_closeImage);
        if (!m_closeImage.isNull())
            dc.bitBlt(m_closeRect.left, m_closeRect.top, m_closeImage.width(), m_closeImage.height(), memory, 0, 0,
                      plat::SRCCOPY);
        memory.selectBitmap(old);
    }
    std::string title, body;
    GetShownTexts(&title, &body);
    if (m_pBodyFont) dc.selectFont(*m_pBodyFont);
    dc.setTextColor(plat::rgb(0, 0, 0));
    dc.setBkMode(plat::TRANSPARENT);
    const plat::Rect client = clientRect();
    if (!title.empty()) {
        plat::Rect t{client.left + 10, client.top + 8, m_secondRect.left - 5, client.top + 28};
        dc.drawText(title, t, plat::DT_LEFT | plat::DT_SINGLELINE);
    }
    plat::Rect b = m_bodyRect;
    dc.drawText(body, b, plat::DT_LEFT | plat::DT_WORDBREAK);
}

bool CDlgAutoInfoPrompt::onSetCursor(plat::WindowId, int, plat::MsgId)
{
    if (m_bodyRect.isEmpty() || !m_bodyRect.contains(screenToClient(plat::getCursorPos()))) return false;
    plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
    return true;
}

int CDlgAutoInfoPrompt::HitTest(plat::Point p) const
{
    if (m_bodyRect.contains(p)) return kHitBody;
    if (m_closeRect.contains(p)) return kHitClose;
    if (m_secondRect.contains(p)) return kHitSecond;
    return kHitNone;
}

bool CDlgAutoInfoPrompt::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kSecondId)) {
        invalidate(true);
        return true;
    }
    if (id == std::uint32_t(kCloseId)) {
        destroy();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgAutoInfoPrompt::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    switch (HitTest(p)) {
    case kHitClose: destroy(); return;
    case kHitSecond: invalidate(true); return;
    case kHitBody: {
        if (m_nStockMode == 1) {
            formula::DragDataInfo info;
            std::uint8_t code[CodeInfo::kImageSize] = {};
            m_stock.key.toBytes(code);
            info.SetCode(code);
            if (!WorkspaceDropOnFrame(kDragCodeShowStock, info)) return;
            putLe32(reinterpret_cast<std::uint8_t*>(info.text), std::uint32_t(m_nStockValue));
            WorkspaceDropOnFrame(kDragCodeAlarmValue, info);
            return;
        }
        if (m_nCallerMode == 1) {
            formula::DragDataInfo info;
            info.request = 0;
            info.SetText(m_strLink);
            if (WorkspaceDropOnFrame(kDragCodeOpenLink, info))
                if (CViewInfo* page = GetWorkspacePages().CurrentInfoPage()) page->SetOpenKind(0);
            destroy();
            return;
        }
        OpenPushedRecord();
        destroy();
        return;
    }
    default: break;
    }
    if (p.y < kDragBand) {
        const plat::Point screen = clientToScreen(p);
        post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
        return;
    }
    COstBaseDialog::onLButtonDown(flags, p);
}

void CDlgAutoInfoPrompt::OpenPushedRecord()
{
    InfoOpenRequest request;
    request.modes[0] = 2;  // the information tree page
    OpenInfoInTreePage(request);
    CDlgKtInfoDataBrowse* browser = CDlgKtInfoDataBrowse::GetInstance();
    if (browser) browser->SetListMode(m_nRecordReceived);
    const std::string name = m_record.ItemName();
    // The name comes from the server: it names an ini key and a folder, so it must be one file name.
    if (!plat::isSafeFileName(name)) return;
    IniWriteString(kSystemInfoSection, name, name + "\\" + name + ";" + name + "\\%s",
                   GetUserDataPath(kFolderSetting) + kInfoTreeFile);
    DownloadSpecialInfo(name, kSystemInfoSection, browser);
}
