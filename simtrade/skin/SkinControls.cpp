#include "simtrade/skin/SkinControls.h"

#include "platform/paint/Dc.h"
#include "simtrade/skin/RenderManager.h"

namespace {

CImageEx* SkinImage(const std::string& path) { return path.empty() ? nullptr : CRenderManager::GetInstance()->GetImage(path); }

// The colour of an image's top-left pixel: the frame colour of the frame pictures.
plat::Color EdgeColor(const std::string& path, plat::Color fallback)
{
    const CImageEx* image = SkinImage(path);
    return image && !image->IsNull() ? image->Image().pixel(0, 0) : fallback;
}

constexpr unsigned kCentred = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
constexpr unsigned kLeft = plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE;

} // namespace

// --- CSkinButton ---

CSkinButton::~CSkinButton()
{
    setPainter(nullptr);
    destroy();
}

bool CSkinButton::Create(const std::string& text, std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                         std::uint32_t id)
{
    const std::uint32_t kind = m_type == kRadio ? plat::BS_AUTORADIOBUTTON : plat::BS_PUSHBUTTON;
    if (!create(text, (style & ~0xFu) | kind, rect, parent, id)) return false;
    setPainter(this);
    return true;
}

void CSkinButton::SetBackImage(const std::string& normal, const std::string& hot, const std::string& pressed,
                               const std::string& focus, const plat::Rect* part)
{
    m_back = {normal, hot, pressed, focus};
    m_hasPart = part != nullptr;
    if (part) m_part = *part;
    if (exists()) invalidate(false);
}

void CSkinButton::SetButtonType(int type)
{
    if (type != kPush && type != kRadio) type = kPush;
    if (type == m_type) return;
    m_type = type;
    if (!exists() || !parent()) return;
    // The widget's kind is fixed at creation: make it again with the same place, text and font.
    plat::Window& owner = *parent();
    const std::string caption = text();
    const plat::Rect rect = rectInParent();
    const std::uint32_t id = controlId(), windowStyle = style();
    const plat::Font f = font();
    setPainter(nullptr);
    destroy();
    if (Create(caption, windowStyle, rect, owner, id)) setFont(f);
}

void CSkinButton::SetSize(int width, int height)
{
    const plat::Rect r = rectInParent();
    moveWindow(r.left, r.top, width, height);
}

void CSkinButton::SetCheckImage(const std::string& normal, const std::string& hot, const std::string& tickNormal,
                                const std::string& tickHot)
{
    m_check = {normal, hot, tickNormal, tickHot};
    if (exists()) invalidate(false);
}

void CSkinButton::SetTextColor(plat::Color color)
{
    m_textColor = color;
    if (exists()) invalidate(false);
}

std::string CSkinButton::ImageForState(std::uint32_t state) const
{
    const bool hot = (state & plat::ODS_HOTLIGHT) != 0 && !(state & plat::ODS_DISABLED);
    if (m_type == kRadio) return m_check[((state & plat::ODS_CHECKED) ? 2 : 0) + (hot ? 1 : 0)];
    if (state & plat::ODS_SELECTED) return m_back[2];
    if (hot) return m_back[1];
    if (state & plat::ODS_FOCUS) return m_back[3];
    return m_back[0];
}

plat::Color CSkinButton::TextColorForState(std::uint32_t state) const
{
    return (state & plat::ODS_DISABLED) ? plat::rgb(128, 128, 128) : m_textColor;
}

void CSkinButton::paint(plat::Control&, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state)
{
    CImageEx* image = SkinImage(ImageForState(state));
    plat::Rect textRect = rect;
    if (m_type == kRadio) {
        if (image) {
            const int y = rect.top + (rect.height() - image->GetHeight()) / 2;
            image->DrawImage(dc, rect.left, y);
            textRect.left += image->GetWidth() + 4;
        }
        // A disabled radio (a closing or cancelling ticket's side) reads as fixed.
        CRenderManager::DrawText(dc, text(), textRect, font(), TextColorForState(state), kLeft);
        return;
    }
    if (image) image->DrawExtrude(dc, m_hasPart ? m_part : rect);
    CRenderManager::DrawText(dc, text(), textRect, font(), TextColorForState(state), kCentred);
}

// --- CSkinTabCtrl ---

CSkinTabCtrl::~CSkinTabCtrl()
{
    setPainter(nullptr);
    destroy();
}

bool CSkinTabCtrl::Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t id)
{
    if (!create(plat::WS_CHILD | plat::WS_VISIBLE, rect, parent, id)) return false;
    setPainter(this);
    return true;
}

void CSkinTabCtrl::SetItemSize(int width, int height)
{
    m_itemSize = plat::Size{width, height};
    setItemSize(width, height);
}

void CSkinTabCtrl::SetItemBackImage(const std::string& hot, const std::string& selected)
{
    m_hot = hot;
    m_selected = selected;
    if (exists()) invalidate(false);
}

void CSkinTabCtrl::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const int hot = hitTest(p);
    if (hot != m_hotItem) {
        m_hotItem = hot;
        invalidate(false);
    }
    plat::TabCtrl::onMouseMove(flags, p);
}

void CSkinTabCtrl::onMouseLeave()
{
    if (m_hotItem != -1) invalidate(false);
    m_hotItem = -1;
    plat::TabCtrl::onMouseLeave();
}

