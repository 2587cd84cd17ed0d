// Fonts: LOGFONT-like descriptions mapped onto the installed families.
#include "platform/paint/Font.h"

#include "platform/paint/Screen.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace plat {

namespace {

constexpr const char* kCjkSerif = "Noto Serif CJK SC";
constexpr const char* kCjkSans = "Noto Sans CJK SC";
constexpr const char* kLatinSans = "DejaVu Sans";
constexpr const char* kLatinSerif = "DejaVu Serif";
constexpr const char* kLatinMono = "DejaVu Sans Mono";
constexpr int kDefaultPixels = 12; // the size of the GUI font of the original desktop

struct FaceMap {
    const char* face;
    const char* family;
    bool serif; // which CJK family backs it up for Chinese text
};

// Faces the Parts name, and the installed families that stand in for them.
const FaceMap kFaces[] = {
    {"宋体", kCjkSerif, true},          {"新宋体", kCjkSerif, true},      {"SimSun", kCjkSerif, true},
    {"NSimSun", kCjkSerif, true},       {"仿宋", kCjkSerif, true},        {"仿宋_GB2312", kCjkSerif, true},
    {"FangSong", kCjkSerif, true},      {"FangSong_GB2312", kCjkSerif, true}, {"楷体", kCjkSerif, true},
    {"楷体_GB2312", kCjkSerif, true},   {"KaiTi", kCjkSerif, true},       {"KaiTi_GB2312", kCjkSerif, true},
    {"隶书", kCjkSerif, true},          {"黑体", kCjkSans, false},        {"SimHei", kCjkSans, false},
    {"微软雅黑", kCjkSans, false},      {"Microsoft YaHei", kCjkSans, false}, {"幼圆", kCjkSans, false},
    {"Arial", kLatinSans, false},       {"Arial Black", kLatinSans, false}, {"Helvetica", kLatinSans, false},
    {"Tahoma", kLatinSans, false},      {"Verdana", kLatinSans, false},   {"MS Sans Serif", kLatinSans, false},
    {"MS Shell Dlg", kLatinSans, false}, {"MS Shell Dlg 2", kLatinSans, false}, {"System", kLatinSans, false},
    {"Times New Roman", kLatinSerif, true}, {"Times", kLatinSerif, true}, {"MS Serif", kLatinSerif, true},
    {"Courier New", kLatinMono, false}, {"Courier", kLatinMono, false},   {"Fixedsys", kLatinMono, false},
    {"Lucida Console", kLatinMono, false}, {"Terminal", kLatinMono, false},
};

const FaceMap* lookupFace(const std::string& face)
{
    QString q = QString::fromStdString(face).trimmed();
    for (const FaceMap& f : kFaces)
        if (q.compare(QString::fromUtf8(f.face), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool installed(const QString& family)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::hasFamily(family);
}

bool hasNonAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return true;
    return false;
}

QFont build(const LogFont& lf)
{
    const std::string fam = Font::familyFor(lf.faceName);
    const FaceMap* f = lookupFace(lf.faceName);
    const bool serif = f ? f->serif : false;
    QStringList families{QString::fromStdString(fam)};
    // Chinese text in a Latin face falls back to a CJK family of the same kind.
    families << QString::fromUtf8(serif ? kCjkSerif : kCjkSans) << QString::fromUtf8(kLatinSans);
    QFont font;
    font.setFamilies(families);
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(QFont::Weight(std::clamp(lf.weight == FW_DONTCARE ? FW_NORMAL : lf.weight, 100, 900)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    int px = kDefaultPixels;
    if (lf.height < 0) {
        px = -lf.height;
    } else if (lf.height > 0) {
        // A positive height is the cell height (ascent + descent): scale from a sample size.
        QFont probe = font;
        probe.setPixelSize(100);
        QFontMetricsF fm(probe);
        const double cell = fm.ascent() + fm.descent();
        px = cell > 0 ? int(std::lround(lf.height * 100.0 / cell)) : lf.height;
    }
    font.setPixelSize(std::max(1, px));
    if (lf.width > 0) {
        QFontMetricsF fm(font);
        const double natural = fm.averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(lf.width * 100.0 / natural)), 1, 4000));
    }
    return font;
}

std::shared_ptr<const QFont> resolve(const LogFont& lf)
{
    static std::mutex mutex;
    static std::map<std::tuple<int, int, int, bool, bool, bool, std::string>, std::shared_ptr<const QFont>> cache;
    auto key = std::make_tuple(lf.height, lf.width, lf.weight, lf.italic, lf.underline, lf.strikeOut, lf.faceName);
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    if (cache.size() > 512)
        cache.clear();
    auto f = std::make_shared<const QFont>(build(lf));
    cache.emplace(key, f);
    return f;
}

LogFont defaultLogFont()
{
    LogFont lf;
    lf.height = -kDefaultPixels;
    lf.faceName = "宋体";
    lf.charSet = GB2312_CHARSET;
    return lf;
}

} // namespace

