#include "view/KtFloatWnd.h"

#include "host/TopWindows.h"
#include "common/DateNumbers.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/settings/PublicData.h"
#include "controls/CustomsMemDC.h"
#include "data/store/DownloadedKinds.h"
#include "view/OstCoolTab.h"
#include "view/PageFrame.h"
#include "host/DialogOpeners.h"
#include "host/CommandIds.h"
#include "info/InfoTreePage.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/Resources.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "chart/resources/ViewCursorResources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The packet: category at 16, record count at 18, records from 20.
constexpr std::size_t kCmCategoryAt = 16;
constexpr std::size_t kCmCountAt = 18;
constexpr std::size_t kCmRecordsAt = 20;
constexpr std::size_t kCmMoreAt = 72;
constexpr std::size_t kCmLengthAt = 74;
constexpr std::uint32_t kLbsDisableNoScroll = 0x1000;
constexpr plat::DluRect kCommentaryRect{0, 0, 96, 128};
constexpr std::uint32_t kCommentaryStyle = 0x80CE0040;
constexpr int kWindowWidth = 200;
constexpr int kWindowHeight = 220;
constexpr int kFromRight = 200;
constexpr int kFromBottom = 250;
// What the notice leaves free below it: the status bar's room, above a docked bar as well.
constexpr int kBottomGap = kFromBottom - kWindowHeight;
constexpr const char* kUserDataSection = "UserData";
constexpr const char* kOpenKey = "RealtimeInfoOpen";
constexpr const char* kHiddenKey = "实时解盘";
constexpr const char* kCommentaryFolder = "实时解盘";
constexpr const char* kDefaultTitle = "实时解盘";
constexpr const char* kListFontEntry = "F10资讯Tab标签文本";
constexpr const char* kListFontFace = "宋体";
// The caption buttons: close, settings, open page (x from the right edge).
struct CaptionButton {
    int fromRight, toRight, result;
};
constexpr CaptionButton kCaptionButtons[] = {{26, 0, 2}, {58, 32, 1}, {90, 64, 0}};
constexpr int kCaptionBand = 20;

COstBaseDialog* g_pCommentaryWindow = nullptr;
int g_packetsOffered = 0;
bool g_closedByUser = false;
std::function<std::unique_ptr<CKtFloatWnd>()> g_commentaryMaker;

std::int32_t I32(const std::uint8_t* at)
{
    std::int32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

std::uint16_t U16(const std::uint8_t* at) { return std::uint16_t(at[0] | at[1] << 8); }

// GBK text of a field up to its first zero.
std::string FieldText(const std::uint8_t* at, std::size_t width)
{
    const auto* text = reinterpret_cast<const char*>(at);
    const void* end = std::memchr(text, 0, width);
    return plat::fromGbk(std::string_view(text, end ? std::size_t(static_cast<const char*>(end) - text) : width));
}

plat::Cursor HandCursor()
{
    RegisterViewCursorResources();
    auto cursor = plat::resources::cursor(kIdcViewLinkHand);
    return cursor ? *cursor : plat::Cursor::standard(plat::IDC_HAND);
}

plat::DialogTemplate CommentaryTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CKtFloatWnd::kDialogId;
    tpl.caption = kDefaultTitle;
    tpl.rect = kCommentaryRect;
    tpl.style = kCommentaryStyle;
    return tpl;
}

} // namespace

bool RealTimeInfoRecord::Read(const std::uint8_t* bytes, std::size_t available, RealTimeInfoRecord& out, int* size)
{
    if (size) *size = 0;
    if (!bytes || available < std::size_t(kTextAt)) return false;
    const int n = U16(bytes + kCmLengthAt);
    const int whole = n == 0 ? kShortSize : kTextAt + n;
    // A record cut short is dropped.
    if (std::size_t(whole) > available) return false;
    out.date = I32(bytes);
    out.time = I32(bytes + 4);
    out.summary = FieldText(bytes + 8, kSummaryBytes);
    out.more = std::int16_t(U16(bytes + kCmMoreAt));
    out.text = n > 0 ? FieldText(bytes + kTextAt, std::size_t(n)) : std::string();
    if (size) *size = whole;
    return true;
}

// --- the list ---

std::unique_ptr<plat::Font> CRealTimeInfoListBox::MakeFont() const
{
    plat::LogFont lf;
    lf.faceName = kListFontFace;
    CPublicData* data = GetPublicData();
    const FontProperty* entry = data ? data->FindFontEntry(kListFontEntry) : nullptr;
    if (entry && entry->pFont && !entry->pFont->logFont().faceName.empty()) lf.faceName = entry->pFont->logFont().faceName;
    lf.height = -kFontHeight;
    return std::make_unique<plat::Font>(lf);
}

