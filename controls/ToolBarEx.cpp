#include "controls/ToolBarEx.h"

#include "common/AppServices.h"
#include "common/bindings/RegistryValues.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/IniFile.h"
#include "controls/CustomizeDialog.h"
#include "controls/ToolBarBits.h"
#include "controls/resources/ControlResources.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Control.h"
#include "platform/controls/Resources.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace tbbits;

int CToolBarEx::s_cxBorder2 = 0;
int CToolBarEx::s_cyBorder2 = 0;
int CToolBarEx::s_nTextOptions = kTextOptionNone;
int CToolBarEx::s_nIconOptions = kIconOptionSmall;
std::unique_ptr<plat::ImageList> CToolBarEx::s_pGlyphs;
int CToolBarEx::s_nInstances = 0;
CCustomizeDialog* CToolBarEx::s_pCustomizeDlg = nullptr;
int CToolBarEx::s_nXPTop = 0;
int CToolBarEx::s_nXPBottom = 0;
int CToolBarEx::s_nXPWidth = 0;

namespace {

constexpr std::uint32_t kTpmVertical = 0x0040;  // align the menu below the button
constexpr std::uint32_t kDockBarTopId = 59419;
constexpr std::uint32_t kDockBarBottomId = 59422;


std::string ProfileFile()
{
    AppServices* app = GetAppServices();
    return app ? app->GetProfileFile() : std::string();
}

// The part of a command's string after its last "\n" (the label), or before its first (the
// prompt); empty when the string does not load.
std::string CommandLabel(std::uint32_t id)
{
    const std::optional<std::string> s = plat::resources::string(id);
    if (!s) return {};
    const std::size_t nl = s->rfind('\n');
    return nl == std::string::npos ? *s : s->substr(nl + 1);
}

bool CommandPrompt(std::uint32_t id, std::string* text)
{
    const std::optional<std::string> s = plat::resources::string(id);
    if (!s) return false;
    *text = s->substr(0, s->find('\n'));
    return true;
}

plat::Window* MainWindowOr(plat::Window& fallback)
{
    AppServices* app = GetAppServices();
    plat::Window* main = app ? app->GetMainWnd() : nullptr;
    return main && main->exists() ? main : fallback.topLevel();
}

} // namespace

CToolBarEx::CToolBarEx()
{
    AppServices* app = GetAppServices();
    int option = app ? app->GetProfileInt(kToolBarSection, kToolBarTextKey, kTextOptionNone) : kTextOptionNone;
    // -1 is what a cleared option reads as; anything else outside the three is bad input.
    if (option < kTextOptionLabels || option > kTextOptionNone) option = kTextOptionNone;
    s_nTextOptions = option;
    s_nIconOptions = kIconOptionSmall;
    if (!s_pGlyphs) {
        s_pGlyphs = std::make_unique<plat::ImageList>();
        if (const auto strip = plat::resources::bitmap(kToolBarGlyphBitmap))
            s_pGlyphs->createFromStrip(*strip, kToolBarGlyphWidth, kToolBarGlyphMask);
    }
    ++s_nInstances;
    m_clrHighlight = m_clrShadow = m_clrFace = plat::getSysColor(plat::COLOR_BTNFACE);
    UpdateInsets();
}

CToolBarEx::~CToolBarEx()
{
    if (AppServices* app = GetAppServices())
        app->WriteProfileInt(kToolBarSection, kToolBarTextKey, s_nTextOptions);
    m_DropDowns.clear();
    m_pControls.reset();
    if (--s_nInstances == 0) s_pGlyphs.reset();
    destroy();
}

void CToolBarEx::AdoptObject(std::unique_ptr<plat::Window> object)
{
    if (!m_pControls) m_pControls = std::make_unique<std::vector<std::unique_ptr<plat::Window>>>();
    m_pControls->push_back(std::move(object));
}

// ---- where the bar sits ----------------------------------------------------------------------

