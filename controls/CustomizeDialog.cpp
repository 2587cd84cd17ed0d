#include "controls/CustomizeDialog.h"

#include "controls/ToolBarEx.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <algorithm>

namespace {

constexpr plat::Color kWhite = plat::rgb(255, 255, 255);
constexpr plat::Color kFocusFrame = plat::rgb(0, 128, 255);
constexpr std::uint32_t kArrowRop = 0xB8074A;  // the pattern where the source is black
constexpr int kGrowDlu = 24;
constexpr int kMenuCheckWidth = 13;  // the system's menu check-mark width
constexpr const char* kSeparatorText = "分割符";
constexpr const char* kTextOptionNames[] = {"显示文字标签", "选择性地将文字置于右侧", "无文字标签"};

bool IsButtonList(std::uint32_t id)
{
    return id == plat::kTbCustomizeAvailableList || id == plat::kTbCustomizeCurrentList;
}

} // namespace

CCustomizeDialog::CCustomizeDialog(CToolBarEx* bar, int textOptions, int iconOptions)
    : m_pToolBar(bar), m_nTextOptions(textOptions), m_nIconOptions(iconOptions)
{
    ReadSysColors();
}

CCustomizeDialog::~CCustomizeDialog() { Detach(); }

void CCustomizeDialog::ReadSysColors()
{
    m_clrHighlightText = plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT);
    m_clrBtnText = plat::getSysColor(plat::COLOR_BTNTEXT);
    m_clrHighlight = plat::getSysColor(plat::COLOR_HIGHLIGHT);
    m_clrBtnFace = plat::getSysColor(plat::COLOR_BTNFACE);
    m_clrGrayText = plat::getSysColor(plat::COLOR_GRAYTEXT);
    m_clrBtnShadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    m_clrBtnHilight = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
}

void CCustomizeDialog::Attach(plat::TbCustomizeDialog& dlg)
{
    m_dlg = dlg;
    plat::Dialog& d = *dlg.dialog;
    if (dlg.messageHook)
        *dlg.messageHook = [this](plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) {
            return OnMessage(msg, w, l, result);
        };
    // The row below the client area, in dialog units converted to pixels.
    const int below = d.clientRect().bottom;
    auto place = [&](plat::DluRect r) {
        plat::Rect px = d.mapDialogRect(r);
        px.offset(0, below);
        return px;
    };
    m_pTextLabel = std::make_unique<plat::Static>();
    m_pTextLabel->create("文字选项:", plat::WS_CHILD | plat::WS_VISIBLE, place({4, 2, 49, 8}), d, kCustomizeTextLabel);
    m_pTextLabel->setFont(d.dialogFont());
    m_pTextCombo = std::make_unique<plat::ComboBox>();
    m_pTextCombo->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::CBS_DROPDOWNLIST,
                         place({52, 0, 123, 50}), d, kCustomizeTextCombo);
    m_pTextCombo->setFont(d.dialogFont());
    for (const char* name : kTextOptionNames) m_pTextCombo->addString(name);
    m_pTextCombo->setCurSel(m_nTextOptions);
    const plat::Rect grow = d.mapDialogRect(plat::DluRect{0, 0, 0, kGrowDlu});
    const plat::Rect wr = d.windowRect();
    d.setWindowPos(0, 0, 0, wr.width(), wr.height() + grow.height() + 3,
                   plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    const std::string barTitle = m_pToolBar ? m_pToolBar->text() : std::string();
    if (!barTitle.empty()) d.setText(d.text() + " - " + barTitle);
    const int itemHeight = (m_nIconOptions == kIconOptionLarge ? kLargeIconSize.cy : kSmallIconSize.cy) + 6;
    if (dlg.available) dlg.available->setItemHeight(itemHeight);
    if (dlg.current) dlg.current->setItemHeight(itemHeight);
}

void CCustomizeDialog::Detach()
{
    if (m_dlg.messageHook) *m_dlg.messageHook = nullptr;
    m_pTextCombo.reset();
    m_pTextLabel.reset();
    m_dlg = plat::TbCustomizeDialog{};
}

void CCustomizeDialog::SetTextOptions(int option)
{
    m_nTextOptions = option;
    if (m_pTextCombo && m_pTextCombo->exists()) m_pTextCombo->setCurSel(option);
}

void CCustomizeDialog::OnTextSelEnd()
{
    if (!m_pTextCombo) return;
    const int sel = m_pTextCombo->getCurSel();
    if (sel < 0) return;
    m_nTextOptions = sel;
    if (m_pToolBar) m_pToolBar->SetTextOptions(sel, true);
}

bool CCustomizeDialog::OnMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    switch (msg) {
    case plat::WM_COMMAND:
        if (plat::loWord(w) == kCustomizeTextCombo && plat::hiWord(w) == plat::CBN_SELENDOK) {
            OnTextSelEnd();
            *result = 0;
            return true;
        }
        return false;
    case plat::WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<plat::MeasureItemStruct*>(l);
        if (!mis || !IsButtonList(mis->ctlId)) return false;
        OnMeasureItem(*mis);
        *result = 1;
        return true;
    }
    case plat::WM_DRAWITEM: {
        auto* dis = reinterpret_cast<plat::DrawItemStruct*>(l);
        if (!dis || !IsButtonList(dis->ctlId) || !dis->dc) return false;
        OnDrawItem(*dis);
        *result = 1;
        return true;
    }
    case plat::WM_SYSCOLORCHANGE: ReadSysColors(); return false;
    default: return false;
    }
}

