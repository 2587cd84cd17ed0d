// The floating quote view's cards: their layout, painting, the scroll arrows, the add card and
// the mouse, wheel and keys.
#include "view/ViewUserDefIndex.h"

#include "common/UiHelpers.h"
#include "common/settings/PublicData.h"
#include "controls/CustomsMemDC.h"
#include "controls/KtDataTip.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/blocks/NALBlockWIZDlg.h"
#include "view/PageFrame.h"
#include "view/FloatQuoteSkins.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {

constexpr int kCardTopSpace = 39;
constexpr int kCardPitch = 118;
constexpr int kCardGap = 3;
constexpr int kCardLeft = 5;
constexpr int kCardMargins = 10;
constexpr int kLabelLeft = 10;
constexpr int kValueLeft = 40;
constexpr int kRightValueWidth = 62;
constexpr int kRightLabelShift = 30;
constexpr int kNameHalfWidth = 70;
constexpr int kNameHeight = 26;
constexpr int kPriceShift = 3;
// The arrows' painted places and hit areas.
constexpr int kArrowTop = 3;
constexpr int kArrowBottom = 18;
constexpr int kUpArrowClickRight = 21;
constexpr int kUpArrowHoverRight = 35;
constexpr int kFaceCards = 3;
constexpr int kFaceDarkAdd = 5;
constexpr const char* kUpArrow = "向上_前.BMP";
constexpr const char* kUpArrowHot = "向上_后.bmp";
constexpr const char* kDownArrow = "向下_前.bmp";
constexpr const char* kDownArrowHot = "向下_后.bmp";
constexpr const char* kAddDark = "悬浮窗加（黑）.bmp";
constexpr const char* kAddLight = "悬浮窗加（白）.bmp";
constexpr const char* kDarkTemplate = "黑色经典";
constexpr const char* kFontFace = "微软雅黑";
constexpr int kFontSizes[3] = {16, 24, 12};
constexpr std::uint32_t kVkF7 = 0x76;
constexpr std::uint32_t kVkF8 = 0x77;

bool Inside(const plat::Rect& r, plat::Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void DrawLine(plat::Dc& dc, const plat::Font* font, plat::Color colour, const std::string& text, plat::Rect rect,
              unsigned format)
{
    plat::FontSelect select(dc, font);
    plat::TextColorSelect colourSelect(dc, colour);
    dc.drawText(text, rect, format | plat::DT_SINGLELINE);
}

} // namespace

void CViewUserDefIndex::InitDrawResources()
{
    EnsureFloatQuoteSkins();
    m_nScrollOffset = 0;
    for (int i = 0; i < 3; ++i) m_fonts[i] = CreateFontObject(kFontFace, kFontSizes[i], 0);
    m_strUpArrow = kUpArrow;
    m_strDownArrow = kDownArrow;
}

void CViewUserDefIndex::LayoutSlots()
{
    std::vector<UserItemObj>& cards = FloatSlotList();
    cards.clear();
    const plat::Rect client = clientRect();
    const int W = client.width();
    const int H = client.height();
    const int rows = (H - kCardTopSpace) / kCardPitch;
    const int w = W - kCardMargins;
    const int h = rows > 0 ? (H - kCardGap * rows - kCardTopSpace) / rows : 0;
    const int count = int(FloatItemList().size());
    const int n = std::min(rows, count + 1);
    for (int i = 0; i < n; ++i) {
        UserItemObj obj;
        const int top = kCardGap * i + 21 + i * h;
        obj.card = plat::Rect{kCardLeft, top, w + kCardLeft, top + h};
        const int ch = obj.card.height();
        const int cw = obj.card.width();
        const int a = (4 * ch - 80) / 15;
        const int b = (2 * ch - 40) / 5;
        const int c = (ch - 20) / 6;
        const int half = cw / 2;
        int y = top + 10;
        obj.priceLine = plat::Rect{kCardLeft, y, obj.card.right, obj.card.bottom};
        y += a;
        obj.nameBox = plat::Rect{kCardLeft + half - kNameHalfWidth, y, kCardLeft + half + kNameHalfWidth, y + kNameHeight};
        y += b;
        obj.high = plat::Rect{kValueLeft, y, obj.card.right, y + c};
        obj.low = plat::Rect{obj.card.right - kRightValueWidth, y, obj.card.right, y + c};
        y += c;
        obj.change = plat::Rect{kValueLeft, y, obj.card.right, obj.card.bottom};
        obj.changePercent = plat::Rect{obj.card.right - kRightValueWidth, y, obj.card.right, obj.card.bottom};
        obj.frameColour = FloatColour::Frame;
        if (m_nSelectedSlot >= n && i == 0) {
            m_nSelectedSlot = 0;
            obj.frameColour = FloatColour::Highlight;
        }
        cards.push_back(obj);
    }
    invalidate(false);
}