void CSkinTabCtrl::paint(plat::Control&, plat::Dc& dc, const plat::Rect& rect, std::uint32_t)
{
    dc.fillSolidRect(rect, plat::rgb(32, 32, 32));
    const int selected = getCurSel();
    for (int i = 0; i < getItemCount(); ++i) {
        plat::Rect r;
        if (!getItemRect(i, &r)) continue;
        const bool hot = i == m_hotItem || (getItemState(i) & plat::TCIS_HIGHLIGHTED) != 0;
        if (CImageEx* image = SkinImage(i == selected ? m_selected : hot ? m_hot : ""))
            image->DrawExtrude(dc, r);
        CRenderManager::DrawText(dc, getItemText(i), r, font(), m_textColor, kCentred);
    }
}

// --- CSkinListCtrl ---

bool CSkinListCtrl::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id)
{
    if (!create(style, rect, parent, id, 0)) return false;
    setExtendedStyle(getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    setHeaderOverlay([this](plat::Dc& dc) { DrawHeader(dc); });
    return true;
}

void CSkinListCtrl::SetHeaderImages(const std::string& back, const std::string& pressed, const std::string& separator)
{
    m_headerBack = back;
    m_headerPressed = pressed;
    m_headerSeparator = separator;
    if (exists()) invalidateHeader();
}

void CSkinListCtrl::SetItemImages(const std::string& hover, const std::string& selected)
{
    m_hover = hover;
    m_selected = selected;
    if (exists()) invalidate(false);
}

void CSkinListCtrl::SetColors(plat::Color back, plat::Color text)
{
    setBkColor(back);
    setTextColor(text);
}

void CSkinListCtrl::SetScrollColors(plat::Color back, plat::Color text)
{
    m_scrollBack = back;
    m_scrollText = text;
}

bool CSkinListCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
    if (msg != plat::WM_NOTIFY || !header || header->code != plat::NM_CUSTOMDRAW || m_selected.empty())
        return plat::ListView::onReflect(msg, w, l, result);
    auto& cd = *reinterpret_cast<plat::NmLvCustomDraw*>(l);
    const bool selected = (cd.itemState & plat::ODS_SELECTED) != 0;
    if (cd.drawStage == plat::CDDS_PREPAINT)
        *result = plat::CDRF_NOTIFYITEMDRAW;
    else if (cd.drawStage == (plat::CDDS_ITEMPREPAINT | plat::CDDS_SUBITEM))
        *result = selected ? plat::CDRF_NOTIFYPOSTPAINT : plat::CDRF_DODEFAULT;
    else if (cd.drawStage == (plat::CDDS_ITEMPOSTPAINT | plat::CDDS_SUBITEM) && selected && cd.dc) {
        CImageEx* image = SkinImage(m_selected);
        if (!image) return true;
        image->DrawExtrude(*cd.dc, cd.rc);
        const plat::Rect textRect{cd.rc.left + 6, cd.rc.top, cd.rc.right - 2, cd.rc.bottom};
        CRenderManager::DrawText(*cd.dc, getItemText(int(cd.itemSpec), cd.iSubItem), textRect, font(), textColor(), kLeft);
        *result = plat::CDRF_DODEFAULT;
    } else
        *result = plat::CDRF_DODEFAULT;
    return true;
}

void CSkinListCtrl::DrawHeader(plat::Dc& dc) const
{
    const plat::Rect all = headerClientRect();
    if (CImageEx* back = SkinImage(m_headerBack)) back->DrawExtrude(dc, all);
    CImageEx* separator = SkinImage(m_headerSeparator);
    for (int c = 0; c < columnCount(); ++c) {
        plat::Rect r;
        if (!getHeaderItemRect(c, &r)) continue;
        if (c == headerPressedItem())
            if (CImageEx* pressed = SkinImage(m_headerPressed)) pressed->DrawExtrude(dc, r);
        if (separator) separator->DrawExtrude(dc, plat::Rect{r.right - 1, r.top, r.right + 1, r.bottom});
        const plat::Rect textRect{r.left + 6, r.top, r.right - 2, r.bottom};
        CRenderManager::DrawText(dc, getColumnText(c), textRect, font(), m_headerText, kLeft);
    }
}

// --- CSkinComboBox, CSkinEdit ---

void CSkinComboBox::SetFrameImages(const std::string& normal, const std::string& hot)
{
    m_frameNormal = normal;
    m_frameHot = hot;
    setFrameColor(EdgeColor(normal, plat::rgb(160, 160, 160)));
}

void CSkinComboBox::SetArrowImages(const std::string& normal, const std::string& hot, const std::string& pressed)
{
    m_arrowNormal = normal;
    m_arrowHot = hot;
    m_arrowPressed = pressed;
}

void CSkinComboBox::SetItemHeight(int height)
{
    m_itemHeight = height;
    setItemHeight(height);
}

void CSkinEdit::SetFrameImages(const std::string& normal, const std::string& hot)
{
    m_frameNormal = normal;
    m_frameHot = hot;
    setFrameColor(EdgeColor(normal, plat::rgb(160, 160, 160)));
}

// --- CSkinMenu ---

void CSkinMenu::SetMenuImages(const std::string& bar, const std::string& back, const std::string& hover,
                              const std::string& separator)
{
    m_bar = bar;
    m_back = back;
    m_hover = hover;
    m_separator = separator;
    setPopupBackground(EdgeColor(back, plat::kNoColor));
}

std::uint32_t CSkinMenu::Track(int x, int y, plat::Window& owner)
{
    return trackPopupMenu(plat::TPM_LEFTALIGN | plat::TPM_RIGHTBUTTON, x, y, &owner);
}
