// Images and icons: checked loading through Qt's decoders, BMP/PNG saving, transparency.
#include "platform/paint/Image.h"

#include <algorithm>
#include <optional>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include "platform/base/BinaryRecord.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {

// Image files larger than this are refused before reading.
constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;

bool readFile(const std::string& path, QByteArray& out, std::string& error)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot open " + path;
        return false;
    }
    if (f.size() > kMaxFileBytes) {
        error = "image file too large";
        return false;
    }
    out = f.readAll();
    return true;
}

bool decode(const std::uint8_t* data, std::size_t size, QImage& out, ImageFormat& fmt, std::string& error)
{
    fmt = sniffImageFormat(data, size);
    if (!checkImageData(fmt, data, size, error))
        return false;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, imageFormatName(fmt));
    // The format is known from the bytes: Qt would otherwise load every image plugin it has to
    // ask each whether it reads them, even for the formats it decodes itself.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    QImage img = reader.read();
    if (img.isNull()) {
        error = "image cannot be decoded: " + reader.errorString().toStdString();
        return false;
    }
    out = std::move(img);
    return true;
}

ImageFormat formatForPath(const std::string& path)
{
    std::string ext;
    if (auto dot = path.find_last_of('.'); dot != std::string::npos)
        ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "bmp")
        return ImageFormat::Bmp;
    if (ext == "png")
        return ImageFormat::Png;
    return ImageFormat::Unknown;
}

} // namespace