namespace {

// The dock bar a bar sits in: its frame when the frame docked it, else a parent with one of
// the dock bars' ids.
bool HasDockBar(const plat::ControlBar& bar)
{
    if (bar.dockFrame()) return !bar.isFloating();
    const plat::Window* p = bar.parent();
    const std::uint32_t id = p ? p->controlId() : 0;
    return id >= kDockBarTopId && id <= kDockBarBottomId;
}

} // namespace

bool CToolBarEx::IsVerticallyDocked() const
{
    if (dockFrame()) return dockSide() == plat::DockSide::Left || dockSide() == plat::DockSide::Right;
    const plat::Window* p = parent();
    const std::uint32_t id = p ? p->controlId() : 0;
    return id == kDockBarLeftId || id == kDockBarRightId;
}

// ---- insets ----------------------------------------------------------------------------------

void CToolBarEx::CalcInsideRect(plat::Rect& rect, bool bHorz)
{
    const std::uint32_t style = barStyle();
    const std::uint32_t align = Alignment(*this);
    m_cxRightBorder = (align & kAlignHorz) ? 0 : kChevronZone;
    if (style & plat::CBRS_BORDER_LEFT) rect.left += s_cxBorder2;
    if (style & plat::CBRS_BORDER_TOP) rect.top += s_cyBorder2;
    if (style & plat::CBRS_BORDER_RIGHT) rect.right -= s_cxBorder2;
    if (style & plat::CBRS_BORDER_BOTTOM) rect.bottom -= s_cyBorder2;
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    if ((style & plat::CBRS_GRIPPER) && !IsFloating(*this)) {
        if (bHorz)
            rect.left += kGripperWidth;
        else
            rect.top += kGripperWidth;
    }
}

void CToolBarEx::UpdateInsets()
{
    // The buttons sit inside the inset; the bar draws its borders in the margin.
    constexpr int kSpan = 10000;
    plat::Rect r{0, 0, kSpan, kSpan};
    const bool horz = (Alignment(*this) & kAlignHorz) || IsFloating(*this) || !(Alignment(*this) & kAlignVert);
    CalcInsideRect(r, horz);
    const plat::Rect widths{r.left, r.top, kSpan - r.right, kSpan - r.bottom};
    if (widths != margins()) setMargins(widths);
}

// ---- buttons in the class library's form -----------------------------------------------------

plat::LParam CToolBarEx::DefWindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) const
{
    // The control's messages change it; reading one goes through the same procedure.
    return const_cast<CToolBarEx*>(this)->plat::ToolBarCtrl::windowProc(msg, w, l);
}

void CToolBarEx::GetButton(int index, plat::TbButton* button) const
{
    if (!DefWindowProc(plat::TB_GETBUTTON, plat::WParam(index), reinterpret_cast<plat::LParam>(button))) {
        *button = plat::TbButton{};
        return;
    }
    button->state ^= plat::TBSTATE_ENABLED;
}

void CToolBarEx::SetButton(int index, const plat::TbButton& button)
{
    plat::TbButton current;
    GetButton(index, &current);
    plat::TbButton wanted = button;
    current.reserved[0] = current.reserved[1] = 0;
    wanted.reserved[0] = wanted.reserved[1] = 0;
    if (current == wanted) return;
    wanted.state ^= plat::TBSTATE_ENABLED;
    replaceButton(index, wanted);
}

// ---- text and icon options -------------------------------------------------------------------

void CToolBarEx::ApplyListStyle()
{
    if (s_nTextOptions == kTextOptionRight) {
        setCtrlStyle(ctrlStyle() | plat::TBSTYLE_LIST);
        setExtendedStyle(extendedStyle() | plat::TBSTYLE_EX_MIXEDBUTTONS);
    } else {
        setCtrlStyle(ctrlStyle() & ~plat::TBSTYLE_LIST);
        setExtendedStyle(extendedStyle() & ~plat::TBSTYLE_EX_MIXEDBUTTONS);
    }
}

void CToolBarEx::ApplyTextRows() { setMaxTextRows(s_nTextOptions == kTextOptionNone ? 0 : 1); }

