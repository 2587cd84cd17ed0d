#include "dialogs/DialogFloat.h"

#include "controls/ControlHost.h"
#include "common/UiHelpers.h"
#include "common/settings/PublicData.h"
#include "common/ValueFormat.h"
#include "controls/CustomsMemDC.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/DlgMini.h"
#include "dialogs/FloatItems.h"
#include "platform/base/NumberText.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"

#include <memory>
#include <utility>

namespace {

constexpr plat::DluRect kFloatRect{0, 0, 128, 71};
constexpr int kCloseSize = 16;
constexpr int kCascadeStep = 5;
constexpr int kPlaceLeft = 8;
constexpr int kPlaceTop = 38;
constexpr int kGridColumnGap = 20;
constexpr int kGridRowGap = 10;
constexpr int kGridSlack = 28;
constexpr const char* kFloatFontFace = "微软雅黑";

plat::DialogTemplate FloatTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDialogFloat::kDialogId;
    tpl.rect = kFloatRect;
    tpl.style = plat::WS_POPUP;
    tpl.exStyle = plat::WS_EX_TOPMOST | plat::WS_EX_TOOLWINDOW;
    return tpl;
}

plat::Rect MainWindowRect()
{
    plat::MdiFrame* main = HostMainFrame();
    return main && main->exists() ? main->windowRect() : plat::Rect{};
}

void TextLine(plat::Dc& dc, const plat::Font* font, plat::Color colour, const std::string& text, plat::Rect r,
              unsigned format)
{
    plat::FontSelect select(dc, font);
    plat::TextColorSelect c(dc, colour);
    dc.drawText(text, r, format | plat::DT_SINGLELINE | plat::DT_TOP);
}

} // namespace

CDialogFloat::CDialogFloat(plat::Window* parent) : COstBaseDialog(FloatTemplate(), parent) {}

CDialogFloat::~CDialogFloat() { destroy(); }

bool CDialogFloat::CreateFloat() { return exists() || Create(nullptr); }

bool CDialogFloat::OnInitDialog()
{
    modifyExStyle(0, plat::WS_EX_TOPMOST | plat::WS_EX_TOOLWINDOW);
    static constexpr int kSizes[3] = {16, 24, 12};
    for (int i = 0; i < 3; ++i) m_fonts[i] = CreateFontObject(kFloatFontFace, kSizes[i], 0);
    return true;
}

void CDialogFloat::OnCancel()
{
    if (exists()) destroy();
}

void CDialogFloat::MoveClientTo(int x, int y)
{
    if (!exists()) return;
    const plat::Rect window = windowRect();
    const plat::Rect client = clientToScreen(clientRect());
    // The frame around the client area stays as it is.
    moveWindow(x - (client.left - window.left), y - (client.top - window.top), window.width(), window.height());
}

void CDialogFloat::PlaceCascaded(int position, const plat::Rect& viewClient)
{
    const plat::Rect main = MainWindowRect();
    MoveClientTo(viewClient.right + main.left + kCascadeStep * position + kPlaceLeft,
                 main.top + kCascadeStep * position + kPlaceTop);
}

bool CDialogFloat::PlaceTiled(int position, const plat::Rect& viewClient)
{
    const plat::Rect main = MainWindowRect();
    const plat::Rect client = clientRect();
    const int w = client.width();
    const int h = client.height();
    const int R = viewClient.right;
    if (main.right < R + main.left + w + kPlaceLeft) return true;  // no room beside the view: it stays
    const int perRow = (main.right - R + kGridSlack) / (w + kGridColumnGap);
    if (perRow <= 0) return false;
    const int row = position / perRow;
    const int column = position % perRow;
    MoveClientTo(R + main.left + (w + kGridColumnGap) * column + kPlaceLeft, main.top + row * (h + kGridRowGap) + kPlaceTop);
    return true;
}