int CRealTimeInfoListBox::MeasureText(const std::string& text)
{
    plat::Rect rect = clientRect();
    rect.left += kTextIndent;
    plat::Dc dc;
    const std::unique_ptr<plat::Font> font = MakeFont();
    plat::FontSelect select(dc, font.get());
    return dc.drawText(text, rect, plat::DT_WORDBREAK | plat::DT_CALCRECT);
}

void CRealTimeInfoListBox::FormatRecord(const RealTimeInfoRecord& record, std::string* header, std::string* body,
                                        int* height)
{
    const std::string h = FormatChineseDateTime(record.date, record.time) + "\r\n";
    const std::string b = record.more == 1 ? record.summary + "...\r\n(点击查看更多)\r\n" : record.text + "\r\n";
    if (header) *header = h;
    if (body) *body = b;
    if (height) *height = MeasureText(h + b);
}

const RealTimeInfoItem* CRealTimeInfoListBox::ItemAt(int index) const
{
    return reinterpret_cast<const RealTimeInfoItem*>(getItemData(index));
}

void CRealTimeInfoListBox::ClearItems()
{
    for (int i = 0; i < getCount(); ++i) delete ItemAt(i);
    resetContent();
}

bool CRealTimeInfoListBox::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_MEASUREITEM) {
        if (result) *result = 1;
        return true;
    }
    if (msg != plat::WM_DRAWITEM) return false;
    DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
    if (result) *result = 1;
    return true;
}

void CRealTimeInfoListBox::DrawItem(const plat::DrawItemStruct& dis)
{
    const RealTimeInfoItem* item = reinterpret_cast<const RealTimeInfoItem*>(dis.itemData);
    if (!item || !dis.dc) return;
    plat::Dc& dc = *dis.dc;
    const std::string text = item->header + item->body;
    plat::Rect rect = dis.rcItem;
    // The last line's fill reaches the list's bottom.
    if (int(dis.itemId) == getCount() - 1) rect.bottom = std::max(rect.bottom, clientRect().bottom);
    dc.fillSolidRect(rect, kFill);
    if (text.empty()) return;
    rect.left += kTextIndent;
    const std::unique_ptr<plat::Font> font = MakeFont();
    plat::FontSelect select(dc, font.get());
    plat::TextColorSelect colour(dc, 0xFFFFFF);
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect measured = rect;
    dc.drawText(text, measured, plat::DT_WORDBREAK | plat::DT_CALCRECT);
    dc.drawText(text, rect, plat::DT_WORDBREAK);
}

bool CRealTimeInfoListBox::onEraseBkgnd(plat::Dc& dc)
{
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(clientRect(), kFill);
    return true;
}

bool CRealTimeInfoListBox::IsLinkAt(plat::Point p) const
{
    bool outside = true;
    const int index = itemFromPoint(p, &outside);
    const RealTimeInfoItem* item = outside ? nullptr : ItemAt(index);
    return item && item->more == 1;
}

void CRealTimeInfoListBox::onMouseMove(std::uint32_t flags, plat::Point p)
{
    m_bHand = IsLinkAt(p);
    plat::setCursor(m_bHand ? HandCursor() : plat::Cursor::standard(plat::IDC_ARROW));
    plat::ListBox::onMouseMove(flags, p);
}

bool CRealTimeInfoListBox::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    m_bHand = IsLinkAt(screenToClient(plat::getCursorPos()));
    plat::setCursor(m_bHand ? HandCursor() : plat::Cursor::standard(plat::IDC_ARROW));
    return true;
}

void CRealTimeInfoListBox::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    bool outside = true;
    const int index = itemFromPoint(p, &outside);
    const RealTimeInfoItem* item = outside ? nullptr : ItemAt(index);
    if (item && item->more == 1) {
        m_bHand = true;
        plat::setCursor(HandCursor());
        if (auto* owner = dynamic_cast<CKtFloatWnd*>(parent())) owner->OpenItemDetails(*item);
        return;
    }
    plat::ListBox::onLButtonDown(flags, p);
}

// --- the window ---

CKtFloatWnd::CKtFloatWnd() : COstBaseDialog(CommentaryTemplate(), nullptr) {}

CKtFloatWnd::~CKtFloatWnd()
{
    if (g_pCommentaryWindow == this) g_pCommentaryWindow = nullptr;
    destroy();
}

bool CKtFloatWnd::Create(plat::Window& parent) { return COstBaseDialog::Create(&parent); }