void CToolBarEx::ReloadButtons(const std::vector<CToolBarButtonInfo>* extra)
{
    m_ToolBarButtons.clear();
    m_ToolBarButtons.resize(std::size_t(buttonCount()));
    ApplyListStyle();
    for (int i = 0; i < buttonCount(); ++i) {
        CToolBarButtonInfo info;
        getRawButton(i, &info.tbinfo);
        info.btnText = CommandLabel(info.tbinfo.command);
        info.bInitiallyVisible = true;
        m_ToolBarButtons[std::size_t(i)] = info;
        UpdateButton(i);
    }
    m_nResButtons = int(m_ToolBarButtons.size());
    if (extra) m_ToolBarButtons.insert(m_ToolBarButtons.end(), extra->begin(), extra->end());
    m_ToolBarButtons.shrink_to_fit();
    setCtrlStyle(ctrlStyle() | plat::CCS_ADJUSTABLE);
    ApplyTextRows();
}

void CToolBarEx::UpdateButton(int index)
{
    if (index < 0 || index >= int(m_ToolBarButtons.size())) return;
    CToolBarButtonInfo& info = m_ToolBarButtons[std::size_t(index)];
    const int at = commandToIndex(info.tbinfo.command);
    if (at < 0) return;
    plat::TbButton b;
    GetButton(at, &b);
    if (b.style & plat::TBSTYLE_SEP) return;
    int stringIndex = -1;
    if (s_nTextOptions != kTextOptionNone && !info.btnText.empty()) {
        auto it = m_StringMap.find(info.btnText);
        if (it == m_StringMap.end()) it = m_StringMap.emplace(info.btnText, addString(info.btnText)).first;
        stringIndex = it->second;
    }
    switch (s_nTextOptions) {
    case kTextOptionLabels:
        b.string = stringIndex;
        b.style = std::uint8_t((b.style & ~plat::BTNS_SHOWTEXT) | plat::TBSTYLE_AUTOSIZE);
        break;
    case kTextOptionRight:
        if (stringIndex >= 0 && HasButtonText(b.command)) {
            b.string = stringIndex;
            b.style |= plat::BTNS_SHOWTEXT | plat::TBSTYLE_AUTOSIZE;
        } else {
            b.style = std::uint8_t((b.style & ~plat::BTNS_SHOWTEXT) | plat::TBSTYLE_AUTOSIZE);
        }
        break;
    default:
        b.string = -1;
        b.style = std::uint8_t((b.style & ~plat::BTNS_SHOWTEXT) | plat::TBSTYLE_AUTOSIZE);
        break;
    }
    info.tbinfo = b;
    info.tbinfo.state ^= plat::TBSTATE_ENABLED;  // the record keeps the control's form
    SetButton(at, b);
}

void CToolBarEx::SetTextOptions(int option, bool bUpdate)
{
    s_nTextOptions = option;
    ApplyListStyle();
    for (int i = 0; i < int(m_ToolBarButtons.size()); ++i) UpdateButton(i);
    ApplyTextRows();
    if (bUpdate) {
        AutoSize();
        RecalcParentLayout();
        updateCommandUi();
    }
}

void CToolBarEx::RebuildImages()
{
    if (!m_nImageBitmapId) return;
    const std::optional<plat::Image> source = plat::resources::bitmapWith3dColors(m_nImageBitmapId);
    if (!source || source->isNull()) return;
    const plat::Size is = s_nIconOptions == kIconOptionLarge ? kLargeIconSize : kSmallIconSize;
    int count = 0;
    for (const CToolBarButtonInfo& info : m_ToolBarButtons) count += info.tbinfo.command != 0;
    if (count <= 0) return;
    plat::Bitmap target(count * is.cx, is.cy);
    {
        plat::Dc src;
        src.selectBitmap(source->bitmap());
        plat::Dc dst;
        dst.selectBitmap(target);
        dst.stretchBlt(0, 0, target.width(), target.height(), src, 0, 0, source->width(), source->height(),
                       plat::SRCCOPY);
    }
    plat::ImageList list;
    if (list.createFromStrip(plat::Image(target), is.cx, plat::getSysColor(plat::COLOR_BTNFACE)))
        setImageList(list);
}