void CCustomizeDialog::OnMeasureItem(plat::MeasureItemStruct& mis) const
{
    mis.itemHeight = (m_nIconOptions == kIconOptionLarge ? kLargeIconSize.cy : kSmallIconSize.cy) + 6;
}

void CCustomizeDialog::OnDrawItem(plat::DrawItemStruct& dis) const
{
    if (!m_pToolBar) return;
    plat::Dc& dc = *dis.dc;
    const auto& records = m_pToolBar->GetButtonRecords();
    // Low word the image (signed), high word the record; a negative or unknown record makes the
    // high word a flags word: 0x2000 separator, 0x4000 (or 0x8000 with 0x2000) grey.
    const std::uint32_t data = std::uint32_t(dis.itemData);
    int image = std::int16_t(data & 0xFFFF);
    int record = int(data >> 16);
    bool separator = false, grey = false;
    if (std::int32_t(data) < 0 || record >= int(records.size())) {
        const std::uint32_t flags = data >> 16;
        separator = (flags & 0x2000) != 0;
        grey = (flags & 0x4000) || ((flags & 0x8000) && (flags & 0x2000));
        record = int(data & 0xFF);
        image = -1;
    }
    const plat::Size is = m_nIconOptions == kIconOptionLarge ? kLargeIconSize : kSmallIconSize;
    const int saved = dc.saveDc();
    dc.selectFont(m_pToolBar->font());
    const plat::Rect item = dis.rcItem;
    const plat::Rect cell{item.left, item.top, item.left + is.cx + 6, item.bottom};
    plat::Rect text{cell.right + 5, item.top, item.right - 2, item.bottom};
    const plat::Rect textBack{cell.right + 1, item.top, item.right, item.bottom};
    plat::Rect inner = cell;
    inner.deflate(1, 1);
    dc.fillSolidRect(cell, kWhite);
    dc.fillSolidRect(inner, m_clrBtnFace);
    dc.draw3dRect(inner, m_clrBtnHilight, m_clrBtnShadow);
    dc.fillSolidRect(textBack, kWhite);
    const bool selected = dis.itemState & plat::ODS_SELECTED;
    if (dis.itemState & plat::ODS_FOCUS) {
        plat::Rect f = textBack;
        f.deflate(2, 2);
        dc.frameRect(f, plat::Brush(kFocusFrame));
    }
    const bool isSeparator = separator || (record < int(records.size()) && record >= 0 &&
                                           (records[std::size_t(record)].tbinfo.style & plat::TBSTYLE_SEP) &&
                                           image < 0);
    const std::string label = isSeparator ? kSeparatorText
                              : record >= 0 && record < int(records.size()) ? records[std::size_t(record)].btnText
                                                                             : std::string();
    dc.setBkMode(plat::TRANSPARENT);
    const unsigned format = plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_END_ELLIPSIS | plat::DT_NOPREFIX;
    auto drawLabel = [&](plat::Rect r) {
        if (!grey) {
            dc.setTextColor(m_clrBtnText);
            dc.drawText(label, r, format);
        } else if (selected) {
            dc.setTextColor(m_clrBtnFace);
            dc.drawText(label, r, format);
        } else {
            plat::Rect emboss = r;
            emboss.offset(1, 1);
            dc.setTextColor(m_clrBtnHilight);
            dc.drawText(label, emboss, format);
            dc.setTextColor(m_clrGrayText);
            dc.drawText(label, r, format);
        }
    };
    if (isSeparator) {
        if (!grey) {
            plat::Rect line = cell;
            line.deflate(3, 3);
            const int mid = (line.top + line.bottom) / 2 - 1;
            dc.draw3dRect(plat::Rect{line.left, mid, line.right, mid + 2}, m_clrBtnShadow, m_clrBtnHilight);
        }
        drawLabel(text);
        dc.restoreDc(saved);
        return;
    }
    if (image >= 0) {
        if (selected) dc.draw3dRect(cell, m_clrBtnHilight, m_clrBtnShadow);
        const plat::ImageList& images = m_pToolBar->imageList();
        if (image < images.count())
            images.draw(dc, image, cell.left + (cell.width() - is.cx) / 2, cell.top + (cell.height() - is.cy) / 2,
                        plat::ILD_TRANSPARENT);
    }
    if (record >= 0 && record < int(records.size()) &&
        (records[std::size_t(record)].tbinfo.style & plat::TBSTYLE_DROPDOWN)) {
        // The menu arrow in the button-text colour: black on white, blitted through the brush.
        const int aw = kMenuCheckWidth;
        const plat::Rect arrow{text.right - aw, text.top, text.right, text.bottom};
        text.right -= aw;
        plat::Bitmap glyph(arrow.width(), arrow.height());
        plat::Dc mem;
        mem.selectBitmap(glyph);
        mem.drawFrameControl(plat::Rect{0, 0, arrow.width(), arrow.height()}, plat::DFC_MENU, plat::DFCS_MENUARROW);
        const plat::Brush old = dc.selectBrush(plat::Brush(m_clrBtnText));
        dc.bitBlt(arrow.left, arrow.top, arrow.width(), arrow.height(), mem, 0, 0, kArrowRop);
        dc.selectBrush(old);
    }
    drawLabel(text);
    dc.restoreDc(saved);
}
