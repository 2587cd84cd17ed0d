// What the main frame's title-bar tests share: skin and settings pictures written as bitmap
// files, the current colour template, and a frame that keeps the moves it is asked for.
#pragma once

#include "app/AppTestSupport.h"
#include "app/mainframe/MainFrame.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mainframetest {

// The bytes of a bitmap file of one colour.
inline std::string BmpBytes(int w, int h, plat::Color c)
{
    plat::Bitmap bmp(w, h);
    bmp.fill(c);
    std::vector<std::uint8_t> bytes;
    plat::Image(bmp).saveToMemory(bytes, plat::ImageFormat::Bmp);
    return std::string(bytes.begin(), bytes.end());
}

// A frame whose caption moves are kept instead of run.
class MoveRecordingFrame : public CMainFrame {
public:
    std::vector<plat::LParam> moves;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_NCLBUTTONDOWN && int(w) == plat::HTCAPTION) {
            moves.push_back(l);
            return 0;
        }
        return CMainFrame::windowProc(msg, w, l);
    }
};

class TitleBarTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        m_foundStyle = GetPublicData()->GetPageStyle();
    }
    void TearDown() override
    {
        SetColourTemplate("");
        // The style flags decide the market pages and the page opening of later tests.
        GetPublicData()->GetPageStyle() = m_foundStyle;
        apptest::ProgramDirTest::TearDown();
    }
    void WriteSkin(int face, const std::string& name, int w, int h, plat::Color c)
    {
        apptest::WriteFile(dir / "Face" / std::to_string(face) / "images" / name, BmpBytes(w, h, c));
    }
    void WriteSetting(const std::string& name, const std::string& bytes)
    {
        apptest::WriteFile(dir / "Setting" / name, bytes);
    }
    // The current page style's colour template (a style of its own each time, so it loads).
    void SetColourTemplate(const std::string& name)
    {
        const std::string style = "风格" + std::to_string(++styles);
        std::filesystem::create_directories(dir / "Setting");
        std::ofstream(dir / "Setting" / "windowstyle.ini")
            << "[页面风格]\n当前风格=" << style << "\n配色模板=" << name << "\n字体模板=标准\n["
            << style << "]\n风格ID=1\n";
        GetPublicData()->LoadCurrentStyle();
    }
    int styles = 0;

private:
    PageStyleInfo m_foundStyle;
};

} // namespace mainframetest
