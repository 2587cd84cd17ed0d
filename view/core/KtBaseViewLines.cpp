// The base view's drawn-line settings sheets, drawings file commands, pop-ups, document,
// page archive and picture of the view.
#include "view/core/KtBaseView.h"

#include "frame/ChildFrames.h"
#include "controls/PopupMenu.h"
#include "chart/drawing/DlgSetLFont.h"
#include "chart/drawing/DlgSetLType.h"
#include "chart/drawing/DlgSetLTypeEX.h"
#include "chart/drawing/DlgSetStall.h"
#include "chart/drawing/DrawLine.h"
#include "chart/drawing/FillRangeDlg.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "controls/KtPropertySheetBase.h"
#include "controls/OstMenu.h"
#include "dialogs/trading/DrawLineForXiaDanTools.h"
#include "dialogs/settings/LineStatPage.h"
#include "dialogs/settings/SetLWarning.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/base/Archive.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "view/resources/ViewMenuResources.h"
#include "view/views/ViewMenuPage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDrawLineSheetCaption = "属性";
constexpr const char* kDrawLineAllLines = "allline";
constexpr const char* kDrawLineTextSection = "Text";
constexpr int kDrawLineStatCount = 12;
constexpr std::uint32_t kKLineFigureStyle = 0x20000;
constexpr std::uint32_t kTrackPopupFlags = 0x801;

// At most n bytes of the record's data, bounded by the size the record gives.
void DrawLineReadBlock(const DrawLineRequest& r, void* out, int n)
{
    const int take = std::min(n, r.size);
    if (r.data && take > 0) std::memcpy(out, r.data, std::size_t(take));
}

void DrawLineWriteBlock(const DrawLineRequest& r, const void* in, int n)
{
    const int put = std::min(n, r.size);
    if (r.data && put > 0) std::memcpy(r.data, in, std::size_t(put));
}

std::vector<std::uint8_t> DrawLineBytes(const DrawLineRequest& r)
{
    if (!r.data || r.size <= 0) return {};
    const auto* p = static_cast<const std::uint8_t*>(r.data);
    return std::vector<std::uint8_t>(p, p + r.size);
}

void DrawLinePutBytes(const DrawLineRequest& r, const std::vector<std::uint8_t>& bytes)
{
    DrawLineWriteBlock(r, bytes.data(), int(bytes.size()));
}

// A text record: its bytes up to the first NUL, never past the size it gives.
std::string DrawLineText(const DrawLineRequest& r)
{
    if (!r.data || r.size <= 0) return {};
    const char* p = static_cast<const char*>(r.data);
    return std::string(p, ::strnlen(p, std::size_t(r.size)));
}

// The drawn-line pages have no pictures in the sheet's tree.
void DrawLineAddPage(CKtPropertySheetBase& sheet, plat::PropertyPage& page)
{
    sheet.AddPage(page, plat::Image(), plat::Color{});
}

} // namespace

// --- the settings sheets of drawn lines ---

std::intptr_t CKtBaseView::OpenTradingWindow(const DrawLineRequest& record)
{
    // Only the whole request record is taken: it carries the line's window field.
    if (!record.data || record.size != int(sizeof(DrawLineTradeRequest))) return 0;
    const auto& request = *static_cast<const DrawLineTradeRequest*>(record.data);
    CDrawLineForXiaDanTools* window = CDrawLineForXiaDanTools::Open(this, request);
    return window ? reinterpret_cast<std::intptr_t>(static_cast<CNotiFyBase*>(window)) : 0;
}