void CToolBarEx::SetIconOptions(int option, bool bUpdate)
{
    if (!exists()) return;
    s_nIconOptions = option;
    RebuildImages();
    setBitmapSize(option == kIconOptionLarge ? kLargeIconSize : kSmallIconSize);
    if (bUpdate) {
        AutoSize();
        RecalcParentLayout();
        updateCommandUi();
    }
}

void CToolBarEx::AutoSize()
{
    layout();
    m_bDelayedButtonLayout = true;
    if (exists()) invalidate();
}

void CToolBarEx::RecalcParentLayout()
{
    if (plat::FrameWindow* f = dockFrame() ? dockFrame() : plat::FrameWindow::frameOf(parent())) f->recalcLayout();
}

// ---- drop-downs ------------------------------------------------------------------------------

void CToolBarEx::SetDropDownMenu(std::uint32_t id, std::uint32_t menuId, std::uint32_t flags)
{
    auto it = std::find_if(m_DropDowns.begin(), m_DropDowns.end(),
                           [id](const DropDownInfo& d) { return d.idCommand == id; });
    if (it != m_DropDowns.end())
        it->idMenu = menuId;
    else
        m_DropDowns.push_front(DropDownInfo{id, menuId});
    SetDropDown(id, flags);
}

bool CToolBarEx::SetDropDown(std::uint32_t id, std::uint32_t flags)
{
    const int at = commandToIndex(id);
    if (at < 0) return false;
    plat::TbButton b;
    getRawButton(at, &b);
    b.style |= plat::TBSTYLE_DROPDOWN;
    if (flags >> 16) b.style |= plat::BTNS_WHOLEDROPDOWN;
    replaceButton(at, b);
    for (CToolBarButtonInfo& info : m_ToolBarButtons)
        if (info.tbinfo.command == id) info.tbinfo.style = b.style;
    if (flags & 0xFFFF) setExtendedStyle(extendedStyle() | plat::TBSTYLE_EX_DRAWDDARROWS);
    return true;
}

bool CToolBarEx::OnDropDown(plat::NmToolBar& nm)
{
    plat::Rect r;
    if (!rectOfCommand(nm.item, &r)) return false;
    r = clientToScreen(r);
    auto it = std::find_if(m_DropDowns.begin(), m_DropDowns.end(),
                           [&](const DropDownInfo& d) { return d.idCommand == nm.item; });
    if (it == m_DropDowns.end() || it->idMenu == 0) return false;
    COstMenu menu;
    if (!menu.LoadMenu(it->idMenu)) return false;
    plat::Menu* sub = menu.getSubMenu(0);
    if (!sub) return false;
    sub->trackPopupMenu(plat::TPM_LEFTALIGN | kTpmVertical, r.left, r.bottom, MainWindowOr(*this));
    return true;
}

// ---- the saved state -------------------------------------------------------------------------

void CToolBarEx::SaveState()
{
    if (m_strRegKey.empty()) return;
    m_strValueName.clear();
    if (m_nBarID != -1) {
        char name[32];
        std::snprintf(name, sizeof name, kToolBarValueFormat, m_nBarID);
        m_strValueName = name;
    }
    WriteRegBinary(m_strRegKey, m_strValueName, saveState());
    if (!RegKeyExists(m_strRegKey)) return;
    const std::string profile = ProfileFile();
    std::vector<std::uint8_t> value;
    if (ReadRegBinary(m_strRegKey, m_strValueName, &value) && value.size() <= kSavedStateLimit)
        IniWriteHexBlock(kToolbarSettingSection, m_strValueName, value.data(), value.size(), profile);
    IniWriteInt(kToolbarSettingSection, kTextOptionsKey, s_nTextOptions, profile);
    IniWriteInt(kToolbarSettingSection, kIconOptionsKey, s_nIconOptions, profile);
}

// ---- notifications ---------------------------------------------------------------------------

