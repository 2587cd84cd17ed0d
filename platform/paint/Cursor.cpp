// Cursors on QCursor.
#include "platform/paint/Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace plat {

namespace {

Qt::CursorShape shapeFor(int id)
{
    switch (id) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

bool guiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

// The Qt cursor is made when the window layer first asks for it: a cursor needs the GUI
// application, while cursors themselves are made and kept before it exists (settings loaded
// at start, tests without a screen).
Cursor::Cursor() = default;
Cursor::Cursor(const Cursor&) = default;
Cursor& Cursor::operator=(const Cursor&) = default;
Cursor::~Cursor() = default;

Cursor Cursor::standard(int id)
{
    Cursor c;
    const Qt::CursorShape shape = shapeFor(id);
    c.id_ = shape == Qt::ArrowCursor ? IDC_ARROW : id;
    return c;
}

Cursor Cursor::fromImage(const Image& image, Point hotSpot)
{
    if (image.isNull())
        return Cursor();
    Cursor c;
    c.id_ = 0;
    c.image_ = image;
    c.hotSpot_ = {std::clamp(hotSpot.x, 0, image.width() - 1), std::clamp(hotSpot.y, 0, image.height() - 1)};
    return c;
}

Cursor Cursor::fromPattern(const std::vector<std::string>& rows, Point hotSpot)
{
    int w = 0;
    for (const std::string& r : rows)
        w = std::max(w, int(r.size()));
    const int h = int(rows.size());
    if (w == 0 || h == 0)
        return Cursor();
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < int(rows[size_t(y)].size()); ++x) {
            const char ch = rows[size_t(y)][size_t(x)];
            if (ch == 'X')
                img.setPixel(x, y, qRgb(0, 0, 0));
            else if (ch == 'o')
                img.setPixel(x, y, qRgb(255, 255, 255));
        }
    return fromImage(Image(Bitmap(img)), hotSpot);
}

const QCursor& Cursor::qcursor() const
{
    if (!cursor_ && guiApp()) {
        if (id_ != 0)
            cursor_ = std::make_shared<const QCursor>(shapeFor(id_));
        else
            cursor_ = std::make_shared<const QCursor>(QPixmap::fromImage(*image_.bitmap().image()),
                                                      hotSpot_.x, hotSpot_.y);
    }
    static const QCursor arrow(Qt::ArrowCursor);
    return cursor_ ? *cursor_ : arrow;
}

} // namespace plat
