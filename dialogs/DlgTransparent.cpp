#include "dialogs/DlgTransparent.h"

#include "controls/ControlHost.h"
#include "common/DrawHelpers.h"
#include "controls/LoginPos.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

namespace {

constexpr int kGuideMinMargin = 8;

// A captionless pop-up without controls.
plat::DialogTemplate dlgTransparentTemplate()
{
    if (!plat::resources::contains(plat::ResourceKind::Dialog, CDlgTransparent::kDialogId)) {
        plat::DialogTemplate t;
        t.id = CDlgTransparent::kDialogId;
        t.rect = {0, 0, 317, 183};
        t.style = plat::WS_POPUP;
        t.exStyle = plat::WS_EX_TOPMOST;
        plat::resources::addDialog(std::move(t));
    }
    return plat::resources::dialog(CDlgTransparent::kDialogId).value_or(plat::DialogTemplate{});
}

bool FlagSet(int flags, int flag) { return (flags & flag) == flag; }

} // namespace

CDlgTransparent::CDlgTransparent(plat::Window* parent) : COstBaseDialog(dlgTransparentTemplate(), parent) {}

CDlgTransparent::~CDlgTransparent() = default;

plat::Region CDlgTransparent::ShapeOf(const plat::Bitmap& picture, plat::Color key)
{
    std::vector<plat::Rect> runs;
    const int W = picture.width();
    const int H = picture.height();
    for (int y = 0; y < H; ++y) {
        int x = 0;
        while (x < W) {
            while (x < W && picture.pixel(x, y) == key) ++x;
            const int start = x;
            while (x < W && picture.pixel(x, y) != key) ++x;
            if (x > start) runs.push_back(plat::Rect{start, y, x, y + 1});
        }
    }
    return plat::Region::fromRects(runs);
}

plat::Rect CDlgTransparent::PlaceFor(const plat::Rect& M, bool hasMain, int W, int H, int flags, plat::Size screen)
{
    const int w = W - 2;
    const int h = H - 2;
    if (hasMain && M.right < M.left + w + kGuideMinMargin) {
        const int left = screen.cx / 2 - W / 2;
        const int top = screen.cy / 2 - H / 2;
        return plat::Rect{left, top, left + W, top + H};
    }
    int x = 0, y = 0;
    if (FlagSet(flags, 0x1000)) {
        x = M.left + 58;
        y = M.top + 88;
    } else if (FlagSet(flags, 0x2000)) {
        x = M.right - w - 42;
        y = M.top + 88;
    } else if (FlagSet(flags, 0x4000)) {
        x = M.left + M.width() / 2 - w / 2 + 8;
        y = M.bottom - h - 72;
    } else {
        x = M.left + M.width() / 2 - w / 2 + 8;
        y = M.top + M.height() / 2 - h / 2 + 8;
    }
    return plat::Rect{x, y, x + w, y + h};
}

bool CDlgTransparent::OnInitDialog()
{
    modifyExStyle(0, plat::WS_EX_TOPMOST);
    // Without its picture the prompt stays an empty window that Esc closes.
    if (!LoadBmpFile(m_picture, m_strPicturePath, nullptr)) {
        m_picture = plat::Bitmap();
        return false;
    }
    const int W = m_picture.width();
    const int H = m_picture.height();
    if (W <= 0 || H <= 0) {
        EndDialog(plat::IDOK);
        return true;
    }
    const plat::Region shape = ShapeOf(m_picture, m_clrKey);
    setWindowRegion(&shape);

    plat::MdiFrame* main = HostMainFrame();
    const bool hasMain = main && main->exists();
    const plat::Rect M = hasMain ? main->windowRect() : plat::Rect{};
    const plat::Size screen{plat::getSystemMetrics(plat::SM_CXSCREEN), plat::getSystemMetrics(plat::SM_CYSCREEN)};
    moveWindow(PlaceFor(M, hasMain, W, H, m_nPlaceFlags, screen));

    static const struct {
        const char* key;
        int id;
    } kKeys[] = {{"Pos_Ok", kIdOk}, {"Pos_Cancel", kIdCancel}};
    for (const auto& k : kKeys) {
        ::ControlItem read;
        int flag = 1;
        const plat::Rect r = ReadControlPos(m_strSectionName, k.key, read, flag);
        if (r.width() <= 0 || r.height() <= 0) continue;
        m_items.push_back(ControlItem{r, k.id});
    }
    return true;
}

void CDlgTransparent::onPaint(plat::Dc& dc)
{
    if (HasPicture()) dc.drawBitmap(0, 0, m_picture);
}

void CDlgTransparent::onLButtonDown(std::uint32_t, plat::Point p)
{
    for (const ControlItem& item : m_items) {
        if (!item.rect.contains(p)) continue;
        EndDialog(item.id == kIdOk ? plat::IDOK : plat::IDCANCEL);
        return;
    }
    post(plat::WM_NCLBUTTONDOWN, plat::WParam(plat::HTCAPTION), plat::makeLParam(p.x, p.y));
}

void CDlgTransparent::onDestroy()
{
    COstBaseDialog::onDestroy();
    m_picture = plat::Bitmap();
}
