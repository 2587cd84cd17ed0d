#include "frame/bars/ButtonXP.h"

#include "frame/ChildFrames.h"
#include "common/TextUtils.h"
#include "common/settings/FormulaLinks.h"
#include "controls/MenuXP.h"
#include "controls/OstMenu.h"
#include "formula/engine/MapVariabile.h"
#include "frame/IndicatorMenus.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/MenuCommandServices.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"

#include <string>
#include <vector>

namespace {

constexpr plat::Color kXpButtonPressedText = plat::rgb(240, 240, 240);
constexpr plat::Color kXpButtonHotText = plat::rgb(0, 0, 0);
constexpr plat::Color kXpButtonHotShadow = plat::rgb(180, 180, 180);
constexpr unsigned kXpButtonCentred = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;

bool isIndicatorKind(int kind)
{
    return kind == kCmdIndicatorTrend || kind == kIndicatorSwingKind || kind == kCmdIndicatorVolume;
}

} // namespace

CButtonXP::CButtonXP(int kind) : m_nKind(kind) {}

void CButtonXP::adjustCreateStyle(std::uint32_t& style, std::uint32_t&)
{
    style = (style & ~plat::BS_TYPEMASK) | plat::BS_OWNERDRAW;
}

int CButtonXP::onCreate()
{
    if (plat::Button::onCreate() == -1) return -1;
    PreSubclassWindow();
    return 0;
}

void CButtonXP::PreSubclassWindow() { m_tracker.Init(this, kHoverRepaint); }

bool CButtonXP::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_DRAWITEM || !l) return false;
    DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
    *result = 1;
    return true;
}

void CButtonXP::DrawItem(const plat::DrawItemStruct& dis)
{
    if (!dis.dc) return;
    plat::Rect clip;
    dis.dc->getClipBox(clip);
    CBufferDC dc(*dis.dc, clip);
    CStockFontSelector font(dc, plat::DEFAULT_GUI_FONT);
    plat::Rect rect = dis.rcItem;

    const bool disabled = (dis.itemState & plat::ODS_DISABLED) != 0;
    const bool pressed = (dis.itemState & plat::ODS_SELECTED) != 0;
    const bool hot = !disabled && m_tracker.IsOver();
    const plat::Color face = plat::getSysColor(plat::COLOR_BTNFACE);
    const plat::Color highlight = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    plat::Color pen = ShiftHls(face, 20, 0), fill = pen;
    if (!disabled && (hot || pressed)) {
        pen = highlight;
        fill = pressed ? ShiftHls(highlight, 50, -50) : ShiftHls(highlight, 80, -66);
    }
    const plat::Color text = disabled ? plat::getSysColor(plat::COLOR_GRAYTEXT)
                             : pressed ? kXpButtonPressedText
                             : hot     ? kXpButtonHotText
                                       : plat::getSysColor(plat::COLOR_BTNTEXT);
    {
        CPenSelector penSel(dc, pen);
        CBrushSelector brushSel(dc, fill);
        dc.rectangle(rect);
    }
    dc.setBkMode(plat::TRANSPARENT);
    const std::string caption = CWindowText(*this);
    if (hot) {
        plat::Rect shadow = rect;
        shadow.offset(1, 1);
        dc.setTextColor(kXpButtonHotShadow);
        dc.drawText(caption, shadow, kXpButtonCentred);
        rect.offset(-1, -1);
    }
    dc.setTextColor(text);
    dc.drawText(caption, rect, kXpButtonCentred);
}

void CButtonXP::onMouseMove(std::uint32_t flags, plat::Point p)
{
    plat::Button::onMouseMove(flags, p);
    m_tracker.OnMouseMove();
}

void CButtonXP::onMouseLeave() { m_tracker.OnMouseLeave(); }

void CButtonXP::onLButtonUp(std::uint32_t flags, plat::Point p) { plat::Button::onLButtonUp(flags, p); }

void CButtonXP::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (isIndicatorKind(m_nKind)) {
        TrackIndicatorMenu();
        return;
    }
    if (m_nKind == kCmdHkRanking) {
        TrackMarketTypeMenu();
        return;
    }
    plat::Button::onLButtonDown(flags, p);
}

void CButtonXP::TrackIndicatorMenu()
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return;
    COstMenu menu;
    FillIndicatorMenu(menu, m_nKind);
    MenuXpInitPopup(frame, &menu, true, false);
    const plat::Rect r = windowRect();
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, r.left, r.bottom, frame);
    if (chosen == 0) return;
    std::vector<std::string> parts;
    if (SplitStringToArray(menu.getMenuString(chosen, plat::MF_BYCOMMAND), "\t", parts) < 2) return;
    formula::CExpression* formula = FindFormulaExpression(parts[1], std::uint8_t(formula::kKindTech));
    if (!formula || !frame->exists()) return;
    static const plat::MsgId dragData = plat::registerMessage(kMsgCompileDragData);
    frame->send(dragData, kDragCompiledFormula, reinterpret_cast<plat::LParam>(formula));
    GiveKeysToShownFrame(frame);
}

void CButtonXP::TrackMarketTypeMenu()
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return;
    COstMenu menu;
    FillMarketTypeMenu(menu);
    const plat::Rect r = windowRect();
    menu.trackPopupMenu(plat::TPM_RIGHTBUTTON, r.left, r.bottom, frame);
}
