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

Cursor::Cursor() : cursor_(std::make_shared<const QCursor>(Qt::ArrowCursor)) {}
Cursor::Cursor(const Cursor&) = default;
Cursor& Cursor::operator=(const Cursor&) = default;
Cursor::~Cursor() = default;

Cursor Cursor::standard(int id)
{
    Cursor c;
    const Qt::CursorShape shape = shapeFor(id);
    c.id_ = shape == Qt::ArrowCursor ? IDC_ARROW : id;
    c.cursor_ = std::make_shared<const QCursor>(shape);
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
    // A pixmap needs the GUI application; without one the cursor keeps only its picture.
    if (guiApp())
        c.cursor_ = std::make_shared<const QCursor>(QPixmap::fromImage(*image.bitmap().image()), c.hotSpot_.x,
                                                    c.hotSpot_.y);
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
    static const QCursor arrow(Qt::ArrowCursor);
    return cursor_ ? *cursor_ : arrow;
}

} // namespace plat
