// Text: draw-text flags, text out alignment, extents, and Chinese faces resolved to real glyphs.
#include <algorithm>
#include <string>
#include <vector>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

using namespace plat;
using painttest::inkBox;

namespace {

constexpr Color kWhite = 0xFFFFFF;

Font font(const char* face, int height, int weight = FW_NORMAL)
{
    LogFont lf;
    lf.faceName = face;
    lf.height = height;
    lf.weight = weight;
    return Font(lf);
}

} // namespace

TEST(DcText, CentredSingleLineLandsInTheMiddle)
{
    QImage img = painttest::whiteImage(200, 60);
    Dc dc(img);
    dc.selectFont(font("Arial", -16));
    dc.setBkMode(TRANSPARENT);
    Rect r{0, 0, 200, 60};
    dc.drawText("HHHH", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rect ink = inkBox(img, kWhite);
    ASSERT_FALSE(ink.isEmpty());
    // Capitals without descenders: the ink centre sits on the rectangle's centre (the
    // cell's descent pulls it up by a few pixels at most).
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 4.0);

    // Right and bottom alignment put the text against those edges.
    QImage img2 = painttest::whiteImage(200, 60);
    Dc dc2(img2);
    dc2.selectFont(font("Arial", -16));
    Rect r2{0, 0, 200, 60};
    dc2.setBkMode(TRANSPARENT);
    dc2.drawText("HHHH", r2, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    Rect ink2 = inkBox(img2, kWhite);
    EXPECT_GE(ink2.right, 195);
    EXPECT_GE(ink2.bottom, 50);
}

TEST(DcText, EndEllipsisShortensToFitAndCalcRectMeasures)
{
    QImage img = painttest::whiteImage(300, 40);
    Dc dc(img);
    dc.selectFont(font("Arial", -14));
    dc.setBkMode(TRANSPARENT);
    const std::string longText = "A very long instrument name that cannot fit";
    const Size full = dc.getTextExtent(longText);
    Rect narrow{10, 5, 90, 30};
    dc.drawText(longText, narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    Rect ink = inkBox(img, kWhite);
    EXPECT_LE(ink.right, 90);
    EXPECT_GT(ink.right, 60); // drawn close to the edge, with the dots

    // Without ellipsis but clipped: drawing stops at the edge as well.
    QImage clip = painttest::whiteImage(300, 40);
    Dc cdc(clip);
    cdc.selectFont(font("Arial", -14));
    Rect cr{10, 5, 90, 30};
    cdc.drawText(longText, cr, DT_SINGLELINE);
    EXPECT_LE(inkBox(clip, kWhite).right, 90);

    // Calc-rect measures without drawing.
    QImage calc = painttest::whiteImage(300, 40);
    Dc mdc(calc);
    mdc.selectFont(font("Arial", -14));
    Rect m{10, 5, 11, 6};
    const int h = mdc.drawText(longText, m, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(m.left, 10);
    EXPECT_EQ(m.top, 5);
    EXPECT_EQ(m.width(), full.cx);
    EXPECT_EQ(m.height(), full.cy);
    EXPECT_EQ(h, full.cy);
    EXPECT_TRUE(inkBox(calc, kWhite).isEmpty());

    // Word break over a narrow rectangle gives several lines.
    Rect wb{0, 0, 120, 0};
    const int hw = mdc.drawText(longText, wb, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(hw, 3 * full.cy);
    EXPECT_LE(wb.right, 120);
    EXPECT_EQ(wb.bottom, hw);
    // Explicit line breaks without word break.
    Rect lines{0, 0, 200, 0};
    EXPECT_EQ(mdc.drawText("one\ntwo\r\nthree", lines, DT_CALCRECT), 3 * full.cy);
}

TEST(DcText, PrefixCharactersAndOpaqueBackground)
{
    QImage img = painttest::whiteImage(120, 30);
    Dc dc(img);
    dc.selectFont(font("Arial", -14));
    Rect m1{0, 0, 1, 1}, m2{0, 0, 1, 1};
    dc.drawText("&File", m1, DT_SINGLELINE | DT_CALCRECT);
    dc.drawText("File", m2, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(m1.width(), m2.width()); // the & is not shown
    Rect m3{0, 0, 1, 1};
    dc.drawText("&File", m3, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(m3.width(), m2.width());

    // Opaque mode fills behind the text only, not the whole rectangle.
    dc.setBkMode(OPAQUE);
    dc.setBkColor(rgb(0, 0, 255));
    Rect r{0, 0, 120, 30};
    dc.drawText("Hi", r, DT_SINGLELINE | DT_LEFT | DT_TOP);
    EXPECT_EQ(painttest::px(img, 1, 1), rgb(0, 0, 255));
    EXPECT_EQ(painttest::px(img, 110, 1), kWhite);
}

TEST(DcText, TextOutAlignmentFlags)
{
    struct Case {
        unsigned align;
        bool rightOfX;  // ink starts at or right of x
        bool belowY;    // ink starts at or below y
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, true, true},
        {TA_RIGHT | TA_TOP, false, true},
        {TA_LEFT | TA_BOTTOM, true, false},
        {TA_LEFT | TA_BASELINE, true, false},
    };
    for (const Case& c : cases) {
        QImage img = painttest::whiteImage(200, 80);
        Dc dc(img);
        dc.selectFont(font("Arial", -16));
        dc.setBkMode(TRANSPARENT);
        dc.setTextAlign(c.align);
        dc.textOut(100, 40, "HH");
        Rect ink = inkBox(img, kWhite);
        ASSERT_FALSE(ink.isEmpty()) << c.align;
        if (c.rightOfX)
            EXPECT_GE(ink.left, 99) << c.align;
        else
            EXPECT_LE(ink.right, 101) << c.align;
        if (c.belowY)
            EXPECT_GE(ink.top, 40) << c.align;
        else
            EXPECT_LE(ink.bottom, 41) << c.align;
    }
    // Centred text straddles x; update-cp advances the current position by the width.
    QImage img = painttest::whiteImage(200, 80);
    Dc dc(img);
    dc.selectFont(font("Arial", -16));
    dc.setTextAlign(TA_CENTER);
    dc.setBkMode(TRANSPARENT);
    dc.textOut(100, 10, "HHHH");
    Rect ink = inkBox(img, kWhite);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
    dc.setTextAlign(TA_UPDATECP);
    dc.moveTo(5, 50);
    dc.textOut(0, 0, "HH");
    EXPECT_EQ(dc.currentPosition().x, 5 + dc.getTextExtent("HH").cx);
}

TEST(DcText, ChineseFacesMapToFontsWithTheGlyphs)
{
    for (const char* face : {"宋体", "新宋体", "楷体_GB2312", "黑体", "仿宋_GB2312", "微软雅黑"}) {
        Font f = font(face, -16);
        const std::string fam = f.resolvedFamily();
        EXPECT_NE(fam.find("CJK"), std::string::npos) << face << " -> " << fam;
        QFontMetrics fm(f.qfont());
        EXPECT_TRUE(fm.inFont(QChar(0x5B8B))) << face; // 宋
        EXPECT_TRUE(fm.inFont(QChar(0x6DA8))) << face; // 涨
    }
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "System"})
        EXPECT_NE(font(face, -12).resolvedFamily().find("DejaVu"), std::string::npos) << face;
}

TEST(DcText, SongTiTextRendersGlyphsNotBoxes)
{
    // Two different characters must give different pixels; a missing glyph draws the same
    // box for both.
    auto render = [](const char* text) {
        QImage img = painttest::whiteImage(40, 30);
        Dc dc(img);
        dc.selectFont(font("宋体", -20));
        dc.setBkMode(TRANSPARENT);
        dc.textOut(2, 2, text);
        return img;
    };
    const QImage a = render("涨"), b = render("跌"), c = render("\xEF\xBF\xBF"); // U+FFFF: no glyph
    EXPECT_FALSE(inkBox(a, kWhite).isEmpty());
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    // Chinese text in a Latin face falls back to a CJK family.
    QImage img = painttest::whiteImage(60, 30);
    Dc dc(img);
    dc.selectFont(font("Arial", -20));
    dc.setBkMode(TRANSPARENT);
    dc.textOut(2, 2, "上证");
    EXPECT_GT(inkBox(img, kWhite).width(), 25);
}

TEST(DcText, FontHeightsWeightAndMetrics)
{
    QImage img = painttest::whiteImage(10, 10);
    Dc dc(img);
    // Negative: character height; positive: cell height.
    dc.selectFont(font("Arial", -20));
    TextMetrics neg = dc.getTextMetrics();
    EXPECT_EQ(neg.height - neg.internalLeading, 20);
    dc.selectFont(font("Arial", 20));
    TextMetrics pos = dc.getTextMetrics();
    EXPECT_NEAR(pos.height, 20, 1);
    EXPECT_EQ(dc.getTextExtent("x").cy, pos.height);
    // Bold is wider than normal; select returns the font selected before.
    Font bold = font("Arial", -20, FW_BOLD);
    Font old = dc.selectFont(bold);
    EXPECT_EQ(old.logFont().height, 20);
    const int wb = dc.getTextExtent("WWWW").cx;
    dc.selectFont(font("Arial", -20));
    EXPECT_GT(wb, dc.getTextExtent("WWWW").cx);
    // Points to pixels through the screen's resolution: 9 points at 96 dpi are 12 pixels.
    EXPECT_EQ(fontHeightFromPoints(72), -logicalDpi()); // one inch
    if (logicalDpi() == 96) {
        EXPECT_EQ(fontHeightFromPoints(9), -12);
    }
    EXPECT_EQ(fontHeightFromPoints(0), 0);
    int widths[3] = {};
    EXPECT_TRUE(dc.getCharWidth(U'a', U'c', widths));
    EXPECT_GT(widths[0], 0);
}

// Widths are kept by font and text: the same texts measured in fonts that take turns, twice
// over, give each font's own width every time, and right-aligned text ends at the right edge.
TEST(DcText, RepeatedTextsTakeTheWidthOfTheFontSelected)
{
    struct Case {
        const char* face;
        int height, weight;
    };
    const Case cases[] = {{"Arial", -12, FW_NORMAL}, {"Arial", -24, FW_NORMAL}, {"Arial", -12, FW_BOLD},
                          {"宋体", -12, FW_NORMAL}, {"宋体", -16, FW_NORMAL}};
    const char* texts[] = {"WWWW", "-15.26", "股票000", ""};
    QImage img = painttest::whiteImage(300, 40);
    Dc dc(img);
    dc.setBkMode(TRANSPARENT);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            const Font f = font(c.face, c.height, c.weight);
            dc.selectFont(f);
            const QFontMetrics fm(f.qfont());
            for (const char* text : texts) {
                EXPECT_EQ(dc.getTextExtent(text).cx, fm.horizontalAdvance(QString::fromUtf8(text)))
                    << c.face << " " << c.height << " " << c.weight << " '" << text << "' pass " << pass;
            }
            img.fill(Qt::white);
            Rect r{0, 0, 300, 40};
            dc.drawText("WWWW", r, DT_RIGHT | DT_SINGLELINE);
            const Rect ink = inkBox(img, kWhite);
            ASSERT_FALSE(ink.isEmpty()) << c.face << " " << c.height;
            EXPECT_NEAR(ink.right, 300, 4) << c.face << " " << c.height << " pass " << pass;
            EXPECT_NEAR(ink.left, 300 - fm.horizontalAdvance(QStringLiteral("WWWW")), 4) << c.face << " " << c.height;
        }
    }
}

TEST(DcText, TheMenuFontAndInstalledFamilies)
{
    const LogFont menu = Font::menuFont();
    EXPECT_LT(menu.height, 0);
    EXPECT_FALSE(menu.faceName.empty());
    EXPECT_TRUE(Font::isFamilyInstalled("DejaVu Sans"));
    EXPECT_TRUE(Font::isFamilyInstalled("Noto Sans CJK SC"));
    EXPECT_FALSE(Font::isFamilyInstalled("No Such Family 42"));
    EXPECT_FALSE(Font::isFamilyInstalled(""));
    EXPECT_EQ(Font::familyFor("Noto Sans CJK SC"), "Noto Sans CJK SC");
    const std::vector<std::string> families = Font::installedFamilies();
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    EXPECT_EQ(std::find(families.begin(), families.end(), "宋体"), families.end());
    // A face the system lacks counts through its stand-in; a face with none does not.
    EXPECT_TRUE(Font::isFaceAvailable("宋体"));
    EXPECT_TRUE(Font::isFaceAvailable("DejaVu Sans"));
    EXPECT_FALSE(Font::isFaceAvailable("No Such Family 42"));
    EXPECT_EQ(QFontDatabase::writingSystems("Noto Sans CJK SC").contains(QFontDatabase::SimplifiedChinese), true);

    LogFont given;
    given.height = -15;
    given.faceName = "宋体";
    given.charSet = GB2312_CHARSET;
    Font::setMenuFontForTests(&given);
    EXPECT_EQ(Font::menuFont(), given);
    Font::setMenuFontForTests(nullptr);
    EXPECT_EQ(Font::menuFont(), menu);
}

// Text drawn from the kept shaping lands on the same pixels as the painter's own text, the first
// time and again from the cache, in every face, size and decoration a table uses.
TEST(DcText, KeptShapingDrawsTheSamePixelsAsThePainter)
{
    struct Case {
        const char* face;
        int height, weight;
        bool underline, strikeOut = false;
    };
    const Case cases[] = {{"Arial", -12, FW_NORMAL, false},      {"Arial", -13, FW_BOLD, false},
                          {"宋体", -12, FW_NORMAL, false},       {"宋体", -16, FW_BOLD, false},
                          {"Arial", -12, FW_NORMAL, true},       {"宋体", -14, FW_NORMAL, true},
                          {"Arial", -13, FW_BOLD, true},         {"宋体", -12, FW_BOLD, true},
                          {"Arial", -12, FW_NORMAL, false, true}, {"宋体", -15, FW_NORMAL, true, true}};
    const char* texts[] = {"12.34", "-0.56%", "浦发银行", "  1,234.5万", "fi ffl &x", "↑↓▲",
                           "a\tb", "😀9",    "N",        "7.5 ",        "a浦b",     "é̃x"};
    for (const Case& c : cases) {
        LogFont lf;
        lf.faceName = c.face;
        lf.height = c.height;
        lf.weight = c.weight;
        lf.underline = c.underline;
        lf.strikeOut = c.strikeOut;
        const Font f(lf);
        for (const char* text : texts) {
            const QString q = QString::fromUtf8(text);
            QImage want = painttest::whiteImage(220, 40);
            {
                QPainter p(&want);
                p.setFont(f.qfont());
                p.setPen(QColor(200, 0, 0));
                p.drawText(QPoint(5, 4 + QFontMetrics(f.qfont()).ascent()), q);
            }
            for (int pass = 0; pass < 2; ++pass) {
                const std::string where = std::string(c.face) + " " + std::to_string(c.height) + " '" + text +
                                          "' pass " + std::to_string(pass);
                QImage out = painttest::whiteImage(220, 40);
                Dc dc(out);
                dc.selectFont(f);
                dc.setBkMode(TRANSPARENT);
                dc.setTextColor(rgb(200, 0, 0));
                dc.textOut(5, 4, text);
                EXPECT_TRUE(out == want) << "text out, " << where;
                out.fill(Qt::white);
                Rect r{5, 4, 220, 40};
                dc.drawText(text, r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
                EXPECT_TRUE(out == want) << "draw text, " << where;
            }
        }
    }
}

// The kept widths and shapings are told apart by font, however many fonts come and go: more
// fonts than are kept at once, each measured and drawn again after all the others, still take
// their own width and glyphs (and a font equal to one seen, not a copy of it, takes the same).
TEST(DcText, KeptTextsFollowTheirFontPastTheFontsKeptAtOnce)
{
    std::vector<LogFont> fonts;
    for (const char* face : {"Arial", "宋体"})
        for (int height = -6; height >= -45; --height)
            for (int weight : {FW_NORMAL, FW_BOLD})
                for (bool underline : {false, true}) {
                    LogFont lf;
                    lf.faceName = face;
                    lf.height = height;
                    lf.weight = weight;
                    lf.underline = underline;
                    fonts.push_back(lf);
                }
    ASSERT_GT(fonts.size(), 300u);
    const char* text = "W1.5";
    const QString q = QString::fromUtf8(text);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < fonts.size(); i += pass == 0 ? 1 : 7) {
            const Font f(fonts[i]);
            const std::string where = fonts[i].faceName + " " + std::to_string(fonts[i].height) + " " +
                                      std::to_string(fonts[i].weight) + (fonts[i].underline ? " u" : "") +
                                      " pass " + std::to_string(pass);
            QImage out = painttest::whiteImage(120, 60);
            Dc dc(out);
            // A fresh font equal to the first: its own data, the same width and pixels.
            dc.selectFont(pass == 0 ? f : Font(fonts[i]));
            EXPECT_EQ(dc.getTextExtent(text).cx, QFontMetrics(f.qfont()).horizontalAdvance(q)) << where;
            if (i % 5 != 0)
                continue;
            QImage want = painttest::whiteImage(120, 60);
            {
                QPainter p(&want);
                p.setFont(f.qfont());
                p.setPen(QColor(0, 0, 0));
                p.drawText(QPoint(2, 2 + QFontMetrics(f.qfont()).ascent()), q);
            }
            dc.setBkMode(TRANSPARENT);
            dc.textOut(2, 2, text);
            EXPECT_TRUE(out == want) << where;
        }
    }
}
