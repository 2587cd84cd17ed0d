// Windows saved as .bmp files, and the program's icon exported and replaced for a copy.
#include "common/BitmapExport.h"

#include "tests/common/TempProgramDir.h"
#include "tests/common/TestApp.h"

#include "platform/base/Path.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace bitmapexport_test {

std::uint32_t U32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + i]);
    return v;
}

class Painted : public plat::Window {
protected:
    void onPaint(plat::Dc& dc) override { dc.fillSolidRect(clientRect(), plat::rgb(10, 120, 200)); }
};

TEST(BitmapExport, AWindowOf100By50GivesThe32BitFileWithPixelOffset58)
{
    commontest::ScopedApp app;
    TempProgramDir dir;
    Painted w;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = {0, 0, 100, 50};
    ASSERT_TRUE(w.create(p));
    const std::string path = dir.path() + "chart.bmp";
    ASSERT_TRUE(SaveWindowAsBitmap(path, w));
    std::string file;
    ASSERT_TRUE(plat::readFile(path, file));
    ASSERT_EQ(file.size(), 14u + 44u + 100u * 50u * 4u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(U32(file, 2), 20058u);
    EXPECT_EQ(U32(file, 10), 58u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 100u);
    EXPECT_EQ(U32(file, 22), 50u);
    // The first pixel, blue green red: the painted colour.
    EXPECT_EQ(std::uint8_t(file[58]), 200);
    EXPECT_EQ(std::uint8_t(file[59]), 120);
    EXPECT_EQ(std::uint8_t(file[60]), 10);
    w.destroy();
}

plat::Image Plain(int w, int h, plat::Color c)
{
    plat::Bitmap bitmap(w, h);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, w, h}, c);
    return plat::Image(bitmap);
}

// The program's own pictures are drawn only where no file of the name is, whatever its letters,
// and what is written reads back as drawn, whole, with nothing left beside it.
TEST(BitmapExport, APictureIsSavedOnlyWhereNoneIs)
{
    commontest::ScopedApp app;
    TempProgramDir dir;
    const plat::Color drawn = plat::rgb(30, 140, 220);
    ASSERT_TRUE(plat::makeDirs(dir.path() + "Setting"));
    ASSERT_TRUE(plat::writeFileAtomic(dir.path() + "Setting/Mine.BMP", "the user's own picture"));
    struct Case {
        const char* name;
        bool draws;   // the drawing gives a picture
        bool written; // what SaveImageIfMissing answers
        const char* file;  // the file then at the name, looked up as the program does ("" none)
    };
    const Case cases[] = {
        {"Setting/status_Back.bmp", true, true, "Setting/status_Back.bmp"},
        {"Face/3/images/Mini.bmp", true, true, "Face/3/images/Mini.bmp"}, // its folders made
        {"setting/mine.bmp", true, false, "Setting/Mine.BMP"},
        {"Setting/STATUS_BACK.BMP", true, false, "Setting/status_Back.bmp"},
        {"Setting/none.bmp", false, false, ""},
    };
    for (const Case& c : cases) {
        int draws = 0;
        const bool written = SaveImageIfMissing(dir.path() + c.name, [&] {
            ++draws;
            return c.draws ? Plain(6, 4, drawn) : plat::Image();
        });
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(draws, c.written || !c.draws ? 1 : 0) << c.name;
        const std::string at = dir.path() + c.file;
        EXPECT_EQ(plat::fileExists(dir.path() + c.name), *c.file != 0) << c.name;
        if (!c.written) continue;
        EXPECT_EQ(plat::resolvePath(dir.path() + c.name), at) << c.name;
        plat::Image back;
        ASSERT_TRUE(back.load(at)) << c.name << ": " << back.error();
        EXPECT_TRUE(back.samePixels(Plain(6, 4, drawn))) << c.name;
        for (const plat::DirEntry& e : plat::listDir(plat::folderOf(at)))
            EXPECT_NE(e.name.front(), '.') << c.name << ": " << e.name; // no temporary beside it
    }
    std::string mine;
    ASSERT_TRUE(plat::readFile(dir.path() + "Setting/Mine.BMP", mine));
    EXPECT_EQ(mine, "the user's own picture");
}

TEST(BitmapExport, BitFieldsAndMissingDibsAreRefused)
{
    EXPECT_FALSE(BitmapToDIB(plat::Bitmap(4, 4), BI_BITFIELDS));
    EXPECT_FALSE(BitmapToDIB(plat::Bitmap(), BI_RGB));
    std::optional<DibBlock> dib = BitmapToDIB(plat::Bitmap(3, 2), BI_RGB);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->size(), 44u + 3u * 2u * 4u);
    TempProgramDir dir;
    EXPECT_FALSE(SaveDIBToFile(dir.path() + "x.bmp", nullptr));
    EXPECT_FALSE(SaveDIBToFile(dir.path() + "no/such/folder/x.bmp", &*dib));
}