CDialogFloat::Layout CDialogFloat::LayoutFor(const plat::Rect& client)
{
    const int H = client.height();
    const int W = client.width();
    const int a = (4 * H - 80) / 15, s = (2 * H - 40) / 5, c = (H - 20) / 6;
    Layout l;
    int y = client.top + 10;
    l.name = plat::Rect{client.left, y, client.right, client.bottom};
    y += a;
    l.price = plat::Rect{client.left + W / 2 - 65, y, client.left + W / 2 + 65, y + 26};
    y += s;
    l.high = plat::Rect{40, y, client.right, y + c};
    l.low = plat::Rect{client.right - 60, y, client.right, y + c};
    y += c;
    l.change = plat::Rect{40, y, client.right, client.bottom};
    l.percent = plat::Rect{client.right - 60, y, client.right, client.bottom};
    return l;
}

plat::Rect CDialogFloat::CloseRect() const
{
    const int W = clientRect().width();
    return plat::Rect{W - kCloseSize - 1, 1, W - 1, kCloseSize + 1};
}

void CDialogFloat::onPaint(plat::Dc& target)
{
    const plat::Rect client = clientRect();
    CCustomsMemDC mem(target, client);
    plat::Dc& dc = mem.dc();
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(client, 0xFFFFFF);
    DrawSkinImage(dc, client, kBackBitmap);
    DrawSkinImage(dc, CloseRect(), m_strCloseBitmap);
    // An index outside the list (the list emptied while the window stays) paints no item.
    const std::vector<UserItemData>& items = FloatItemList();
    if (m_nIndex < 0 || m_nIndex >= int(items.size())) return;
    const UserItemData& item = items[m_nIndex];
    const Layout layout = LayoutFor(client);
    const plat::Rect& name = layout.name;
    const plat::Rect& price = layout.price;
    const plat::Rect& high = layout.high;
    const plat::Rect& low = layout.low;
    const plat::Rect& change = layout.change;
    const plat::Rect& percent = layout.percent;
    const plat::Font* title = m_fonts[0].get();
    const plat::Font* big = m_fonts[1].get();
    const plat::Font* small = m_fonts[2].get();
    TextLine(dc, title, 0, item.name, name, plat::DT_CENTER);
    const bool empty = item.price == 0;
    if (!empty && item.backColour != FloatColour::Background) {
        plat::Rect back = price;
        back.top += 3;
        back.bottom += 3;
        dc.fillSolidRect(back, FloatColourValue(item.backColour));
    }
    const plat::Color priceColour = empty ? 0 : item.backColour != FloatColour::Background ? 0xFFFFFF
                                                                                        : FloatColourValue(item.priceColour);
    TextLine(dc, big, priceColour, empty ? "-" : FloatPriceText(item.price, item), price, plat::DT_CENTER);
    struct Row {
        const char* label;
        int labelLeft;
        plat::Rect value;
        std::string text;
        FloatColour colour;
    };
    const Row rows[] = {
        {"最高:", 10, high, empty ? "-" : FloatPriceText(item.high, item), item.highColour},
        {"最低:", low.left - 30, low, empty ? "-" : FloatPriceText(item.low, item), item.lowColour},
        {"涨跌:", 10, change, empty ? "-" : FloatChangeText(item), item.changeColour},
        {"涨幅:", low.left - 30, percent, empty ? "-" : FloatPercentText(item), item.changeColour},
    };
    for (const Row& row : rows) {
        plat::Rect label = row.value;
        label.left = row.labelLeft;
        TextLine(dc, small, 0, row.label, label, plat::DT_LEFT);
        TextLine(dc, small, empty ? 0 : FloatColourValue(row.colour), row.text, row.value, plat::DT_LEFT);
    }
}

void CDialogFloat::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::Rect close = CloseRect();
    if (p.x >= close.left && p.x < close.right && p.y >= close.top && p.y < close.bottom) {
        show(plat::SW_HIDE);
        m_bOpen = false;
        return;
    }
    dragMove(clientToScreen(p));
}

