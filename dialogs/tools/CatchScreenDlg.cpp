#include "dialogs/tools/CatchScreenDlg.h"

#include "host/DialogOpeners.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Clipboard.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCatchFontFace = "MS Shell Dlg";
constexpr int kInfoLines = 6;
constexpr int kGuideMargin = 10;
constexpr int kRepaintWaitMs = 150;

plat::DialogTemplate CatchScreenTemplate()
{
    using D = CCatchScreenDlg;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = {};
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 281, 158};
    t.fontFace = kCatchFontFace;
    t.fontPointSize = 8;
    t.add(plat::DlgItemKind::Edit, D::kGuideId, {}, {0, 0, 100, 60}, plat::ES_MULTILINE | plat::ES_READONLY);
    t.editText(D::kTitleId, {0, 0, 200, 12});
    t.add(plat::DlgItemKind::Edit, D::kSourceId, {}, {0, 0, 200, 12}, plat::ES_MULTILINE);
    t.ltext("请输入图片标题和来源,按确定保存", D::kPromptId, {0, 0, 150, 10});
    t.pushButton("确定", D::kSaveId, {0, 0, 40, 14});
    return t;
}

} // namespace

void CCatchScreenDlg::CMyEdit::onMouseMove(std::uint32_t flags, plat::Point p)
{
    // Out of the mouse's way: to the other top corner.
    const plat::Rect r = rectInParent();
    onRight = !onRight;
    const int x = onRight ? screenWidth - kGuideJumpWidth : kGuideMargin;
    moveWindow(x, kGuideMargin, r.width(), r.height());
    COstEdit::onMouseMove(flags, p);
}

void CCatchScreenDlg::CMyEdit::onSetFocus(plat::WindowId previous)
{
    COstEdit::onSetFocus(previous);
    setSel(-1, -1);
}

CCatchScreenDlg::CCatchScreenDlg(plat::Bitmap snapshot) : COstBaseDialog(CatchScreenTemplate(), nullptr)
{
    const plat::Size screen = snapshot.isNull() ? plat::screenSize() : snapshot.size();
    m_nScreenWidth = screen.cx;
    m_nScreenHeight = screen.cy;
    if (snapshot.isNull()) {
        // The menu that chose the command has closed, but the windows under it are drawn
        // again only when their exposure comes back: let them, or the picture keeps the menu.
        plat::App::processEvents(kRepaintWaitMs);
        m_snapshot = plat::captureScreen({0, 0, screen.cx, screen.cy});
    } else {
        m_snapshot = snapshot;
    }
    m_guide.screenWidth = m_nScreenWidth;
    bindControl(kGuideId, m_guide);
}

CCatchScreenDlg::~CCatchScreenDlg() { destroy(); }

void CCatchScreenDlg::describeModal(plat::ModalRequest& req) const
{
    req.className = "CCatchScreenDlg";
    req.templateId = kTemplateId;
}

void CCatchScreenDlg::SetTexts(const std::string& title, const std::string& source)
{
    m_title = title;
    m_source = source;
    setDlgItemText(kTitleId, title);
    setDlgItemText(kSourceId, source);
}

bool CCatchScreenDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    setWindowPos(plat::HWND_TOPMOST, 0, 0, m_nScreenWidth, m_nScreenHeight, plat::SWP_SHOWWINDOW);
    const plat::Rect guide = m_guide.rectInParent();
    m_guide.moveWindow(kGuideMargin, kGuideMargin, guide.width(), guide.height());
    UpdateGuideText();
    setDlgItemText(kTitleId, m_title);
    setDlgItemText(kSourceId, m_source);
    ShowInputs(false);
    return true;
}