plat::Rect CKtFloatWnd::ListRect() const
{
    plat::Rect r = clientRect();
    r.left += m_rcMargins.left;
    r.top += m_rcMargins.top;
    r.right -= m_rcMargins.right;
    r.bottom -= m_rcMargins.bottom;
    return r;
}

// The bottom right of the screen, inside the program's main window where it is smaller: a
// notice of the program stays with it.
plat::Rect CKtFloatWnd::CommentaryPlace() const
{
    plat::Rect area = plat::workArea();
    const plat::MdiFrame* program = GetMainFrameWindow();
    if (program && program->exists() && !program->isIconic()) {
        const plat::Rect main = program->windowRect();
        if (main.width() >= kWindowWidth && main.height() >= kWindowHeight) {
            area.left = std::max(area.left, main.left);
            area.top = std::max(area.top, main.top);
            area.right = std::min(area.right, main.right);
            area.bottom = std::min(area.bottom, main.bottom);
        }
    }
    const int left = std::max(area.left, area.right - kFromRight);
    const int top = std::max(area.top, area.bottom - kFromBottom);
    return plat::Rect{left, top, left + kWindowWidth, top + kWindowHeight};
}

void CKtFloatWnd::KeepClearOf(const plat::Rect& bar)
{
    const plat::Rect r = windowRect();
    if (bar.isEmpty() || r.intersected(bar).isEmpty()) return;
    const plat::Rect area = plat::workArea();
    const int top = bar.top > r.top ? std::max(area.top, bar.top - kBottomGap - r.height())
                                    : std::min(area.bottom - r.height(), bar.bottom);
    moveWindow(r.left, top, r.width(), r.height(), true);
}

void CKtFloatWnd::KeepClearOfTabs()
{
    const plat::MdiFrame* program = GetMainFrameWindow();
    if (!program || !program->exists())
        return;
    std::vector<plat::Rect> strips;
    std::vector<const plat::Window*> open{program};
    while (!open.empty()) {
        const plat::Window* window = open.back();
        open.pop_back();
        for (const plat::Window* child : window->children()) {
            if (!child || !child->exists() || !child->isVisible())
                continue;
            if (dynamic_cast<const COstCoolTab*>(child))
                strips.push_back(child->windowRect());
            else
                open.push_back(child);
        }
    }
    const plat::Rect area = plat::workArea();
    // Each move goes up, so a strip is passed at most once.
    for (std::size_t pass = 0; pass <= strips.size(); ++pass) {
        const plat::Rect r = windowRect();
        const auto over = std::find_if(strips.begin(), strips.end(), [&](const plat::Rect& strip) {
            return !strip.isEmpty() && !r.intersected(strip).isEmpty();
        });
        if (over == strips.end())
            return;
        const int top = std::max(area.top, over->top - r.height());
        if (top >= r.top)
            return;
        moveWindow(r.left, top, r.width(), r.height(), true);
    }
}

void CKtFloatWnd::FollowMainWindow()
{
    const plat::MdiFrame* program = GetMainFrameWindow();
    if (!exists() || !program || !program->exists() || program->isIconic()) return;
    const plat::Rect main = program->windowRect();
    const plat::Rect before = m_rcMainAtPlace;
    m_rcMainAtPlace = main;
    if (before.isEmpty()) return;
    const int dx = main.right - before.right;
    const int dy = main.bottom - before.bottom;
    if (dx == 0 && dy == 0) return;
    const plat::Rect r = windowRect();
    const plat::Rect moved{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    moveWindow(plat::centredWithin(moved, r.width(), r.height(), plat::workArea()), true);
    KeepClearOfTabs();
}

bool CKtFloatWnd::OnInitDialog()
{
    // It comes on its own while the user works: never the active window, not even for the
    // dialog's first focus, so keys stay where they go.
    modifyExStyle(0, plat::WS_EX_NOACTIVATE);
    moveWindow(CommentaryPlace(), true);
    if (const plat::MdiFrame* program = GetMainFrameWindow(); program && program->exists())
        m_rcMainAtPlace = program->windowRect();
    auto list = std::make_unique<CRealTimeInfoListBox>();
    const std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::LBS_OWNERDRAWVARIABLE |
                                kLbsDisableNoScroll;
    if (!list->create(style, ListRect(), *this, kListId, plat::WS_EX_TRANSPARENT)) return true;
    list->setSelfErase(true);
    list->routeMouse(true);
    m_pList = std::move(list);
    setTimer(kHoverTimer, kHoverMs);
    setTimer(kTabsTimer, kTabsMs);
    return true;
}

void CKtFloatWnd::onDestroy()
{
    ClearList();
    killTimer(kHoverTimer);
    killTimer(kTabsTimer);
    m_pList.reset();
    COstBaseDialog::onDestroy();
}

void CKtFloatWnd::ClearList()
{
    if (m_pList) m_pList->ClearItems();
}

void CKtFloatWnd::onSize(std::uint32_t type, int cx, int cy)
{
    // The list keeps the caption band free, so the band's buttons stay reachable.
    if (!m_pList || !m_pList->exists()) return;
    m_pList->moveWindow(ListRect());
    if (!m_pList->isVisible()) m_pList->show(plat::SW_SHOW);
}

void CKtFloatWnd::onTimer(std::uint32_t id)
{
    if (id == kTabsTimer) {
        if (isVisible()) KeepClearOfTabs();
        return;
    }
    if (id != kHoverTimer) return;
    const plat::Point p = plat::getCursorPos();
    const plat::Rect r = windowRect();
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) killTimer(kHoverTimer);
}