void CDialogFloat::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const plat::Rect close = CloseRect();
    const bool over = p.x >= close.left && p.x < close.right && p.y >= close.top && p.y < close.bottom;
    const std::string picture = over ? kCloseHotBitmap : kCloseBitmap;
    if (picture == m_strCloseBitmap) return;
    m_strCloseBitmap = picture;
    invalidate(false);
}

bool CDialogFloat::preTranslateMessage(plat::Msg& msg)
{
    // Enter and Esc do not close the window; only its close box hides it.
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_SYSKEYDOWN) return true;
    // A window its close box hid stays hidden when something asks it to paint.
    if (msg.message == plat::WM_PAINT && m_bCreated && !m_bOpen && msg.window == id()) {
        show(plat::SW_HIDE);
        return true;
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

void ShowKeptFloatingWindows()
{
    for (UserItemData& item : FloatItemList()) {
        CDialogFloat* window = item.floatWnd.get();
        if (window && window->exists() && window->m_bCreated && window->m_bOpen) window->show(plat::SW_SHOWNOACTIVATE);
    }
    CDlgMini* mini = CDlgMini::GetInstance();
    if (mini && mini->exists() && mini->m_bStayShown) mini->show(plat::SW_SHOW);
}

// --- the floating quote items ---
UserItemData::UserItemData() = default;
UserItemData::~UserItemData() = default;
UserItemData::UserItemData(UserItemData&&) noexcept = default;
UserItemData& UserItemData::operator=(UserItemData&&) noexcept = default;

plat::Color FloatColourValue(FloatColour colour)
{
    const char* name = nullptr;
    plat::Color fallback = 0;
    switch (colour) {
    case FloatColour::Background: name = "背景"; fallback = 0x000000; break;
    case FloatColour::Rise: name = "上涨"; fallback = 0x3C3CFF; break;
    case FloatColour::Fall: name = "下跌"; fallback = 0x00E600; break;
    case FloatColour::Flat: name = "平盘"; fallback = 0xFFFFFF; break;
    case FloatColour::White: return 0xFFFFFF;
    case FloatColour::Frame: name = "图形边框线"; fallback = 0x000080; break;
    case FloatColour::Highlight: name = "多窗高亮"; fallback = 0x444444; break;
    }
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data && name ? data->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

FloatColour FloatColourOf(std::int32_t value, std::int32_t reference)
{
    if (value > reference) return FloatColour::Rise;
    if (value < reference) return FloatColour::Fall;
    return FloatColour::Flat;
}

std::vector<UserItemData>& FloatItemList()
{
    static std::vector<UserItemData> items;
    return items;
}

std::vector<UserItemObj>& FloatSlotList()
{
    static std::vector<UserItemObj> cards;
    return cards;
}

std::string FloatPriceText(std::int32_t value, const UserItemData& item)
{
    std::string text;
    FormatDoubleValue(double(value), 0, item.priceUnit, item.decimals, text, 0);
    return text.empty() ? text : text.substr(1);
}

std::string FloatChangeText(const UserItemData& item)
{
    if (item.change == 0) return "-";
    std::string text;
    FormatDoubleValue(double(item.change), 0, item.priceUnit, item.decimals, text, 0);
    return item.change > 0 && !text.empty() ? text.substr(1) : text;
}

std::string FloatPercentText(const UserItemData& item)
{
    if (item.changePercent == 0.0) return "-";
    char text[64];
    plat::formatC(text, sizeof text, "%.2f", item.changePercent);
    return std::string(text) + "%";
}

namespace {

FloatItemsRebuilder& floatItemsRebuilder()
{
    static FloatItemsRebuilder rebuilder;
    return rebuilder;
}

} // namespace

void SetFloatItemsRebuilder(FloatItemsRebuilder rebuilder) { floatItemsRebuilder() = std::move(rebuilder); }

void RebuildFloatItemsOf(plat::Window* page)
{
    if (floatItemsRebuilder()) floatItemsRebuilder()(page);
}