const char* CCatchScreenDlg::GuideText(bool drawing, bool selected)
{
    if (!drawing && !selected) return "\r\n\r\n\r\n·按下鼠标左键不放选择截取\r\n 范围\r\n·按ESC键退出";
    if (drawing && selected) return "\r\n\r\n\r\n·松开鼠标左键确定截取范围\r\n·按ESC键退出";
    if (!drawing && selected)
        return "\r\n\r\n\r\n·用鼠标左键调整截取范围的\r\n 大小和位置\r\n·截取范围内双击鼠标左键保存\r\n 图像，结束操作\r\n·"
               "点击鼠标右键重新选择";
    return "";
}

void CCatchScreenDlg::UpdateGuideText()
{
    const std::string text = GuideText(m_bDrawing, m_bSelected);
    m_guide.setText(text);
    FitGuideToText(text);
    m_guide.show(m_bInfo ? plat::SW_HIDE : plat::SW_SHOW);
}

// The box keeps its width (it jumps between the top corners by that width) and grows downwards
// until every line of the text shows; it never shrinks below its first size.
void CCatchScreenDlg::FitGuideToText(const std::string& text)
{
    const plat::Rect box = m_guide.rectInParent();
    if (m_guideHeight == 0) m_guideHeight = box.height();
    std::string lines;
    for (char c : text)
        if (c != '\r') lines += c;
    plat::Dc dc;
    dc.selectFont(m_guide.font());
    // The edit's own margins and frame: a few pixels each side and a spare line below.
    constexpr int kSideSpare = 8;
    plat::Rect measured{0, 0, std::max(box.width() - kSideSpare, 1), 0};
    dc.drawText(lines, measured, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    const int lineHeight = dc.getTextExtent("图").cy;
    const int height = std::max(m_guideHeight, measured.height() + lineHeight + kSideSpare);
    if (height != box.height()) m_guide.moveWindow(box.left, box.top, box.width(), height);
}

void CCatchScreenDlg::ShowInputs(bool show)
{
    for (int id : {kTitleId, kSourceId, kPromptId, kSaveId})
        if (plat::Window* w = item(id)) w->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CCatchScreenDlg::InvalidateOutsideGuide()
{
    // The guide box keeps its own painting unless the information box is up.
    invalidate(true);
}

bool CCatchScreenDlg::onEraseBkgnd(plat::Dc& dc)
{
    if (m_snapshot.isNull()) return COstBaseDialog::onEraseBkgnd(dc);
    plat::Dc source;
    source.selectBitmap(m_snapshot);
    dc.bitBlt(0, 0, m_snapshot.width(), m_snapshot.height(), source, 0, 0, plat::SRCCOPY);
    return true;
}

void CCatchScreenDlg::onPaint(plat::Dc& dc)
{
    if (m_bInfo && m_bSelected) DrawInfoBox(dc, m_tracker.trueRect());
    if (m_bSelected) m_tracker.draw(dc);
}

plat::Rect CCatchScreenDlg::InfoBoxRect(plat::Point cursor, plat::Size box, plat::Size screen)
{
    int left = cursor.x + 3, bottom = cursor.y - 3;
    if (cursor.x + box.cx >= screen.cx) left -= box.cx + 6;
    if (cursor.y - box.cy < 1) bottom += box.cy + 6;
    return {left, bottom - box.cy, left + box.cx, bottom};
}

void CCatchScreenDlg::DrawInfoBox(plat::Dc& dc, const plat::Rect& tracked)
{
    plat::LogFont lf;
    lf.faceName = "宋体";
    lf.height = -12;  // 9 points at 96 dots per inch
    const plat::Font oldFont = dc.selectFont(plat::Font(lf));
    const plat::TextMetrics tm = dc.getTextMetrics();
    const int line = tm.height + tm.externalLeading;
    const plat::Size box{dc.getTextExtent("顶点位置  ").cx, line * kInfoLines};
    const plat::Rect r = InfoBoxRect(m_cursor, box, {m_nScreenWidth, m_nScreenHeight});
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush(plat::rgb(255, 255, 255)));
    dc.rectangle(r);
    dc.setTextColor(plat::rgb(0x93, 0x93, 0x93));
    dc.setBkMode(plat::TRANSPARENT);
    const plat::Point screenCursor = clientToScreen(m_cursor);
    char lines[kInfoLines][48];
    std::snprintf(lines[0], sizeof lines[0], " 顶点位置 ");
    std::snprintf(lines[1], sizeof lines[1], " (%d,%d)", tracked.left, tracked.top);
    std::snprintf(lines[2], sizeof lines[2], " 矩形大小 ");
    std::snprintf(lines[3], sizeof lines[3], " (%d,%d)", tracked.width(), tracked.height());
    std::snprintf(lines[4], sizeof lines[4], " 光标坐标 ");
    std::snprintf(lines[5], sizeof lines[5], " (%d,%d)", screenCursor.x, screenCursor.y);
    for (int i = 0; i < kInfoLines; ++i) dc.textOut(r.left, r.top + 2 + i * line, lines[i]);
    dc.selectBrush(oldBrush);
    dc.selectFont(oldFont);
}

void CCatchScreenDlg::onMouseMove(std::uint32_t flags, plat::Point p)
{
    m_cursor = p;
    if (m_tracker.isTracking()) {
        m_tracker.trackTo(p);
        InvalidateOutsideGuide();
    } else if (m_bDrawing) {
        // From the press to the cursor, whichever way the mouse went.
        m_tracker.rect = {m_start.x, m_start.y, p.x, p.y};
        m_bSelected = true;
        InvalidateOutsideGuide();
    }
    UpdateGuideText();
}

void CCatchScreenDlg::onLButtonDown(std::uint32_t, plat::Point p)
{
    m_cursor = p;
    const int hit = m_bSelected ? m_tracker.hitTest(p) : plat::RectTracker::kHitNothing;
    m_bInfo = true;
    InvalidateOutsideGuide();
    if (hit == plat::RectTracker::kHitNothing && !m_bSelected) {
        m_start = p;
        m_bDrawing = true;
        InvalidateOutsideGuide();
    } else if (hit != plat::RectTracker::kHitNothing && m_bSelected) {
        // Moves or resizes with the mouse until the button is released.
        m_tracker.beginTrack(hit, p);
    }
    UpdateGuideText();
}

void CCatchScreenDlg::onLButtonUp(std::uint32_t, plat::Point p)
{
    m_cursor = p;
    if (m_tracker.isTracking()) {
        m_tracker.trackTo(p);
        m_tracker.endTrack();
    }
    m_bInfo = false;
    m_bDrawing = false;
    InvalidateOutsideGuide();
    UpdateGuideText();
}

void CCatchScreenDlg::onLButtonDblClk(std::uint32_t, plat::Point p)
{
    if (!m_bSelected || m_tracker.hitTest(p) != plat::RectTracker::kHitMiddle) return;
    const plat::Rect t = m_tracker.trueRect();
    const struct {
        int id;
        int x, y;
    } places[] = {{kPromptId, t.left, t.top - 30},
                  {kTitleId, t.left, t.top - 10},
                  {kSourceId, t.left, t.bottom + 10},
                  {kSaveId, t.left, t.bottom + 30}};
    for (const auto& place : places)
        if (plat::Window* w = item(place.id)) {
            const plat::Rect r = w->rectInParent();
            w->moveWindow(place.x, place.y, r.width(), r.height());
            w->show(plat::SW_SHOW);
        }
}

void CCatchScreenDlg::ClearSelection()
{
    m_bSelected = false;
    m_bDrawing = false;
    m_tracker.endTrack();
    m_tracker.rect = {-1, -1, -1, -1};
    InvalidateOutsideGuide();
}

void CCatchScreenDlg::onRButtonDown(std::uint32_t, plat::Point)
{
    if (m_bSelected) ClearSelection();
    ShowInputs(false);
    UpdateGuideText();
}

bool CCatchScreenDlg::onSetCursor(plat::WindowId window, int, plat::MsgId)
{
    if (window != id()) return false;
    const int hit = m_bSelected ? m_tracker.hitTest(m_cursor) : plat::RectTracker::kHitNothing;
    // Cursor 135 of the program is a cross hair.
    plat::setCursor(plat::Cursor::standard(hit == plat::RectTracker::kHitNothing ? plat::IDC_CROSS
                                                                                 : plat::RectTracker::cursorOf(hit)));
    return true;
}

void CCatchScreenDlg::OnCancel()
{
    // Esc first takes the selection away, then closes.
    if (m_bSelected) {
        ClearSelection();
        ShowInputs(false);
        UpdateGuideText();
        return;
    }
    COstBaseDialog::OnCancel();
}

bool CCatchScreenDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kSaveId) && code == plat::BN_CLICKED) {
        OnSave();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::Bitmap CCatchScreenDlg::CopyScreenArea(const plat::Rect& rect, bool forSaving)
{
    if (rect.isEmpty()) return {};
    const plat::Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_nScreenWidth),
                       std::min(rect.bottom, m_nScreenHeight)};
    if (r.isEmpty()) return {};
    const int w = r.width();
    const int titleBand = int(plat::toGbk(m_title).size()) / w * kBandStep + kBandStep;
    const int sourceBand = int(plat::toGbk(m_source).size()) / w * kBandStep + kBandStep;
    plat::Bitmap picture(w, titleBand + r.height() + sourceBand);
    plat::Dc dc;
    dc.selectBitmap(picture);
    const plat::Brush white(plat::rgb(255, 255, 255));
    plat::Dc source;
    const plat::Bitmap from = forSaving ? m_snapshot : plat::captureScreen(r);
    source.selectBitmap(from);
    if (forSaving) {
        dc.fillRect({0, 0, w, titleBand}, white);
        dc.bitBlt(0, titleBand, w, r.height(), source, r.left, r.top, plat::SRCCOPY);
        dc.fillRect({0, titleBand + r.height(), w, titleBand + r.height() + sourceBand}, white);
    } else {
        dc.bitBlt(0, 0, w, r.height(), source, 0, 0, plat::SRCCOPY);
    }
    dc.setTextColor(plat::rgb(0, 0, 0));
    dc.setBkMode(plat::TRANSPARENT);
    dc.textOut(0, 0, m_title);
    dc.textOut(0, titleBand + r.height(), m_source);
    dc.selectBitmap(plat::Bitmap());
    if (forSaving) plat::setClipboardBitmap(picture);
    return picture;
}