// An .ico of one image of the given size, with a 1-byte image.
std::string OneImageIco(std::size_t imageBytes, std::uint8_t fill = 7, std::uint16_t count = 1)
{
    std::string out("\0\0\1\0", 4);
    out += char(count & 0xFF);
    out += char(count >> 8);
    std::uint32_t offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        out += std::string("\x20\x20\0\0\1\0\x20\0", 8);
        for (std::uint32_t v : {std::uint32_t(imageBytes), offset})
            for (int b = 0; b < 4; ++b) out += char((v >> (8 * b)) & 0xFF);
        offset += std::uint32_t(imageBytes);
    }
    for (int i = 0; i < count; ++i) out += std::string(imageBytes, char(fill));
    return out;
}

TEST(ProgramIcon, ReplacingChecksTheIcoAgainstTheCopysGroup)
{
    TempProgramDir dir;
    const std::string copy = dir.path() + "Fennick.exe";
    const std::string ico = dir.path() + "new.ico";
    const std::string sidecar = dir.path() + "Fennick.ico";
    EXPECT_EQ(ProgramIconPath(copy), sidecar);
    EXPECT_EQ(ReplaceProgramIcon("", ico), 0);
    EXPECT_EQ(ReplaceProgramIcon(copy, ico), -1);
    ASSERT_TRUE(plat::writeFileAtomic(copy, "program"));
    EXPECT_EQ(ReplaceProgramIcon(copy, ico), -2);
    EXPECT_EQ(ReplaceProgramIcon(copy, ""), -2) << "no icon chosen is an icon file that can't be opened";
    ASSERT_TRUE(plat::writeFileAtomic(ico, OneImageIco(10).substr(0, 20)));  // truncated
    EXPECT_EQ(ReplaceProgramIcon(copy, ico), -2);

    ASSERT_TRUE(plat::writeFileAtomic(sidecar, OneImageIco(10, 1)));
    ASSERT_TRUE(plat::writeFileAtomic(ico, OneImageIco(10, 2, 2)));
    EXPECT_EQ(ReplaceProgramIcon(copy, ico), -8);
    ASSERT_TRUE(plat::writeFileAtomic(ico, OneImageIco(11, 2)));
    EXPECT_EQ(ReplaceProgramIcon(copy, ico), -9);
    std::string now;
    ASSERT_TRUE(plat::readFile(sidecar, now));
    EXPECT_EQ(now, OneImageIco(10, 1)) << "a refused icon leaves the copy's as it was";

    ASSERT_TRUE(plat::writeFileAtomic(ico, OneImageIco(9, 3)));
    EXPECT_EQ(ReplaceProgramIcon(copy, ico), 1);
    ASSERT_TRUE(plat::readFile(sidecar, now));
    EXPECT_EQ(now, OneImageIco(9, 3));

    EXPECT_EQ(ReplaceProgramIconText(1, sidecar), "更改成功，更改后的文件是：" + sidecar + "!");
    EXPECT_EQ(ReplaceProgramIconText(-9, "a.ico"), "更改失败：a.ico文件不合法(图标数据长度不一至)!");
    EXPECT_EQ(ReplaceProgramIconText(-5, "a.ico"), "更改失败：内存不足!");
    EXPECT_EQ(ReplaceProgramIconText(42, "a.ico"), "未知的返回");
}

TEST(ProgramIcon, ExportWritesTheBuiltInGroupOrNothing)
{
    TempProgramDir dir;
    const std::string out = dir.path() + "icons/sub/Orvex.ico";
    if (!plat::resources::icon(kIdiProgramIcon)) {
        EXPECT_FALSE(ExportProgramIcon(out));
        EXPECT_FALSE(plat::fileExists(out));
    }
    plat::resources::addIcon(kIdiProgramIcon, [] { return plat::Image(plat::Bitmap(32, 32)); });
    ASSERT_TRUE(ExportProgramIcon(out));
    std::string file;
    ASSERT_TRUE(plat::readFile(out, file));
    ASSERT_GT(file.size(), 22u);
    EXPECT_EQ(file.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(std::uint8_t(file[6]), 32);
    EXPECT_EQ(U32(file, 18), 22u);
    EXPECT_EQ(U32(file, 14), file.size() - 22);
    plat::Icon icon;
    EXPECT_TRUE(icon.load(out)) << icon.error();
}

}  // namespace bitmapexport_test
