// Clipboard on QClipboard; private formats travel as MIME types of our own.
#include "platform/paint/Clipboard.h"

#include "platform/paint/Bitmap.h"

#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <map>
#include <mutex>

namespace plat {

namespace {

constexpr unsigned kFirstFormatId = 0xC000;

QClipboard* board()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QString mimeFor(const std::string& name)
{
    // Percent-encoded, so any name makes a valid MIME subtype.
    return QStringLiteral("application/x-orvex-") +
           QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding());
}

} // namespace

bool setClipboardText(const std::string& text)
{
    QClipboard* cb = board();
    if (!cb)
        return false;
    cb->setText(QString::fromStdString(text));
    return true;
}

std::string getClipboardText()
{
    QClipboard* cb = board();
    return cb ? cb->text().toStdString() : std::string();
}

unsigned registerClipboardFormat(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, unsigned> ids;
    if (name.empty())
        return 0;
    std::lock_guard lock(mutex);
    auto [it, added] = ids.emplace(name, kFirstFormatId + unsigned(ids.size()));
    return it->second;
}

bool setClipboardData(const std::string& formatName, const std::vector<std::uint8_t>& bytes, bool keepOthers)
{
    QClipboard* cb = board();
    if (!cb || formatName.empty())
        return false;
    auto* data = new QMimeData;
    if (keepOthers) {
        if (const QMimeData* old = cb->mimeData())
            for (const QString& f : old->formats())
                data->setData(f, old->data(f));
    }
    data->setData(mimeFor(formatName), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    cb->setMimeData(data); // the clipboard owns it
    return true;
}

bool getClipboardData(const std::string& formatName, std::vector<std::uint8_t>& bytes)
{
    QClipboard* cb = board();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    const QString mime = mimeFor(formatName);
    if (!data || !data->hasFormat(mime))
        return false;
    const QByteArray b = data->data(mime);
    bytes.assign(b.begin(), b.end());
    return true;
}

bool isClipboardFormatAvailable(const std::string& formatName)
{
    QClipboard* cb = board();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    return data && data->hasFormat(mimeFor(formatName));
}

void emptyClipboard()
{
    if (QClipboard* cb = board())
        cb->clear();
}

bool setClipboardHtml(const std::string& html, bool keepOthers)
{
    QClipboard* cb = board();
    if (!cb)
        return false;
    auto* data = new QMimeData;
    if (keepOthers) {
        if (const QMimeData* old = cb->mimeData())
            for (const QString& f : old->formats())
                data->setData(f, old->data(f));
    }
    data->setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
    cb->setMimeData(data); // the clipboard owns it
    return true;
}

std::string getClipboardHtml()
{
    QClipboard* cb = board();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    return data && data->hasHtml() ? data->html().toStdString() : std::string();
}

bool setClipboardBitmap(const Bitmap& bitmap)
{
    QClipboard* cb = board();
    if (!cb || bitmap.isNull())
        return false;
    cb->setImage(bitmap.image()->copy());
    return true;
}

Bitmap getClipboardBitmap()
{
    QClipboard* cb = board();
    if (!cb)
        return {};
    const QImage image = cb->image();
    return image.isNull() ? Bitmap() : Bitmap(image);
}

} // namespace plat