std::intptr_t CKtBaseView::EditAllDrawLines(std::span<const DrawLineRequest> records)
{
    CDlgSetLType linePage(this, nullptr);
    CDlgSetLTypeEX commonPage(this, nullptr);
    CDlgSetLFont fontPage(this, nullptr);
    CDlgSetStall ratioPage(this, nullptr);
    CFillRangeDlg rangePage(this, nullptr);
    CSetLWarning alertPage;

    const DrawLineRequest* invalidate = nullptr;
    const DrawLineRequest* pen = nullptr;
    const DrawLineRequest* ratio = nullptr;
    const DrawLineRequest* second = nullptr;
    const DrawLineRequest* range = nullptr;
    const DrawLineRequest* price = nullptr;
    const DrawLineRequest* alertValue = nullptr;
    const DrawLineRequest* alertFlags = nullptr;
    const DrawLineRequest* fill = nullptr;
    CDrawLine* line = nullptr;
    std::string name;
    bool hasName = false;
    bool fontFirst = false;
    for (const DrawLineRequest& r : records) {
        if (!r.data) continue;
        switch (r.kind) {
        case kDrawLineInvalidate: invalidate = &r; break;
        case kDrawLinePen:
            pen = &r;
            linePage.m_pen.CopyFrom(r.data, r.size);
            if (hasName && name == kDrawLineTextSection) fontPage.m_pen.CopyFrom(r.data, r.size);
            if (hasName && name == kDrawLineAllLines) commonPage.m_pen.CopyFrom(r.data, r.size);
            break;
        case kDrawLineName:
            name = DrawLineText(r);
            hasName = true;
            break;
        case kDrawLineRatio:
            ratio = &r;
            DrawLineReadBlock(r, ratioPage.m_ratios.data(), int(sizeof ratioPage.m_ratios));
            break;
        case kDrawLineObject: line = static_cast<CDrawLine*>(r.data); break;
        case kDrawLineText: fontPage.m_strText = DrawLineText(r); break;
        case kDrawLineTrading: return OpenTradingWindow(r);
        case kDrawLineFont:
            fontFirst = true;
            // Only a whole font record is edited in place.
            if (r.size == int(sizeof(DrawLineFont))) fontPage.m_pFontRecord = static_cast<DrawLineFont*>(r.data);
            break;
        case kDrawLineFill:
            fill = &r;
            DrawLineReadBlock(r, &linePage.m_nFill, int(sizeof linePage.m_nFill));
            break;
        case kDrawLineRange:
            range = &r;
            rangePage.m_range = DrawLineBytes(r);
            break;
        case kDrawLineSecond:
            second = &r;
            ratioPage.m_second = DrawLineBytes(r);
            break;
        case kDrawLineAlertPrice:
            price = &r;
            DrawLineReadBlock(r, &alertPage.m_dPrice, int(sizeof alertPage.m_dPrice));
            break;
        case kDrawLineAlertValue:
            alertValue = &r;
            DrawLineReadBlock(r, &alertPage.m_nScale, int(sizeof alertPage.m_nScale));
            break;
        case kDrawLineAlertFlags:
            alertFlags = &r;
            DrawLineReadBlock(r, &alertPage.m_nStepDecimals, int(sizeof alertPage.m_nStepDecimals));
            break;
        default: break;
        }
    }
    for (CDrawLinePage* page : {static_cast<CDrawLinePage*>(&linePage), static_cast<CDrawLinePage*>(&commonPage),
             static_cast<CDrawLinePage*>(&fontPage), static_cast<CDrawLinePage*>(&ratioPage),
             static_cast<CDrawLinePage*>(&rangePage)})
        page->SetLine(line);
    if (line) {
        commonPage.m_font = line->m_font;
        fontPage.m_font = line->m_font;
    }

    const bool allLines = hasName && name == kDrawLineAllLines;
    CKtPropertySheetBase sheet(kDrawLineSheetCaption, this);
    if (allLines) {
        DrawLineAddPage(sheet, commonPage);
    } else if (price) {
        DrawLineAddPage(sheet, alertPage);
    } else {
        if (fontFirst) DrawLineAddPage(sheet, fontPage);
        else DrawLineAddPage(sheet, linePage);
        if (ratio) DrawLineAddPage(sheet, ratioPage);
        DrawLineAddPage(sheet, rangePage);
    }
    const int result = sheet.DoModal();
    if (result != plat::IDOK) return result;

    if (pen) (allLines ? commonPage.m_pen : linePage.m_pen).CopyTo(pen->data, pen->size);
    if (price) DrawLineWriteBlock(*price, &alertPage.m_dPrice, int(sizeof alertPage.m_dPrice));
    if (alertValue) DrawLineWriteBlock(*alertValue, &alertPage.m_nScale, int(sizeof alertPage.m_nScale));
    if (alertFlags) DrawLineWriteBlock(*alertFlags, &alertPage.m_nStepDecimals, int(sizeof alertPage.m_nStepDecimals));
    if (ratio) DrawLineWriteBlock(*ratio, ratioPage.m_ratios.data(), int(sizeof ratioPage.m_ratios));
    if (second) DrawLinePutBytes(*second, ratioPage.m_second);
    if (range) DrawLinePutBytes(*range, rangePage.m_range);
    if (fill) DrawLineWriteBlock(*fill, &linePage.m_nFill, int(sizeof linePage.m_nFill));
    if (hasName && line && (allLines || name == kDrawLineTextSection)) {
        const std::string file = GetUserSettingIniPath();
        MakeFileDirectories(file);
        line->SaveFontSettings(name, file);
        if (allLines) {
            // The edited pen is the one of all lines: the line carries it into the section.
            line->m_pen = commonPage.m_pen;
            line->SavePenSettings(name, file);
        }
        if (ratio) CDrawLine::SaveRatioValues(name, ratioPage.m_ratios.data(), CDrawLine::kRatioCount, file);
    }
    if (invalidate) InvalidateObject(invalidate->data);
    return result;
}