std::string CViewUserDefIndex::AddCardBitmap()
{
    std::string colour, font, hotKey;
    // The colour template's name counts even when the style lacks a font template.
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    return colour == kDarkTemplate ? kAddDark : kAddLight;
}

void CViewUserDefIndex::onDraw(plat::Dc& target)
{
    const plat::Rect client = clientRect();
    CCustomsMemDC mem(target, client);
    plat::Dc& dc = mem.dc();
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(client, FloatColourValue(FloatColour::Background));
    const std::vector<UserItemObj>& cards = FloatSlotList();
    const int count = int(FloatItemList().size());
    for (int i = 0; i < int(cards.size()); ++i) {
        const plat::Color frame = FloatColourValue(cards[i].frameColour);
        dc.draw3dRect(cards[i].card, frame, frame);
        if (count == 0) continue;
        if (i + m_nScrollOffset == count) {
            const plat::Rect r{6, cards[i].card.top + 1, cards[i].card.right - 1, cards[i].card.bottom - 1};
            DrawSkinBitmap(dc, r, AddCardBitmap());
            break;
        }
        DrawItem(dc, cards[i].card, i);
    }
    const int W = client.width();
    const int H = client.height();
    DrawSkinBitmap(dc, plat::Rect{kCardLeft, kArrowTop, W - kCardLeft, kArrowBottom}, m_strUpArrow);
    DrawSkinBitmap(dc, plat::Rect{kCardLeft, H - kArrowBottom, W - kCardLeft, H - kArrowTop}, m_strDownArrow);
}

void CViewUserDefIndex::DrawItem(plat::Dc& dc, const plat::Rect& rect, int slot)
{
    std::vector<UserItemData>& items = FloatItemList();
    const std::vector<UserItemObj>& cards = FloatSlotList();
    if (slot < 0 || slot >= int(cards.size())) return;
    int k = slot + m_nScrollOffset;
    if (k >= int(items.size())) {
        m_nScrollOffset = 0;
        k = slot;
    }
    if (k >= int(items.size())) return;
    std::string arrow;
    UpdateItemColours(slot, &arrow);
    const UserItemData& item = items[k];
    if (item.price == 0) {
        DrawEmptyItem(dc, rect, slot);
        return;
    }
    const UserItemObj& obj = cards[slot];
    CPublicData* data = GetPublicData();
    const ColorProperty* labelEntry = data ? data->FindColorEntry("报表固定文本") : nullptr;
    const plat::Color label = labelEntry ? labelEntry->crColor : 0xE5E5E5;
    // The price line reaches the card's bottom: its background goes first, so the name inside
    // it stays readable.
    plat::Rect back = obj.priceLine;
    back.top += kPriceShift;
    back.bottom += kPriceShift;
    dc.fillSolidRect(back, FloatColourValue(item.backColour));
    DrawLine(dc, m_fonts[0].get(), label, item.name, obj.nameBox, plat::DT_CENTER);
    const bool flashing = item.backColour != FloatColour::Background;
    const plat::Color priceColour = flashing ? FloatColourValue(FloatColour::White) : FloatColourValue(item.priceColour);
    DrawLine(dc, m_fonts[1].get(), priceColour, FloatPriceText(item.price, item) + arrow, obj.priceLine, plat::DT_CENTER);
    const plat::Font* small = m_fonts[2].get();
    auto labelAt = [&](const char* text, plat::Rect r, int left, bool fromLeft) {
        if (fromLeft) r.left = left;
        else r.left -= kRightLabelShift;
        DrawLine(dc, small, label, text, r, plat::DT_LEFT);
    };
    labelAt("最高:", obj.high, kLabelLeft, true);
    DrawLine(dc, small, FloatColourValue(item.highColour), FloatPriceText(item.high, item), obj.high, plat::DT_LEFT);
    labelAt("最低:", obj.low, 0, false);
    DrawLine(dc, small, FloatColourValue(item.lowColour), FloatPriceText(item.low, item), obj.low, plat::DT_LEFT);
    labelAt("涨跌:", obj.change, kLabelLeft, true);
    DrawLine(dc, small, FloatColourValue(item.changeColour), FloatChangeText(item), obj.change, plat::DT_LEFT);
    labelAt("涨幅:", obj.changePercent, 0, false);
    DrawLine(dc, small, FloatColourValue(item.changeColour), FloatPercentText(item), obj.changePercent, plat::DT_LEFT);
}

