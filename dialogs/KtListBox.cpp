#include "dialogs/KtListBox.h"

#include "chart/DlgSetLineStyle.h"
#include "common/settings/PublicData.h"
#include "controls/OwnerDrawFrame.h"
#include "controls/resources/SettingListImages.h"
#include "dialogs/settings/SysParamSetting.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/FontDialog.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

constexpr char kFontCaption[] = "字体设置";
constexpr char kOptionCaption[] = "设置";

std::uint16_t EntryId(const CKtListBox::ListData& r) { return std::uint16_t(r.dwId & 0xFFFF); }

plat::Color InverseColour(plat::Color c)
{
    return plat::rgb(255 - plat::redOf(c), 255 - plat::greenOf(c), 255 - plat::blueOf(c));
}

std::atomic<int> g_liveLists{0};

} // namespace

int CKtListBox::LiveCount() { return g_liveLists.load(); }

CKtListBox::CKtListBox()
{
    ++g_liveLists;
    RegisterSettingListImages();
    if (auto strip = plat::resources::bitmap(kIdbSettingCheckBoxes))
        m_images.createFromStrip(*strip, kSettingCheckBoxSize, plat::rgb(255, 0, 0));
}

CKtListBox::~CKtListBox()
{
    m_pPalette.reset();
    destroy();
    --g_liveLists;
}

// --- records ----------------------------------------------------------------------------------

int CKtListBox::InsertItemWithData(int index, const ListData& record)
{
    auto copy = std::make_unique<ListData>(record);
    const int row = insertString(index, record.strText);
    if (row < 0) return row;
    setItemData(row, reinterpret_cast<std::uintptr_t>(copy.get()));
    m_records.push_back(std::move(copy));
    return row;
}

void CKtListBox::DeleteItemWithData(int index)
{
    deleteString(index);
    if (index >= 0 && index < int(m_records.size())) m_records.erase(m_records.begin() + index);
}

void CKtListBox::FreeItemData() { m_records.clear(); }

CKtListBox::ListData* CKtListBox::GetRecord(int index) const
{
    if (index < 0 || index >= getCount()) return nullptr;
    auto* r = reinterpret_cast<ListData*>(getItemData(index));
    // A row whose record was freed (rows emptied after the records) has none.
    for (const auto& owned : m_records)
        if (owned.get() == r) return r;
    return nullptr;
}

CKtListBox::ListData* CKtListBox::SelectedRecord() const { return GetRecord(getCurSel()); }

int CKtListBox::CompareRecords(const ListData& a, const ListData& b)
{
    return a.dwValue < b.dwValue ? -1 : (a.dwValue > b.dwValue ? 1 : 0);
}

void CKtListBox::RedrawRow(int index) { redrawItem(index); }

void CKtListBox::RefreshAllPages()
{
    GetWorkspaceFrames().RefreshAllFrames();
}

void CKtListBox::SetSelectedItemColor(plat::Color colour)
{
    const int row = getCurSel();
    ListData* r = GetRecord(row);
    if (!r) return;
    r->dwValue = colour;
    RedrawRow(row);
    if (ColorProperty* entry = GetPublicData()->GetColorProperty(EntryId(*r))) entry->crColor = colour;
    RefreshAllPages();
}

// --- drawing ----------------------------------------------------------------------------------

int CKtListBox::SwatchWidth(const ListData& r) const
{
    if (r.byType == kKindFont || r.byType == kKindOption) {
        if (r.bySubType == kOptionOnOff) return kCheckSwatchWidth;
        plat::Dc dc;
        dc.selectFont(font());
        return 10 * dc.getTextExtent("A").cx;
    }
    return kColourSwatchWidth;
}

