// What the title strip tests share: skin images written into the temporary program folder,
// the title button file and advanced drawing settings.
#pragma once

#include "app/AppTestSupport.h"
#include "app/title/SelfDrawSettings.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"

#include <string>

namespace titletest {

// A bitmap of one colour.
inline plat::Bitmap Filled(int w, int h, plat::Color c)
{
    plat::Bitmap b(w, h);
    plat::Dc dc;
    dc.selectBitmap(b);
    dc.fillSolidRect(plat::Rect{0, 0, w, h}, c);
    return b;
}

// Writes <program folder>Face/<skin>/images/<name> as a BMP of one colour.
inline void WriteSkinImage(const std::filesystem::path& dir, int skin, const std::string& name,
                           int w, int h, plat::Color c)
{
    const std::filesystem::path folder = dir / "Face" / std::to_string(skin) / "images";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(plat::Image(Filled(w, h, c)).save((folder / name).string(), plat::ImageFormat::Bmp));
}

// The normal and hover images of a button in both skins.
inline void WriteButtonImages(const std::filesystem::path& dir, const std::string& name, int w, int h,
                              plat::Color normal, plat::Color hover)
{
    for (int skin : {3, 5}) {
        WriteSkinImage(dir, skin, name, w, h, normal);
        WriteSkinImage(dir, skin, name + ".bmp", w, h, hover);
    }
}

inline SelfDrawSettings Advanced()
{
    SelfDrawSettings s;
    s.nAdvanced = 1;
    s.nHeight = 24;
    s.nButMargin = 4;
    s.nButDistance = 4;
    s.clText = 0xFFFFFF;
    s.clSel = 0;
    s.clBackBegin = 0x7D7576;
    s.clBackEnd = 0x5F5859;
    s.clSelBegin = 0x7FDEFC;
    s.clSelEnd = 0x11B0E4;
    s.clBkBegin = 0x1E1EDB;
    s.clBkEnd = 0x111182;
    return s;
}

class TitleTest : public apptest::ProgramDirTest {
protected:
    void WriteButtonFile(const std::string& text) { apptest::WriteFile(dir / "Setting" / "TopTitleButton.cfg", text); }
    std::string ReadButtonFile() const { return apptest::ReadFile(dir / "Setting" / "TopTitleButton.cfg"); }
};

} // namespace titletest