std::string CCatchScreenDlg::BitmapFileBytes(const plat::Bitmap& bitmap)
{
    std::vector<std::uint8_t> bytes;
    if (bitmap.isNull() || !plat::Image(bitmap).saveToMemory(bytes, plat::ImageFormat::Bmp)) return {};
    return std::string(bytes.begin(), bytes.end());
}

bool CCatchScreenDlg::SaveBitmapFile(const plat::Bitmap& bitmap, const std::string& path)
{
    if (bitmap.isNull() || path.empty()) return false;
    return plat::writeFileAtomic(path, BitmapFileBytes(bitmap));
}

void CCatchScreenDlg::OnSave()
{
    m_title = getDlgItemText(kTitleId);
    m_source = getDlgItemText(kSourceId);
    m_tracker.rect = m_tracker.normalized();
    const plat::Bitmap picture = CopyScreenArea(m_tracker.rect, true);
    plat::FileDialog save(false, "bmp", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, "*.bmp|*.bmp||", this);
    if (save.doModal() == plat::IDOK && SaveBitmapFile(picture, save.getPathName()))
        plat::messageBox(this, "保存完毕！", "提示");
    EndDialog(plat::IDOK);
}

void RegisterCatchScreenOpener()
{
    RegisterDialogOpener("CCatchScreenDlg", [](DialogRequest&) {
        CCatchScreenDlg dialog;
        return dialog.DoModal();
    });
}
