#include "info/InfoTextCtrl.h"

#include "app/ChildFrames.h"
#include "chart/objects/KtRequest.h"
#include "common/AppServices.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "frame/KtChildFrame.h"
#include "info/ViewInfo.h"
#include "info/browser/MemoInfoDataBrowseDlg.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/Print.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kF10TextKey = "F10前景颜色";
constexpr const char* kF10BackKey = "F10背景颜色";
constexpr const char* kF10Section = "system";
constexpr int kAnswerLengthAt = 416;
constexpr int kAnswerDataAt = 420;
constexpr std::uint32_t kCmdCopy = 32790;
constexpr std::uint32_t kCmdSelectAll = 32789;
constexpr std::uint32_t kCmdMemo = 10019;
constexpr unsigned kPrintLineFormat = plat::DT_LEFT | plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_EXPANDTABS;

// The text's lines, at "\r\n", "\r" or "\n".
std::vector<std::string> PrintLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The height a line takes, wrapped to the width (an empty line one text line).
int PrintLineHeight(plat::Dc& dc, const std::string& line, int width)
{
    plat::Rect rc {0, 0, width, 0};
    return dc.drawText(line.empty() ? std::string(" ") : line, rc, kPrintLineFormat | plat::DT_CALCRECT);
}

// The child frame the viewer lies in, or null.
const CKtChildFrame* ViewerFrame(const plat::Window* w)
{
    for (; w; w = w->parent())
        if (const auto* frame = dynamic_cast<const CKtChildFrame*>(w)) return frame;
    return nullptr;
}

// The text of an answer: its data bytes, as far as they are there; GBK unless valid UTF-8.
std::string AnswerText(const CommEventRecord& record)
{
    std::int32_t length = 0;
    std::memcpy(&length, record.data + kAnswerLengthAt, 4);
    if (length <= 0 || std::int64_t(kAnswerDataAt) + length > record.total) return {};
    std::string bytes(reinterpret_cast<const char*>(record.data + kAnswerDataAt), std::size_t(length));
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes);
}

constexpr std::uint32_t kAutoScrollTimer = 0x6635;
constexpr int kMarginBytes = 16;
constexpr int kPageLinesFallback = 10;
constexpr int kLineStepMs = 1000;

std::int32_t MarginAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24);
}

}  // namespace

CInfoTextCtrl::CInfoTextCtrl(CViewInfo* page)
    : m_pPage(page)
{
    const AppServices* app = GetAppServices();
    if (!app) return;
    // A stored text of odd length is no binary value: the defaults stay.
    const std::string stored = app->GetProfileString(kPageMarginSection, kPageMarginKey, "");
    if (stored.empty() || stored.size() % 2 != 0) return;
    const std::vector<std::uint8_t> bytes = app->GetProfileBinary(kPageMarginSection, kPageMarginKey);
    if (bytes.size() != kMarginBytes) return;
    m_rcMargin = {MarginAt(bytes, 0), MarginAt(bytes, 4), MarginAt(bytes, 8), MarginAt(bytes, 12)};
}

CInfoTextCtrl::~CInfoTextCtrl()
{
    if (AppServices* app = GetAppServices()) {
        std::uint8_t bytes[kMarginBytes];
        const std::int32_t values[4] = {m_rcMargin.left, m_rcMargin.top, m_rcMargin.right, m_rcMargin.bottom};
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) bytes[4 * i + b] = std::uint8_t(std::uint32_t(values[i]) >> (8 * b));
        app->WriteProfileBinary(kPageMarginSection, kPageMarginKey, bytes, sizeof bytes);
    }
    destroy();
}