void CKtListBox::DrawRow(const plat::DrawItemStruct& dis)
{
    if (!dis.dc || m_records.empty()) return;
    const ListData* r = GetRecord(int(dis.itemId));
    if (!r || reinterpret_cast<const ListData*>(dis.itemData) != r) return;
    plat::Dc& dc = *dis.dc;
    const plat::Rect row = dis.rcItem;
    const int width = SwatchWidth(*r);
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect swatch{row.left, row.top, row.left + width, row.bottom};
    swatch.deflate(1, 1);
    CPublicData* data = GetPublicData();
    std::string text = r->strText;

    if (r->byType == kKindOption && r->bySubType == kOptionOnOff) {
        const int image = data->HasOptions(r->dwValue, 0) ? kSettingCheckBoxTicked : kSettingCheckBoxEmpty;
        m_images.draw(dc, image, swatch.left, swatch.top, plat::ILD_TRANSPARENT);
    } else if (r->byType == kKindOption || r->byType == kKindFont) {
        dc.drawFrameControl(swatch, plat::DFC_BUTTON, plat::DFCS_BUTTONPUSH | plat::DFCS_FLAT);
    } else {
        const plat::Brush old = dc.selectBrush(plat::Brush(plat::Color(r->dwValue)));
        dc.rectangle(swatch);
        dc.selectBrush(old);
        plat::Rect edge = swatch;
        dc.drawEdge(edge, plat::EDGE_RAISED, plat::BF_RECT);
        const ColorProperty* entry = data->GetColorProperty(EntryId(*r));
        if (entry && entry->nPenStyle >= 0 && entry->nPenWidth > 0) {
            const plat::Pen oldPen = dc.selectPen(plat::Pen(entry->nPenStyle, entry->nPenWidth, InverseColour(entry->crColor)));
            const int y = swatch.top + swatch.height() / 2;
            dc.moveTo(swatch.left + swatch.width() / 5, y);
            dc.lineTo(swatch.right - swatch.width() / 5, y);
            dc.selectPen(oldPen);
        }
    }

    const char* caption = nullptr;
    if (r->byType == kKindFont) {
        caption = kFontCaption;
    } else if (r->byType == kKindOption && r->bySubType != kOptionOnOff) {
        caption = kOptionCaption;
        if (const OstSettingProperty* option = data->GetSettingProperty(EntryId(*r)))
            text = r->strText + ": " + option->strName;
    }
    const plat::Font oldFont = dc.selectFont(font());
    if (caption) {
        const plat::Color old = dc.setTextColor(plat::getSysColor(plat::COLOR_BTNTEXT));
        plat::Rect t = swatch;
        dc.drawText(caption, t, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        dc.setTextColor(old);
    }
    plat::Rect textArea = row;
    textArea.left += width;
    if (!text.empty()) {
        const plat::Color old = dc.setTextColor(plat::rgb(0, 0, 0));
        plat::Rect t = textArea;
        dc.drawText(text, t, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
        dc.setTextColor(old);
    }
    dc.selectFont(oldFont);

    const plat::Rect frame = text.empty() ? row : textArea;
    DrawRowSelectionFrame(dc, dis, frame);
}

// --- clicks -----------------------------------------------------------------------------------

void CKtListBox::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    // The row is selected and its click evaluated on every press, as a selection change.
    m_bInClick = true;
    plat::DragListBox::onLButtonDown(flags, p);
    m_bInClick = false;
    if (!exists()) return;
    m_nPendingRow = -1;
    m_bPressed = true;
    if (itemFromPt(p, false) >= 0) OnSelChange(p);
    m_bPressed = false;
    if (!exists()) return;
    if (plat::Window* owner = parent()) owner->send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(p.x, p.y));
}

void CKtListBox::OnSelChange(plat::Point client)
{
    const int row = getCurSel();
    ListData* r = GetRecord(row);
    if (!r) return;
    plat::Rect rowRect;
    if (!getItemRect(row, &rowRect)) return;
    plat::Rect swatch = rowRect;
    swatch.right = swatch.left + SwatchWidth(*r);
    if (plat::Window* owner = parent()) owner->send(kMsgSetColour, plat::WParam(r), 0);
    if (!exists() || GetRecord(row) != r || !swatch.contains(client)) return;
    if (r->byType == kKindShownColour) return;
    // What opens a window waits for the release (see m_nPendingRow); a switch flips at once.
    const bool opensWindow = !(r->byType == kKindOption && r->bySubType == kOptionOnOff);
    if (m_bPressed && opensWindow) {
        m_nPendingRow = row;
        return;
    }
    RunSwatchAction(row);
}

void CKtListBox::RunSwatchAction(int row)
{
    ListData* r = GetRecord(row);
    CPublicData* data = GetPublicData();
    if (!r || !data) return;
    bool refresh = false;
    if (r->byType == kKindOption) {
        OstSettingProperty* option = data->GetSettingProperty(EntryId(*r));
        if (!option) return;
        const std::uint32_t bits = std::uint32_t(option->nKey);
        if (r->bySubType == kOptionOnOff) {
            if (data->HasOptions(bits, 0)) {
                data->ClearOptions(bits, 0);
                r->dwValue = 0;
            } else {
                r->dwValue = bits;
                data->SetOptions(bits, 0);
            }
        } else if (r->bySubType == kOptionDialog) {
            CSysParamSetting dlg(option);
            refresh = dlg.DoModal() != 0;
        }
        RedrawRow(row);
    } else if (r->byType == kKindFont) {
        FontProperty* entry = data->GetFontProperty(EntryId(*r));
        if (!entry) return;
        const plat::LogFont* initial = entry->pFont ? &entry->pFont->logFont() : nullptr;
        plat::FontDialog dlg(initial, kFontDialogFlags, this);
        if (dlg.doModal() == plat::IDOK) {
            const plat::LogFont& chosen = dlg.getLogFont();
            entry->SetFont(std::make_unique<plat::Font>(chosen));
            char line[256];
            std::snprintf(line, sizeof line, " %s ( %s,%i. ) ", entry->strName.c_str(), chosen.faceName.c_str(),
                          chosen.height);
            r->strText = line;
            RedrawRow(row);
            refresh = true;
        }
    } else if (r->byType != kKindShownColour) {
        if (!data->GetColorProperty(EntryId(*r))) return;
        OpenPalette(row);
        RedrawRow(row);
    }
    if (refresh) RefreshAllPages();
}