void CKtFloatWnd::onPaint(plat::Dc& target)
{
    const plat::Rect client = clientRect();
    CCustomsMemDC mem(target, client);
    plat::Dc& dc = mem.dc();
    dc.fillSolidRect(client, CRealTimeInfoListBox::kFill);
    dc.setBkMode(plat::TRANSPARENT);
    plat::TextColorSelect colour(dc, 0xFFFFFF);
    static const char* const kGlyphs[] = {"×", "设", "页"};
    for (int i = 0; i < 3; ++i) {
        plat::Rect r{client.right - kCaptionButtons[i].fromRight, client.top, client.right - kCaptionButtons[i].toRight,
                     client.top + kCaptionBand};
        dc.drawText(kGlyphs[i], r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    plat::Rect title{client.left + 4, client.top, client.right - 92, client.top + kCaptionBand};
    dc.drawText(m_strTitle, title, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_END_ELLIPSIS);
}

int CKtFloatWnd::HitCaptionButton(plat::Point screenPt) const
{
    const plat::Point p = screenToClient(screenPt);
    const plat::Rect client = clientRect();
    if (p.y < client.top || p.y >= client.top + kCaptionBand) return -1;
    for (const CaptionButton& b : kCaptionButtons)
        if (p.x >= client.right - b.fromRight && p.x < client.right - b.toRight) return b.result;
    return -1;
}

plat::Rect CKtFloatWnd::CaptionButtonOnScreen(int result) const
{
    const plat::Rect client = clientRect();
    for (const CaptionButton& b : kCaptionButtons)
        if (b.result == result) {
            const plat::Point topLeft = clientToScreen(plat::Point{client.right - b.fromRight, client.top});
            return plat::Rect{topLeft.x, topLeft.y, topLeft.x + b.fromRight - b.toRight, topLeft.y + kCaptionBand};
        }
    return {};
}

void CKtFloatWnd::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const int button = HitCaptionButton(clientToScreen(p));
    PageFrame* frame = CurrentPageFrame();
    if (button >= 0) plat::setCursor(HandCursor());
    if (button == 2) {
        g_closedByUser = true;
        post(plat::WM_CLOSE);
        return;
    }
    if (button == 1) {
        OpenSystemSettingsSheet(frame ? frame->AsWindow() : nullptr, kSettingsPage);
        return;
    }
    if (button == 0 && frame) {
        frame->AsWindow()->send(plat::WM_COMMAND, kCmdCommentaryPage, 0);
        return;
    }
    // The band at the top moves the window.
    if (p.y < kDragBand) dragMove(clientToScreen(p));
}

void CKtFloatWnd::onMouseMove(std::uint32_t flags, plat::Point p)
{
    m_bHand = HitCaptionButton(clientToScreen(p)) >= 0;
    if (m_bHand) plat::setCursor(HandCursor());
}

bool CKtFloatWnd::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (!m_bHand || window != id()) return false;
    plat::setCursor(HandCursor());
    return true;
}

bool CKtFloatWnd::IsCategoryShown(int category, bool force)
{
    const std::string profile = CPublicData::MainProfilePath();
    if (plat::profile::readInt(kUserDataSection, kOpenKey, 1, profile) == 0 && !force) return false;
    const std::string hidden = plat::profile::readString(kUserDataSection, kHiddenKey, "", profile);
    std::size_t from = 0;
    while (from <= hidden.size()) {
        const std::size_t to = std::min(hidden.find(';', from), hidden.size());
        const std::string part(plat::trimBlanks(std::string_view(hidden).substr(from, to - from)));
        if (!part.empty() && std::atol(part.c_str()) == category) return false;
        from = to + 1;
    }
    return true;
}