plat::Color CInfoTextCtrl::LookupPageColour(const CKtChildFrame* frame, const std::string& section,
                                            const std::string& key, plat::Color fallback)
{
    if (!frame || !frame->IsFrameViewType(kF10PageTemplate)) return fallback;
    const AppServices* app = GetAppServices();
    const std::string text = app ? app->GetProfileString(section, key, "") : std::string();
    if (text.empty()) return fallback;
    int parts[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3 && at <= text.size(); ++i) {
        const std::size_t comma = text.find(',', at);
        parts[i] = std::atoi(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at).c_str());
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return plat::rgb(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
}

int CInfoTextCtrl::PageLines() const
{
    const int line = lineHeight();
    const int lines = line > 0 ? (clientRect().height() - 5) / line : 0;
    return lines > 0 ? lines + 1 : kPageLinesFallback;
}

int CInfoTextCtrl::AutoScrollInterval(int step)
{
    if (step == 1 || step == -1) return kLineStepMs;
    CPublicData* data = GetPublicData();
    OstSettingProperty* option = data ? data->LookupSetting(kScrollIntervalOption) : nullptr;
    const double seconds = option ? std::atof(option->strValue.c_str()) : 0.0;
    if (seconds * 1000.0 >= 1.0) return int(seconds * 1000.0);
    if (option) option->strValue = "1";
    return kLineStepMs;
}

void CInfoTextCtrl::StartAutoScroll(int step)
{
    m_nScrollStep = step;
    if (!exists()) return;
    killTimer(kAutoScrollTimer);
    if (step != 0) setTimer(kAutoScrollTimer, std::uint32_t(AutoScrollInterval(step)));
}

void CInfoTextCtrl::OnAutoScrollTick()
{
    if (m_nScrollStep == 0 || !exists() || !isVisible()) return;
    lineScroll(m_nScrollStep);
    if (firstVisibleLine() == 0 || isScrolledToEnd()) StartAutoScroll(0);
}

void CInfoTextCtrl::onTimer(std::uint32_t id)
{
    if (id == kAutoScrollTimer) return OnAutoScrollTick();
    plat::RichEdit::onTimer(id);
}

void CInfoTextCtrl::onDestroy()
{
    StartAutoScroll(0);
    plat::RichEdit::onDestroy();
}

bool CInfoTextCtrl::Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t style, std::uint32_t id)
{
    if (!create(style | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_READONLY, rect, parent, id)) return false;
    setReadOnly(true);
    // Text offered from outside is never taken.
    refuseOutsideDrops(true);
    ApplyInfoColours();
    return true;
}

void CInfoTextCtrl::SetInfoText(const std::string& text)
{
    if (!exists()) return;
    setText(text);
    setSel(0, 0);
    scrollCaret();
}

void CInfoTextCtrl::ApplyInfoTextColour(int flag)
{
    m_crText = flag == 1 ? plat::rgb(0, 0, 0)
                         : LookupPageColour(ViewerFrame(this), kF10TextKey, kF10Section, gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127)));
    plat::CharFormat cf;
    cf.mask = plat::CFM_COLOR;
    cf.color = m_crText;
    if (const plat::Font* font = gridpaint::NamedFont(kInfoFontName)) {
        cf.mask |= plat::CFM_FACE | plat::CFM_SIZE;
        cf.faceName = font->logFont().faceName;
        cf.heightTwips = std::abs(font->logFont().height) * 15;  // pixels at 96 dpi to twips
    }
    if (!exists()) return;
    setDefaultCharFormat(cf);
    const std::string shown = text();
    setText(shown);  // the whole text takes the new colour
}

void CInfoTextCtrl::ApplyInfoBackColour(int flag)
{
    m_crBack = flag == 1 ? plat::rgb(255, 255, 255)
                         : LookupPageColour(ViewerFrame(this), kF10BackKey, kF10Section, gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0)));
    if (exists()) setBackgroundColor(m_crBack);
}

void CInfoTextCtrl::ApplyInfoColours()
{
    ApplyInfoBackColour(0);
    ApplyInfoTextColour(0);
}

bool CInfoTextCtrl::OnCommData(const CommEventRecord* record)
{
    if (!m_pPage || !record || !record->data || record->word4 != 4 || record->total < kAnswerDataAt) return false;
    const std::uint8_t* p = record->data;
    if (p[kRequestSerialAt] != NextRequestSerial(0)) return false;
    std::int32_t owner = 0;
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (plat::WindowId(owner) != m_pPage->id()) return false;
    std::uint16_t type = 0;
    std::memcpy(&type, p, 2);
    switch (type) {
    case kInfoIndexRequestType:
        if (m_pPage->OnInfoIndexArrived(80, record)) return true;
        m_pPage->ShowText(AnswerText(*record), -1, nullptr);
        return true;
    case kInfoTextRequestType:
        m_pPage->ShowText(AnswerText(*record), -1, nullptr);
        return true;
    case kInfoSourceTextRequestType:
        SetInfoText(AnswerText(*record));
        return true;
    default:
        return false;
    }
}