void CToolBarEx::OnReset()
{
    for (int i = buttonCount() - 1; i >= 0; --i) deleteButton(i);
    for (const CToolBarButtonInfo& info : m_ToolBarButtons)
        if (info.bInitiallyVisible) addButton(info.tbinfo);
    SetTextOptions(kTextOptionNone, false);
    SetIconOptions(kIconOptionSmall, false);
    if (s_pCustomizeDlg) {
        s_pCustomizeDlg->SetTextOptions(kTextOptionNone);
        s_pCustomizeDlg->SetIconOptions(kIconOptionSmall);
    }
    AutoSize();
    RecalcParentLayout();
    updateCommandUi();
}

bool CToolBarEx::onReflectNotify(plat::NotifyHeader* header, plat::LParam* result)
{
    auto& nm = *reinterpret_cast<plat::NmToolBar*>(header);
    switch (header->code) {
    case plat::TBN_DROPDOWN:
        if (!OnDropDown(nm)) return false;  // the parent handles it
        *result = 1;
        return true;
    case plat::TBN_BEGINADJUST:
        *result = 0;
        return true;
    case plat::TBN_CUSTHELP:
    case plat::TBN_ENDADJUST: return true;
    case plat::TBN_GETBUTTONINFO: {
        const std::size_t at = nm.item;
        if (at >= m_ToolBarButtons.size()) {
            *result = 0;
            return true;
        }
        const CToolBarButtonInfo& info = m_ToolBarButtons[at];
        nm.tbButton = info.tbinfo;
        if (nm.text && nm.textMax > 0) {
            const std::size_t n = std::min(info.btnText.size(), std::size_t(nm.textMax - 1));
            std::memcpy(nm.text, info.btnText.data(), n);
            nm.text[n] = 0;
        }
        *result = 1;
        return true;
    }
    case plat::TBN_QUERYDELETE:
        *result = !(nm.tbButton.command != 0 && isButtonHidden(nm.tbButton.command));
        return true;
    case plat::TBN_QUERYINSERT:
        *result = 1;
        return true;
    case plat::TBN_INITCUSTOMIZE:
        *result = plat::TBNRF_HIDEHELP;
        return true;
    case plat::TBN_RESET:
        OnReset();
        *result = 1;
        return true;
    case plat::TBN_TOOLBARCHANGE:
        SetTextOptions(s_nTextOptions, false);
        AutoSize();
        RecalcParentLayout();
        updateCommandUi();
        return true;
    case plat::TBN_SAVE:
    case plat::TBN_RESTORE: {
        auto& sr = *reinterpret_cast<plat::NmTbSaveRestore*>(header);
        *result = 0;
        if (sr.item != -1 || !sr.data) return true;
        constexpr std::size_t kLead = 8;
        if (header->code == plat::TBN_SAVE) {
            std::vector<std::uint8_t>& d = *sr.data;
            d.resize(kLead);
            for (int k = 0; k < 4; ++k) {
                d[std::size_t(k)] = std::uint8_t(std::uint32_t(s_nIconOptions) >> (8 * k));
                d[std::size_t(4 + k)] = std::uint8_t(std::uint32_t(s_nTextOptions) >> (8 * k));
            }
            sr.current = kLead;
            sr.dataSize += kLead;
            return true;
        }
        if (sr.dataSize < kLead || sr.data->size() < kLead) {
            sr.buttonCount = 0x7FFFFFFF;  // not a stream of ours: the restore fails
            return true;
        }
        const std::uint8_t* p = sr.data->data();
        auto word = [p](int at) {
            return int(std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
                       std::uint32_t(p[at + 3]) << 24);
        };
        s_nIconOptions = word(0);
        s_nTextOptions = word(4);
        sr.buttonCount = int((sr.dataSize - kLead) / plat::kTbButtonRecordBytes);
        sr.current = kLead;
        return true;
    }
    default: return false;
    }
}

plat::LParam CToolBarEx::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_SYSCOLORCHANGE) {
        OnSysColorChange();
        return 0;
    }
    return plat::ToolBarCtrl::onMessage(msg, w, l);
}

void CToolBarEx::OnSysColorChange()
{
    m_clrHighlight = m_clrShadow = m_clrFace = plat::getSysColor(plat::COLOR_BTNFACE);
    setBackgroundColor(m_clrFace);
    SetIconOptions(s_nIconOptions, true);
}