int fontHeightFromPoints(int points)
{
    // Rounded as the platform's multiply-divide rounds: half away from zero.
    return -int(std::lround(double(points) * logicalDpi() / 72.0));
}

Font::Font() : lf_(defaultLogFont()) {}
Font::Font(const LogFont& lf) : lf_(lf) {}

Font Font::defaultGui() { return Font(); }

std::string Font::familyFor(const std::string& faceName)
{
    if (const FaceMap* f = lookupFace(faceName))
        return f->family;
    if (!faceName.empty() && installed(QString::fromStdString(faceName)))
        return faceName;
    return hasNonAscii(faceName) ? kCjkSans : kLatinSans;
}

std::string Font::chineseFamilyFor(const std::string& faceName)
{
    const std::string family = familyFor(faceName);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return family;
    const QString q = QString::fromStdString(family);
    if (installed(q) && QFontDatabase::writingSystems(q).contains(QFontDatabase::SimplifiedChinese)) return family;
    const FaceMap* f = lookupFace(faceName);
    const QString cjk = QString::fromUtf8(f && f->serif ? kCjkSerif : kCjkSans);
    if (installed(cjk)) return cjk.toStdString();
    for (const QString& other : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (!QFontDatabase::isPrivateFamily(other)) return other.toStdString();
    return family;
}

namespace {
std::unique_ptr<LogFont>& menuFontOverride()
{
    static std::unique_ptr<LogFont> lf;
    return lf;
}
}  // namespace

LogFont Font::menuFont()
{
    if (menuFontOverride()) return *menuFontOverride();
    LogFont lf;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return lf;
    const QFont f = QGuiApplication::font();
    const QFontInfo info(f);
    lf.height = -std::max(1, info.pixelSize());
    lf.weight = info.bold() ? FW_BOLD : FW_NORMAL;
    lf.italic = info.italic();
    lf.faceName = info.family().toStdString();
    lf.charSet = QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::SimplifiedChinese) ? GB2312_CHARSET
                                                                                                           : DEFAULT_CHARSET;
    return lf;
}

void Font::setMenuFontForTests(const LogFont* lf)
{
    menuFontOverride() = lf ? std::make_unique<LogFont>(*lf) : nullptr;
}

bool Font::isFamilyInstalled(const std::string& family)
{
    return !family.empty() && installed(QString::fromStdString(family));
}

std::vector<std::string> Font::installedFamilies()
{
    std::vector<std::string> out;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return out;
    for (const QString& f : QFontDatabase::families())
        out.push_back(f.toStdString());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool Font::isFaceAvailable(const std::string& face)
{
    if (isFamilyInstalled(face))
        return true;
    const FaceMap* f = lookupFace(face);
    return f && installed(QString::fromUtf8(f->family));
}

std::string Font::resolvedFamily() const
{
    return QFontInfo(qfont()).family().toStdString();
}

const QFont& Font::qfont() const
{
    if (!font_)
        font_ = resolve(lf_);
    return *font_;
}

TextMetrics Font::metrics() const
{
    const QFont& f = qfont();
    QFontMetrics fm(f);
    TextMetrics tm;
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - f.pixelSize());
    tm.externalLeading = std::max(0, fm.leading());
    tm.aveCharWidth = fm.averageCharWidth();
    tm.maxCharWidth = fm.maxWidth();
    tm.weight = lf_.weight == FW_DONTCARE ? FW_NORMAL : lf_.weight;
    tm.italic = lf_.italic;
    return tm;
}

} // namespace plat