std::intptr_t CKtBaseView::EditDrawLineProperty(
    int* option1, int* option2, std::span<const DrawLineRequest> records)
{
    CDlgSetLType linePage(this, nullptr);
    CLineStatPage statPage;
    CFillRangeDlg rangePage(this, nullptr);
    linePage.m_bOption1 = option1 && *option1 != 0;
    linePage.m_bOption2 = option2 && *option2 != 0;
    // The two values are the line's left and right extensions: their boxes are enabled and preset.
    linePage.m_nExtensionEnabled = 1;
    linePage.m_nLeft = linePage.m_bOption1 ? 1 : 0;
    linePage.m_nRight = linePage.m_bOption2 ? 1 : 0;

    const DrawLineRequest* invalidate = nullptr;
    const DrawLineRequest* pen = nullptr;
    const DrawLineRequest* stats = nullptr;
    const DrawLineRequest* range = nullptr;
    CDrawLine* line = nullptr;
    for (const DrawLineRequest& r : records) {
        if (!r.data) continue;
        switch (r.kind) {
        case kDrawLineInvalidate: invalidate = &r; break;
        case kDrawLinePen:
            pen = &r;
            linePage.m_pen.CopyFrom(r.data, r.size);
            break;
        case kDrawLineName: break;
        case kDrawLineRatio:
            stats = &r;
            DrawLineReadBlock(r, statPage.m_values.data(), int(sizeof statPage.m_values));
            break;
        case kDrawLineObject: line = static_cast<CDrawLine*>(r.data); break;
        case kDrawLineText: linePage.m_strText = DrawLineText(r); break;
        case kDrawLineTrading: return OpenTradingWindow(r);
        case kDrawLineFill: DrawLineReadBlock(r, &linePage.m_nFill, int(sizeof linePage.m_nFill)); break;
        case kDrawLineRange:
            range = &r;
            rangePage.m_range = DrawLineBytes(r);
            break;
        default: break;
        }
    }
    linePage.SetLine(line);
    rangePage.SetLine(line);

    CKtPropertySheetBase sheet(kDrawLineSheetCaption, this);
    DrawLineAddPage(sheet, linePage);
    if (stats) DrawLineAddPage(sheet, statPage);
    DrawLineAddPage(sheet, rangePage);
    const int result = sheet.DoModal();
    if (result != plat::IDOK) return result;

    if (pen) linePage.m_pen.CopyTo(pen->data, pen->size);
    if (option1) *option1 = linePage.m_nLeft == 1 ? 1 : 0;
    if (option2) *option2 = linePage.m_nRight == 1 ? 1 : 0;
    if (stats) {
        double packed[kDrawLineStatCount] = {};
        int n = 0;
        for (double v : statPage.m_values)
            if (v > 0 && n < kDrawLineStatCount) packed[n++] = v;
        DrawLineWriteBlock(*stats, packed, int(sizeof packed));
    }
    if (range) DrawLinePutBytes(*range, rangePage.m_range);
    if (invalidate) InvalidateObject(invalidate->data);
    return result;
}

// --- the drawings file of the K-line figure ---

CKtMinuteFigure* CKtBaseView::FindKLineFigure(bool activeFirst)
{
    CKtDrawObj* pane = GetCurrentPane();
    if (!pane) return nullptr;
    if (activeFirst)
        if (auto* active = dynamic_cast<CKtMinuteFigure*>(pane->GetActiveSubObject())) return active;
    return dynamic_cast<CKtMinuteFigure*>(pane->FindFigureByStyle(kKLineFigureStyle));
}