// ---- customising -----------------------------------------------------------------------------

int CToolBarEx::customize()
{
    if (s_pCustomizeDlg) return -1;  // one customisation at a time
    auto dlg = std::make_unique<CCustomizeDialog>(this, s_nTextOptions, s_nIconOptions);
    s_pCustomizeDlg = dlg.get();
    const int result = plat::ToolBarCtrl::customize();
    s_pCustomizeDlg = nullptr;
    dlg.reset();
    SaveState();
    return result;
}

void CToolBarEx::onCustomizeDialog(plat::TbCustomizeDialog& dlg, int phase)
{
    if (!s_pCustomizeDlg) return;
    if (phase == 0)
        s_pCustomizeDlg->Attach(dlg);
    else
        s_pCustomizeDlg->Detach();
}

// ---- the mouse -------------------------------------------------------------------------------

plat::Rect CToolBarEx::ChevronZone() const
{
    if (!HasDockBar(*this) || m_cxRightBorder == 0 || !parent()) return {};
    const plat::Rect c = clientRect();  // the window rectangle here: no non-client area
    if (Alignment(*this) & kAlignHorz) return plat::Rect{c.right - kChevronHorzWidth, c.top, c.right, c.bottom};
    return plat::Rect{c.left, c.bottom - kChevronVertHeight, c.right, c.bottom};
}

bool CToolBarEx::BuildChevronMenu(COstMenu& menu) const
{
    const plat::Rect zone = ChevronZone();
    if (zone.isEmpty()) return false;
    const bool horz = (Alignment(*this) & kAlignHorz) != 0;
    for (int i = buttonCount() - 1; i >= 0; --i) {
        plat::TbButton b;
        GetButton(i, &b);
        if (IsHidden(b)) continue;  // not shown, so not cut off either
        const plat::Rect r = itemRect(i);
        if (horz ? r.right < zone.right : r.bottom < zone.top) break;
        std::string text;
        if (b.command != 0 && !CommandPrompt(b.command, &text)) continue;
        if (b.style & plat::TBSTYLE_DROPDOWN) {
            auto it = std::find_if(m_DropDowns.begin(), m_DropDowns.end(),
                                   [&](const DropDownInfo& d) { return d.idCommand == b.command; });
            if (it == m_DropDowns.end()) continue;
            COstMenu source;
            if (!source.LoadMenu(it->idMenu)) continue;
            const plat::Menu* first = source.getSubMenu(0);
            plat::Menu copy;
            if (first)
                for (int k = 0; k < first->getMenuItemCount(); ++k) {
                    const int id = first->getMenuItemId(k);
                    if (id == 0)
                        copy.appendSeparator();
                    else
                        copy.appendMenu(plat::MF_STRING, std::uint32_t(id),
                                        first->getMenuString(std::uint32_t(k), plat::MF_BYPOSITION));
                }
            menu.insertPopup(0, plat::MF_BYPOSITION, text, copy);
        } else if (b.style & plat::TBSTYLE_SEP) {
            menu.insertMenu(0, plat::MF_BYPOSITION | plat::MF_SEPARATOR);
        } else {
            menu.insertMenu(0, plat::MF_BYPOSITION | plat::MF_STRING, b.command, text);
        }
    }
    return true;
}

void CToolBarEx::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::Rect zone = ChevronZone();
    if (!zone.isEmpty() && zone.contains(p)) {
        COstMenu menu;
        BuildChevronMenu(menu);
        const plat::Point at = clientToScreen(p);
        menu.TrackPopupMenu(plat::TPM_RIGHTBUTTON, at.x, at.y, MainWindowOr(*this));
        return;
    }
    // A press between the buttons of a docked bar drags the bar.
    if (HasDockBar(*this) && hitTestButton(p) < 0) {
        startBarDrag(p);
        return;
    }
    plat::ToolBarCtrl::onLButtonDown(flags, p);
}

// ---- painting --------------------------------------------------------------------------------