int CKtFloatWnd::PacketsOffered() { return g_packetsOffered; }

int CKtFloatWnd::AddPacket(const std::uint8_t* packet, std::size_t length)
{
    if (!packet || length < kCmRecordsAt) return packet && length >= 2 && U16(packet) != kPacketType ? 1 : 0;
    if (U16(packet) != kPacketType) return 1;
    ++g_packetsOffered;
    const int category = U16(packet + kCmCategoryAt);
    const int count = std::int16_t(U16(packet + kCmCountAt));
    if (count <= 0 || !IsCategoryShown(category, false)) return 0;
    std::size_t at = kCmRecordsAt;
    for (int i = 0; i < count; ++i) {
        RealTimeInfoRecord record;
        int size = 0;
        if (!RealTimeInfoRecord::Read(packet + at, length - at, record, &size)) break;
        AddRecord(record);
        at += std::size_t(size);
    }
    ShowNewestLines();
    m_nCategory = category;
    std::string name;
    GetCommentaryProvider(name, category, nullptr, nullptr);
    m_strTitle = name.empty() ? kDefaultTitle : name;
    setText(m_strTitle);
    invalidate(false);
    return 1;
}

void CKtFloatWnd::ShowNewestLines()
{
    // The newest lines come last: the list scrolls so that the last one shows whole, with as
    // many before it as fit.
    if (!m_pList) return;
    const int count = m_pList->getCount();
    const int room = m_pList->clientRect().height();
    int top = count - 1, used = 0;
    while (top >= 0 && used + m_pList->getItemHeight(top) <= room) used += m_pList->getItemHeight(top--);
    const int first = std::min(count - 1, top + 1);
    if (first > m_pList->getTopIndex()) m_pList->setTopIndex(first);
}

int CKtFloatWnd::AddRecord(const RealTimeInfoRecord& record)
{
    if (!m_pList) return -1;
    auto item = std::make_unique<RealTimeInfoItem>();
    int height = 0;
    m_pList->FormatRecord(record, &item->header, &item->body, &height);
    item->date = record.date;
    item->time = record.time;
    item->more = record.more;
    const int index = m_pList->addString(item->body);
    if (index < 0) return -1;
    m_pList->setItemData(index, reinterpret_cast<std::uintptr_t>(item.release()));
    m_pList->setItemHeight(index, height);
    return index;
}

void CKtFloatWnd::OpenItemDetails(const RealTimeInfoItem& item)
{
    // The favourites index is the local store's file of the category's provider.
    std::string name;
    GetCommentaryProvider(name, m_nCategory, nullptr, nullptr);
    const std::string file = (name.empty() ? std::string("none") : name) + ".fav";
    if (!plat::isSafeFileName(file)) return;
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(GetInfoDataSubDir(kCommentaryFolder) + file);
    if (records.empty()) return;
    InfoOpenRequest request;
    request.owner = id();
    for (const InfoIndexRecord& r : records)
        if (r.item.date() == item.date && r.item.secondKey() == item.time) {
            request.record = &r;
            break;
        }
    request.title = m_strTitle;
    request.time = m_strTitle;
    request.records = &records;
    request.count = int(records.size());
    OpenInfoInTreePage(request);
}

CKtFloatWnd* GetCommentaryWindow()
{
    auto* window = static_cast<CKtFloatWnd*>(g_pCommentaryWindow);
    return window && window->exists() ? window : nullptr;
}

CKtFloatWnd* EnsureCommentaryWindow(plat::Window& parent, bool* made)
{
    if (made) *made = false;
    if (CKtFloatWnd* window = GetCommentaryWindow()) return window;
    std::unique_ptr<CKtFloatWnd> window = g_commentaryMaker ? g_commentaryMaker() : std::make_unique<CKtFloatWnd>();
    // A window that can't be made is deleted; the next packet tries again.
    if (!window || !window->Create(parent)) return nullptr;
    // From here the window owns itself through the variable: its destruction clears and frees it.
    g_pCommentaryWindow = window.get();
    window->SetOwnerSlot(&g_pCommentaryWindow);
    if (made) *made = true;
    return static_cast<CKtFloatWnd*>(window.release());
}

bool CommentaryClosedByUser() { return g_closedByUser; }
void SetCommentaryClosedByUser(bool closed) { g_closedByUser = closed; }
void CountCommentaryPush() { ++g_packetsOffered; }

void SetCommentaryWindowMakerForTests(std::function<std::unique_ptr<CKtFloatWnd>()> maker)
{
    g_commentaryMaker = std::move(maker);
}