void CViewUserDefIndex::DrawEmptyItem(plat::Dc& dc, const plat::Rect& rect, int slot)
{
    const std::vector<UserItemObj>& cards = FloatSlotList();
    const std::vector<UserItemData>& items = FloatItemList();
    if (slot < 0 || slot >= int(cards.size())) return;
    const UserItemObj& obj = cards[slot];
    const int k = slot + m_nScrollOffset;
    CPublicData* data = GetPublicData();
    const ColorProperty* labelEntry = data ? data->FindColorEntry("报表固定文本") : nullptr;
    const plat::Color label = labelEntry ? labelEntry->crColor : 0xE5E5E5;
    const plat::Color flat = FloatColourValue(FloatColour::Flat);
    if (k >= 0 && k < int(items.size()))
        DrawLine(dc, m_fonts[0].get(), label, items[k].name, obj.nameBox, plat::DT_CENTER);
    DrawLine(dc, m_fonts[1].get(), flat, "-", obj.priceLine, plat::DT_CENTER);
    const plat::Font* small = m_fonts[2].get();
    struct Row {
        const char* text;
        plat::Rect value;
        bool fromLeft;
    };
    const Row rows[] = {{"最高:", obj.high, true}, {"最低:", obj.low, false}, {"涨跌:", obj.change, true},
                        {"涨幅:", obj.changePercent, false}};
    for (const Row& row : rows) {
        plat::Rect r = row.value;
        if (row.fromLeft) r.left = kLabelLeft;
        else r.left -= kRightLabelShift;
        DrawLine(dc, small, label, row.text, r, plat::DT_LEFT);
        DrawLine(dc, small, flat, "-", row.value, plat::DT_LEFT);
    }
}

bool CViewUserDefIndex::DrawSkinBitmap(plat::Dc& dc, const plat::Rect& rect, const std::string& file)
{
    const int face = file == kAddDark ? kFaceDarkAdd : kFaceCards;
    return ::DrawSkinBitmap(dc, rect.left, rect.top, rect.width(), rect.height(), file, face);
}

void CViewUserDefIndex::UpdateItemColours(int slot, std::string* arrow)
{
    std::vector<UserItemData>& items = FloatItemList();
    const int k = slot + m_nScrollOffset;
    if (k < 0 || k >= int(items.size())) return;
    UserItemData& item = items[k];
    item.changeColour = FloatColourOf(item.price, item.reference);
    if (arrow) *arrow = item.price > item.reference ? "↑" : item.price < item.reference ? "↓" : "";
    item.highColour = FloatColourOf(item.high, item.reference);
    item.lowColour = FloatColourOf(item.low, item.reference);
}

void CViewUserDefIndex::ShowHelpTip(int x, int y) { ShowPageHelpTip(x, y, kHelpId); }

int CViewUserDefIndex::SlotAt(plat::Point p) const
{
    const std::vector<UserItemObj>& cards = FloatSlotList();
    for (int i = 0; i < int(cards.size()); ++i)
        if (Inside(cards[i].card, p)) return i;
    return -1;
}

void CViewUserDefIndex::HighlightSlot(int slot)
{
    std::vector<UserItemObj>& cards = FloatSlotList();
    for (int i = 0; i < int(cards.size()); ++i)
        cards[i].frameColour = i == slot ? FloatColour::Highlight : FloatColour::Frame;
}