void CKtBaseView::SaveDrawings(bool activeFirst)
{
    CKtMinuteFigure* figure = FindKLineFigure(activeFirst);
    StockUserInfo* stock = figure ? GetCurrentStock() : nullptr;
    if (figure && stock) figure->SerializeDrawLines(stock, true);
}

bool CKtBaseView::OnDrawingFileCommand(std::uint32_t id)
{
    switch (id) {
    case kCmdSaveDrawings: SaveDrawings(true); return true;
    case kCmdReloadDrawings: {
        CKtMinuteFigure* figure = FindKLineFigure(false);
        StockUserInfo* stock = figure ? GetCurrentStock() : nullptr;
        if (!figure || !stock) return true;
        figure->OnToolCursor(0, 3, 1);
        figure->SerializeDrawLines(stock, false);
        return true;
    }
    case kCmdLineStyle:
        if (CKtMinuteFigure* figure = FindKLineFigure(false)) figure->ShowLineStyleDialog(this);
        return true;
    default: return false;
    }
}

// --- pop-ups and the menu page ---

int CKtBaseView::TrackPopup(const void* source, int x, int y, plat::Menu* menu, plat::Window* owner, int, void*)
{
    if (!owner) return 0;
    if (source != static_cast<const void*>(this)) {
        const plat::Point cursor = plat::getCursorPos();
        x = cursor.x;
        y = cursor.y;
    }
    // The chosen command goes to the owner, as the pop-up does for a menu that returns none.
    if (const std::uint32_t chosen = TrackPopupMenuEx(owner, menu, x, y, kTrackPopupFlags, 0))
        owner->send(plat::WM_COMMAND, chosen, 0);
    return 1;
}

void CKtBaseView::OnRButtonUp(std::uint32_t, int x, int y)
{
    if (!m_bActive || !dynamic_cast<CViewMenuPage*>(this)) return;
    RegisterViewMenuResources();
    COstMenu menu;
    if (!menu.LoadMenu(kIdrMenuPageContext)) return;
    plat::Menu* popup = menu.getSubMenu(0);
    if (!popup) return;
    TrackPopup(nullptr, x, y, popup, KeyTarget());
}

// --- document and page archive ---

void* CKtBaseView::GetViewDocument()
{
    if (plat::Document* own = document()) return own;
    auto* frame = dynamic_cast<CKtChildFrame*>(parentFrame());
    return frame ? frame->activeDocument() : nullptr;
}

void CKtBaseView::SerializeView(plat::Archive& ar) { CKtView::SerializeView(ar); }

bool CKtBaseView::Serialize(plat::Archive& ar)
{
    SerializeView(ar);
    return ar.isStoring();
}

// --- a picture of the view ---

bool CKtBaseView::PaintToBitmap(plat::Bitmap* bitmap, int)
{
    if (!bitmap) return false;
    const plat::Rect client = clientRect();
    if (client.isEmpty()) return false;
    *bitmap = plat::Bitmap::create(client.width(), client.height());
    if (bitmap->isNull()) return false;
    plat::Dc dc;
    dc.selectBitmap(*bitmap);
    onPrepareDc(dc, nullptr);
    plat::Rect rcView;
    GetViewRect(&rcView);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    EraseRect(&dc, plat::Rect{});
    DrawView(&dc);
    DrawObjects(&dc, rcView);
    DrawAfterObjects(&dc, rcView);
    DrawTitle(&dc, rcView);
    dc.setBkMode(oldMode);
    return true;
}

plat::Window* CKtBaseView::GetTopLevelMainWindow()
{
    static plat::WindowId top = 0;
    if (!plat::isWindow(top)) {
        top = 0;
        AppServices* app = GetAppServices();
        if (plat::Window* w = app ? app->GetMainWnd() : nullptr) {
            while (w->parent()) w = w->parent();
            top = w->id();
        }
    }
    return plat::Window::fromId(top);
}

// --- scrolling and the pane child ---

bool CKtBaseView::OnScrollBy(plat::Size size, bool doScroll)
{
    const plat::Point before = scrollPosition();
    scrollBy(size.cx, size.cy);
    const bool scrolled = scrollPosition() != before;
    if (scrolled && doScroll) updateWindow();
    return scrolled;
}

void CKtBaseView::RepositionBars(std::uint32_t, std::uint32_t, std::uint32_t paneId)
{
    if (plat::Window* pane = childById(paneId)) pane->moveWindow(clientRect());
}