void CInfoTextCtrl::ShowContextMenu(int x, int y)
{
    if (!exists()) return;
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kCmdCopy, "复制(&C)");
    menu.appendMenu(plat::MF_STRING, kCmdSelectAll, "全选(&A)");
    if (const std::uint32_t chosen = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_LEFTALIGN, x, y, this))
        send(plat::WM_COMMAND, chosen, 0);
}

bool CInfoTextCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdCopy) {
        copy();
        return true;
    }
    if (id == kCmdSelectAll) {
        setSel(0, -1);
        return true;
    }
    switch (id) {
    case kCmdApplyInfoTextColour: ApplyInfoTextColour(0); return true;
    case kCmdApplyInfoBackColour: ApplyInfoBackColour(0); return true;
    case kCmdScrollStop: StartAutoScroll(0); return true;
    case kCmdScrollLineUp: StartAutoScroll(-1); return true;
    case kCmdScrollLineDown: StartAutoScroll(1); return true;
    case kCmdScrollPageUp: StartAutoScroll(-PageLines()); return true;
    case kCmdScrollPageDown: StartAutoScroll(PageLines()); return true;
    case kCmdMemo: {
        // The memo browser of the page's instrument.
        StockUserInfo* stock = m_pPage ? m_pPage->GetCurrentStock() : nullptr;
        plat::MdiFrame* main = GetMainFrameWindow();
        OpenMemoBrowser(main ? main->id() : this->id(), stock ? stock->key.codeText() : std::string(), false, false);
        return true;
    }
    default: break;
    }
    return plat::RichEdit::onCommand(id, code, from);
}

void CInfoTextCtrl::OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info)
{
    m_printLines = PrintLines(text());
    m_printPages.clear();
    const plat::Font* font = gridpaint::NamedFont(kInfoFontName);
    const plat::Font old = font ? dc.selectFont(*font) : dc.font();
    const int width = std::max(1, info.drawRect.width());
    const int height = std::max(1, info.drawRect.height());
    int first = 0, used = 0;
    for (int i = 0; i < int(m_printLines.size()); ++i) {
        const int h = PrintLineHeight(dc, m_printLines[std::size_t(i)], width);
        // A line taller than a page gets a page of its own.
        if (used > 0 && used + h > height) {
            m_printPages.emplace_back(first, i);
            first = i;
            used = 0;
        }
        used += h;
    }
    m_printPages.emplace_back(first, int(m_printLines.size()));
    dc.selectFont(old);
    info.minPage = 1;
    info.maxPage = int(m_printPages.size());
}

void CInfoTextCtrl::OnPrint(plat::Dc& dc, plat::PrintInfo& info)
{
    if (info.curPage < 1 || info.curPage > int(m_printPages.size())) return;
    const auto [first, last] = m_printPages[std::size_t(info.curPage - 1)];
    const plat::Font* font = gridpaint::NamedFont(kInfoFontName);
    const plat::Font old = font ? dc.selectFont(*font) : dc.font();
    dc.setTextColor(m_crText);
    dc.setBkMode(plat::TRANSPARENT);
    int y = info.drawRect.top;
    for (int i = first; i < last; ++i) {
        const std::string& line = m_printLines[std::size_t(i)];
        plat::Rect rc {info.drawRect.left, y, info.drawRect.right, info.drawRect.bottom};
        y += line.empty() ? PrintLineHeight(dc, line, rc.width()) : dc.drawText(line, rc, kPrintLineFormat);
    }
    dc.selectFont(old);
}

plat::LParam CInfoTextCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgInfoTextClear) {
        if (w == kMsgInfoTextClear) SetInfoText({});
        return 0;
    }
    // Clipboard text is never taken.
    if (msg == plat::WM_PASTE) return 0;
    return plat::RichEdit::onMessage(msg, w, l);
}