void CKtListBox::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    plat::DragListBox::onLButtonUp(flags, p);
    if (!exists()) return;
    const int row = m_nPendingRow;
    m_nPendingRow = -1;
    m_bPressed = false;
    if (row >= 0 && row == getCurSel()) RunSwatchAction(row);
}

void CKtListBox::OpenPalette(int row)
{
    ListData* r = GetRecord(row);
    CPublicData* data = GetPublicData();
    ColorProperty* entry = r && data ? data->GetColorProperty(EntryId(*r)) : nullptr;
    plat::Rect swatch;
    if (!entry || !getItemRect(row, &swatch)) return;
    swatch.right = swatch.left + SwatchWidth(*r);
    m_pPalette.reset();
    auto palette = std::make_unique<CFOPopupColorPaletteWnd>();
    if (palette->Create(kPaletteStyle, clientToScreen(swatch), this, entry->crColor, kPaletteWidth, kPaletteHeight)) {
        if (entry->nPenStyle >= 0) palette->SetLineStyleButton(true, true);
        m_pPalette = std::move(palette);
    }
}

// --- messages ---------------------------------------------------------------------------------

bool CKtListBox::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    switch (msg) {
    case plat::WM_DRAWITEM:
        if (!l) return false;
        DrawRow(*reinterpret_cast<const plat::DrawItemStruct*>(l));
        *result = 1;
        return true;
    case plat::WM_MEASUREITEM: {
        if (!l) return false;
        const plat::TextMetrics tm = font().metrics();
        reinterpret_cast<plat::MeasureItemStruct*>(l)->itemHeight = tm.height + tm.externalLeading;
        *result = 1;
        return true;
    }
    case plat::WM_COMMAND:
        // A selection change by the keyboard is evaluated like a click where the pointer is.
        if (plat::hiWord(std::uintptr_t(w)) == plat::LBN_SELCHANGE && plat::WindowId(l) == id() && !m_bInClick)
            OnSelChange(screenToClient(plat::getCursorPos()));
        return false;
    default:
        return false;
    }
}

plat::LParam CKtListBox::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    CPublicData* data = GetPublicData();
    switch (msg) {
    case kPaletteColourChosen: {
        ListData* r = SelectedRecord();
        if (!r || r->byType != kKindColour) return 1;
        ColorProperty* entry = data->GetColorProperty(EntryId(*r));
        if (!entry) return 1;
        r->dwValue = plat::Color(w);
        RedrawRow(getCurSel());
        entry->crColor = plat::Color(w);
        RefreshAllPages();
        return 1;
    }
    case kPaletteCancelled:
        return 1;
    case kPaletteMoreColours: {
        ListData* r = SelectedRecord();
        if (!r || r->byType != kKindColour) return 1;
        ColorProperty* entry = data->GetColorProperty(EntryId(*r));
        if (!entry) return 1;
        plat::ColorDialog dlg(entry->crColor, plat::CC_FULLOPEN, this);
        if (dlg.doModal() != plat::IDOK) return 1;
        r->dwValue = dlg.getColor();
        entry->crColor = dlg.getColor();
        RedrawRow(getCurSel());
        RefreshAllPages();
        return 1;
    }
    case kPaletteLineStyle: {
        ListData* r = SelectedRecord();
        if (!r || r->byType != kKindColour) return 0;
        ColorProperty* entry = data->GetColorProperty(EntryId(*r));
        if (!entry) return 0;
        CDlgSetLineStyle dlg(entry);
        if (dlg.DoModal() != plat::IDOK) return 0;
        RedrawRow(getCurSel());
        RefreshAllPages();
        return 0;
    }
    case kMsgSetColour:
    case kMsgSetColour2:
    case kMsgSetColour3:
        SetSelectedItemColor(plat::Color(w));
        return 1;
    case kMsgFreeItems:
        FreeItemData();
        return 0;
    default:
        return 0;
    }
}