void CViewUserDefIndex::ScrollBy(int steps)
{
    const int count = int(FloatItemList().size());
    const int most = std::max(0, count - int(FloatSlotList().size()) + 1);
    m_nScrollOffset = std::clamp(m_nScrollOffset + steps, 0, most);
}

int CViewUserDefIndex::RunBlockWizard()
{
    NALBlockWIZDlg wizard(this);
    wizard.m_strGroupName = kBlockName;
    wizard.m_strBlockName = kBlockName;
    return wizard.DoModal();
}

void CViewUserDefIndex::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    Modes().SetIndex(kViewIndexOnClick);
    const plat::Rect client = clientRect();
    const int W = client.width();
    const int H = client.height();
    const plat::Point p{x, y};
    if (Inside(plat::Rect{kCardLeft, kArrowTop, W - kUpArrowClickRight, kArrowBottom}, p)) ScrollBy(-1);
    if (Inside(plat::Rect{kCardLeft, H - kArrowBottom, W - kCardLeft, H - kArrowTop}, p)) ScrollBy(1);
    invalidate(false);
    PageFrame* frame = GetPageFrame();
    if (frame) frame->ActivatePage(this, 0);
    const int slot = SlotAt(p);
    if (slot < 0) return;
    HighlightSlot(slot);
    if (slot + m_nScrollOffset == int(FloatItemList().size())) {
        if (RunBlockWizard() == plat::IDOK) ReloadItems();
        invalidate(false);
        if (GetPageFrame()) GetPageFrame()->ActivatePage(this, 0);
    }
    m_nSelectedSlot = slot;
}

void CViewUserDefIndex::OnLButtonUp(std::uint32_t flags, int x, int y)
{
    CPublicData* data = GetPublicData();
    if (data && data->HasOptions(kPageHelpModeOption, 0)) {
        const plat::Point screen = clientToScreen(plat::Point{x, y});
        ShowHelpTip(screen.x, screen.y);
    }
}

void CViewUserDefIndex::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    const int slot = SlotAt(plat::Point{x, y});
    if (slot < 0) return;
    const int k = slot + m_nScrollOffset;
    if (k < int(FloatItemList().size())) ShowFloatWindow(k, false);
}

void CViewUserDefIndex::onSize(std::uint32_t type, int cx, int cy) { LayoutSlots(); }

void CViewUserDefIndex::OnMouseMoveCards(std::uint32_t flags, int x, int y)
{
    const plat::Rect client = clientRect();
    const int W = client.width();
    const int H = client.height();
    const plat::Point p{x, y};
    if (Inside(plat::Rect{kCardLeft, kArrowTop, W - kUpArrowHoverRight, kArrowBottom}, p)) {
        m_strUpArrow = kUpArrowHot;
    } else if (Inside(plat::Rect{kCardLeft, H - kArrowBottom, W - kCardLeft, H - kArrowTop}, p)) {
        m_strDownArrow = kDownArrowHot;
    } else {
        m_strDownArrow = kDownArrow;
        m_strUpArrow = kUpArrow;
    }
    const int slot = SlotAt(p);
    m_bHandCursor = false;
    if (slot >= 0) {
        HighlightSlot(slot);
        if (slot + m_nScrollOffset == int(FloatItemList().size())) {
            m_bHandCursor = true;
            plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
        }
    }
    invalidate(false);
}

bool CViewUserDefIndex::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (!m_bHandCursor) return CViewCutPage::onSetCursor(window, hitTest, mouseMsg);
    plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
    return true;
}

bool CViewUserDefIndex::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    const int steps = delta / plat::WHEEL_DELTA;
    // A step up shows earlier items.
    ScrollBy(-steps);
    invalidate(false);
    return true;
}

bool CViewUserDefIndex::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN) {
        if (msg.wParam == kVkF7 || msg.wParam == kVkF8) return true;
        if (msg.wParam == plat::VK_F1 && (plat::getKeyState(plat::VK_SHIFT) & 0x8000)) {
            ShowHelpTip(msg.pt.x, msg.pt.y);
            return true;
        }
    }
    return CViewCutPage::preTranslateMessage(msg);
}

plat::LParam CViewUserDefIndex::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoModuleOperateMessage()) return w == 6 ? 0 : -1;
    return CViewCutPage::onMessage(msg, w, l);
}