namespace {

// Reads a file whole and hands its bytes to a loader from memory.
template <typename Target>
bool loadFileInto(Target& target, const std::string& path, std::string& error)
{
    QByteArray bytes;
    if (!readFile(path, bytes, error))
        return false;
    return target.loadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

} // namespace

bool Image::load(const std::string& path) { return loadFileInto(*this, path, error_); }

bool Image::loadFromMemory(const std::uint8_t* data, std::size_t size)
{
    QImage img;
    ImageFormat fmt;
    if (!decode(data, size, img, fmt, error_))
        return false;
    bitmap_ = Bitmap(img);
    format_ = fmt;
    error_.clear();
    return true;
}

namespace {

// A 24-bit bottom-up .bmp of an RGB32 image, byte for byte what Qt's writer makes: written here
// because Qt's writer loads every image plugin it has on its first use (to ask each whether it
// writes the format), which cost a first start milliseconds for the pictures it draws.
// None for a picture too large for the format's 32-bit sizes.
std::optional<std::vector<std::uint8_t>> bmpFileBytes(const QImage& img)
{
    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40;
    const int width = img.width(), height = img.height();
    const std::uint64_t rowBytes = (std::uint64_t(width) * 24 + 31) / 32 * 4;
    if (rowBytes * std::uint64_t(height) > 0xFFFFFFFFull - kFileHeader - kInfoHeader)
        return std::nullopt;
    const auto row = std::uint32_t(rowBytes);
    const std::uint32_t pixels = row * std::uint32_t(height);
    RecordWriter out(kFileHeader + kInfoHeader + pixels);
    out.bytes("BM", 2);
    out.u32(kFileHeader + kInfoHeader + pixels);
    out.u32(0);  // reserved
    out.u32(kFileHeader + kInfoHeader);
    out.u32(kInfoHeader);
    out.i32(width);
    out.i32(height);
    out.u16(1);   // planes
    out.u16(24);  // bits per pixel
    out.u32(0);   // no compression
    out.u32(pixels);
    // Qt's writer takes 72 dpi for an image without a resolution.
    out.i32(img.dotsPerMeterX() ? img.dotsPerMeterX() : 2834);
    out.i32(img.dotsPerMeterY() ? img.dotsPerMeterY() : 2834);
    out.u32(0);  // colours used
    out.u32(0);  // colours important
    std::vector<std::uint8_t> line(row, 0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* p = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* b = line.data();
        for (int x = 0; x < width; ++x, ++p) {
            *b++ = std::uint8_t(qBlue(*p));
            *b++ = std::uint8_t(qGreen(*p));
            *b++ = std::uint8_t(qRed(*p));
        }
        out.bytes(line.data(), line.size());
    }
    return out.take();
}

} // namespace

bool Image::saveToMemory(std::vector<std::uint8_t>& out, ImageFormat format) const
{
    if (isNull()) {
        error_ = "no image to save";
        return false;
    }
    if (format != ImageFormat::Bmp && format != ImageFormat::Png) {
        error_ = "images are saved as BMP or PNG only";
        return false;
    }
    const QImage& src = *bitmap_.image();
    // BMP carries no transparency: write the opaque pixels.
    if (format == ImageFormat::Bmp) {
        std::optional<std::vector<std::uint8_t>> bmp = bmpFileBytes(src.convertToFormat(QImage::Format_RGB32));
        if (!bmp) {
            error_ = "image too large for BMP";
            return false;
        }
        out = std::move(*bmp);
        return true;
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    const QImage img = src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!img.save(&buf, imageFormatName(format))) {
        error_ = "image cannot be encoded";
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool Image::save(const std::string& path, ImageFormat format) const
{
    if (format == ImageFormat::Unknown)
        format = formatForPath(path);
    std::vector<std::uint8_t> bytes;
    if (!saveToMemory(bytes, format))
        return false;
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !f.commit()) {
        error_ = "cannot write " + path;
        return false;
    }
    return true;
}

int Image::alphaAt(int x, int y) const
{
    if (isNull() || !bitmap_.image()->valid(x, y))
        return 0;
    return qAlpha(bitmap_.image()->pixel(x, y));
}

void Image::setKeyColor(Color key)
{
    if (isNull())
        return;
    QImage img = bitmap_.image()->convertToFormat(QImage::Format_ARGB32);
    const std::uint32_t k = toPixel(key) & 0xFFFFFFu;
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((p[x] & 0xFFFFFFu) == k)
                p[x] = 0;
    }
    bitmap_ = Bitmap(img);
}

bool Image::samePixels(const Image& other) const
{
    if (size() != other.size())
        return false;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (pixel(x, y) != other.pixel(x, y) || alphaAt(x, y) != other.alphaAt(x, y))
                return false;
    return true;
}

Image Image::copy(const Rect& r) const
{
    Image out;
    if (isNull())
        return out;
    QRect q = QRect(r.left, r.top, r.width(), r.height()) & bitmap_.image()->rect();
    if (q.isEmpty())
        return out;
    out.bitmap_ = Bitmap(bitmap_.image()->copy(q));
    out.format_ = format_;
    return out;
}

Image Image::scaled(int w, int h, bool smooth) const
{
    Image out;
    if (isNull() || w <= 0 || h <= 0)
        return out;
    out.bitmap_ = Bitmap(bitmap_.image()->scaled(w, h, Qt::IgnoreAspectRatio,
                                                 smooth ? Qt::SmoothTransformation : Qt::FastTransformation));
    out.format_ = format_;
    return out;
}

Image Image::greyed() const
{
    Image out;
    if (isNull())
        return out;
    QImage img = bitmap_.image()->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = p[x];
            // Lighter grey, so the picture reads as unavailable.
            const int g = 128 + qGray(c) / 2;
            p[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    out.bitmap_ = Bitmap(img);
    out.format_ = format_;
    return out;
}

void Image::draw(Dc& dc, int x, int y, int constantAlpha) const
{
    if (isNull())
        return;
    draw(dc, Rect{x, y, x + width(), y + height()}, constantAlpha);
}

void Image::draw(Dc& dc, const Rect& dest, int constantAlpha) const
{
    if (isNull())
        return;
    dc.drawBitmap(dest, bitmap_, Rect{0, 0, width(), height()}, constantAlpha);
}

// --- icons ---

bool ImageFrames::load(const std::string& path) { return loadFileInto(*this, path, error_); }

bool ImageFrames::loadFromMemory(const std::uint8_t* data, std::size_t size)
{
    const ImageFormat fmt = sniffImageFormat(data, size);
    if (!checkImageData(fmt, data, size, error_))
        return false;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, imageFormatName(fmt));
    reader.setAutoDetectImageFormat(false);  // as in decode
    reader.setAutoTransform(false);
    std::vector<Frame> frames;
    while (int(frames.size()) < kMaxFrames) {
        QImage img = reader.read();
        if (img.isNull())
            break;
        Frame f;
        f.image = Image(Bitmap(img));
        const int delay = reader.nextImageDelay();
        f.delayMs = delay <= 0 ? kDefaultDelayMs : std::max(delay, kMinDelayMs);
        frames.push_back(std::move(f));
        if (!reader.jumpToNextImage() && reader.imageCount() <= int(frames.size()))
            break;
    }
    if (frames.empty()) {
        error_ = "image cannot be decoded: " + reader.errorString().toStdString();
        return false;
    }
    frames_ = std::move(frames);
    error_.clear();
    return true;
}

const Image& ImageFrames::frame(int i) const
{
    static const Image none;
    return i >= 0 && i < count() ? frames_[std::size_t(i)].image : none;
}

int ImageFrames::delayMs(int i) const
{
    return i >= 0 && i < count() ? frames_[std::size_t(i)].delayMs : 0;
}

bool Icon::load(const std::string& path, int size)
{
    QByteArray bytes;
    if (!readFile(path, bytes, error_))
        return false;
    return loadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), size);
}

bool Icon::loadFromMemory(const std::uint8_t* data, std::size_t n, int size)
{
    const ImageFormat fmt = sniffImageFormat(data, n);
    if (fmt != ImageFormat::Ico) {
        // A PNG or BMP picture serves as an icon as well.
        Image img;
        if (!img.loadFromMemory(data, n)) {
            error_ = img.error();
            return false;
        }
        image_ = img;
        return true;
    }
    if (!checkImageData(fmt, data, n, error_))
        return false;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(n));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "ico");
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage img = reader.read();
        if (img.isNull())
            continue;
        auto score = [size](const QImage& im) { return size > 0 ? -std::abs(im.width() - size) : im.width(); };
        if (best.isNull() || score(img) > score(best) ||
            (score(img) == score(best) && img.depth() > best.depth()))
            best = img;
    }
    if (best.isNull()) {
        error_ = "icon cannot be decoded";
        return false;
    }
    Image img{Bitmap(best)};
    image_ = img;
    error_.clear();
    return true;
}

void Icon::draw(Dc& dc, int x, int y, int size) const
{
    if (isNull())
        return;
    if (size <= 0)
        image_.draw(dc, x, y);
    else
        image_.draw(dc, Rect{x, y, x + size, y + size});
}

} // namespace plat
