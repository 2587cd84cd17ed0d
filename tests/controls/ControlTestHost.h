// A top-level window for the control tests: records the commands its children send, answers
// "Open DataTip" with a help section, and sets known system colours.
#pragma once

#include "common/SysColorSet.h"
#include "controls/KtDataTip.h"
#include "controls/resources/ControlResources.h"
#include "ControlsTestApp.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Window.h"

#include <QImage>

#include <string>
#include <vector>

namespace ctltest {

class CommandHost : public plat::Window {
public:
    struct Command {
        std::uint32_t id, code;
    };
    std::vector<Command> commands;
    std::string helpSection;

    bool Make(const plat::Rect& r = {100, 100, 400, 300})
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = r;
        return create(p);
    }
    int Count(std::uint32_t id) const
    {
        int n = 0;
        for (const Command& c : commands)
            n += c.id == id;
        return n;
    }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId) override
    {
        commands.push_back({id, code});
        return true;
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == OpenDataTipMessage() && w == 0 && l && !helpSection.empty()) {
            *reinterpret_cast<std::string*>(l) = helpSection;
            return l;
        }
        return 0;
    }
};

// Known system colours, distinct from one another and from the classic four.
inline constexpr plat::Color kTestFace = plat::rgb(200, 190, 180);
inline constexpr plat::Color kTestHilite = plat::rgb(250, 240, 230);
inline constexpr plat::Color kTestShadow = plat::rgb(100, 90, 80);
inline constexpr plat::Color kTestText = plat::rgb(10, 20, 30);
inline constexpr plat::Color kTestDkShadow = plat::rgb(40, 30, 20);
inline constexpr plat::Color kTestLight = plat::rgb(220, 215, 210);
inline constexpr plat::Color kTestWindow = plat::rgb(255, 250, 245);
inline constexpr plat::Color kTestInfoBk = plat::rgb(255, 255, 150);

inline void SetTestColours()
{
    plat::setSysColor(plat::COLOR_BTNFACE, kTestFace);
    plat::setSysColor(plat::COLOR_BTNHIGHLIGHT, kTestHilite);
    plat::setSysColor(plat::COLOR_BTNSHADOW, kTestShadow);
    plat::setSysColor(plat::COLOR_BTNTEXT, kTestText);
    plat::setSysColor(plat::COLOR_3DDKSHADOW, kTestDkShadow);
    plat::setSysColor(plat::COLOR_3DLIGHT, kTestLight);
    plat::setSysColor(plat::COLOR_WINDOW, kTestWindow);
    plat::setSysColor(plat::COLOR_INFOBK, kTestInfoBk);
    GetSysColorSet().Update();
}

inline void ResetTestColours()
{
    plat::resetSysColors();
    GetSysColorSet().Update();
}

// A program folder, the control pictures and known colours.
class ControlTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        RegisterControlResources();
        SetTestColours();
    }
    void TearDown() override
    {
        int close = 1;
        ShowDataTip(0, 0, "", "", 0, 0, &close);
        ResetTestColours();
        ProgramDirTest::TearDown();
    }
};

inline plat::Color At(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return plat::rgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

}  // namespace ctltest