void CToolBarEx::paintButtons(plat::Dc& dc)
{
    // A layout asked for since the last paint runs now, as the bar is drawn.
    if (m_bDelayedButtonLayout) Layout();
    plat::ToolBarCtrl::paintButtons(dc);
    // The strip under an embedded control's separator stays face-coloured.
    for (int i = 0; i < buttonCount(); ++i) {
        plat::TbButton b;
        getRawButton(i, &b);
        if (!IsPlaceholder(b)) continue;
        const plat::Rect r = itemRect(i);
        const int centre = (r.left + r.right) / 2;
        dc.fillSolidRect(plat::Rect{centre - 1, r.top, centre + 1, r.bottom}, m_clrFace);
    }
}

void CToolBarEx::paintMargins(plat::Dc& dc)
{
    plat::Rect r = clientRect();
    if (ctrlStyle() & plat::TBSTYLE_FLAT) {
        const std::uint32_t style = barStyle();
        if (style & plat::CBRS_BORDER_ANY) {
            const plat::Color hl = (style & plat::CBRS_BORDER_3D) ? m_clrHighlight : m_clrShadow;
            const int w = r.width(), h = r.height();
            if (style & plat::CBRS_BORDER_LEFT) dc.fillSolidRect(0, 0, 1, h - 1, hl);
            if (style & plat::CBRS_BORDER_TOP) dc.fillSolidRect(0, 0, w - 1, 1, hl);
            if (style & plat::CBRS_BORDER_RIGHT) dc.fillSolidRect(w - 1, 0, 1, h, m_clrShadow);
            if (style & plat::CBRS_BORDER_BOTTOM) dc.fillSolidRect(0, h - 1, w, 1, m_clrShadow);
            if (dockingSides() == 0) {
                dc.fillSolidRect(0, 0, w, 1, m_clrShadow);
                dc.fillSolidRect(0, 1, w, 1, m_clrHighlight);
            }
            if (style & plat::CBRS_BORDER_LEFT) ++r.left;
            if (style & plat::CBRS_BORDER_TOP) ++r.top;
            if (style & plat::CBRS_BORDER_RIGHT) --r.right;
            if (style & plat::CBRS_BORDER_BOTTOM) --r.bottom;
        }
        // The gripper only for a control that carries the gripper bar style itself.
        if (ctrlStyle() & plat::CBRS_GRIPPER) DrawGripper(dc, r);
    }
    if (HasDockBar(*this) && m_nBarID != kMainXPBarId && m_cxRightBorder != 0 && s_pGlyphs &&
        s_pGlyphs->count() > 0) {
        const plat::Rect c = clientRect();
        if (Alignment(*this) & kAlignHorz) {
            s_pGlyphs->draw(dc, kSmallImageCheck, c.right - 13, c.top, plat::ILD_TRANSPARENT);
            s_pGlyphs->draw(dc, kSmallImageBarArrowDown, c.right - 13, c.bottom - 13, plat::ILD_TRANSPARENT);
        } else {
            s_pGlyphs->draw(dc, kSmallImageChevronsDown, c.left, c.bottom - kChevronVertHeight, plat::ILD_TRANSPARENT);
            s_pGlyphs->draw(dc, kSmallImageChevronRight, c.right - 13, c.bottom - kChevronVertHeight,
                            plat::ILD_TRANSPARENT);
        }
    }
}

void CToolBarEx::DrawGripper(plat::Dc& dc, const plat::Rect& rect)
{
    if (IsFloating(*this) || !(barStyle() & plat::CBRS_GRIPPER)) return;
    const plat::Color c = plat::getSysColor(plat::COLOR_BTNSHADOW);
    if (Alignment(*this) & kAlignHorz) {
        for (int i = 0; i < rect.height() - 8; i += 2)
            for (int x = 3; x <= 6; ++x) dc.setPixel(rect.left + x, rect.top + 4 + i, c);
    } else {
        for (int i = 0; i < rect.width() - 8; i += 2)
            for (int y = 3; y <= 6; ++y) dc.setPixel(rect.left + 4 + i, rect.top + y, c);
    }
}
