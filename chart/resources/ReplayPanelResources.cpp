#include "chart/resources/ReplayPanelResources.h"

#include "controls/KtCJToolBar.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

#include <vector>

namespace {

// In the order of their pictures; the panel removes the last (pause) after loading.
const std::vector<std::uint16_t> kReplayButtons = {ID_REPLAY_PLAY,    ID_REPLAY_BACK,     ID_REPLAY_FAST_BACK,
                                                   ID_REPLAY_FAST_FORWARD, ID_REPLAY_FORWARD, ID_REPLAY_TO_START,
                                                   ID_REPLAY_TO_END,  ID_REPLAY_PAUSE};

constexpr plat::StringResource kReplayTips[] = {
    {ID_REPLAY_PLAY, "播放"},         {ID_REPLAY_PAUSE, "暂停"},          {ID_REPLAY_BACK, "后退"},
    {ID_REPLAY_FAST_BACK, "快速后退"}, {ID_REPLAY_FAST_FORWARD, "快速前进"}, {ID_REPLAY_FORWARD, "前进"},
    {ID_REPLAY_TO_START, "到初始位置"}, {ID_REPLAY_TO_END, "到结束位置"},
};

// Simple arrow pictures: a triangle per direction, two for the fast steps, a bar at the ends.
plat::Image ReplayStrip()
{
    const int count = int(kReplayButtons.size());
    plat::Bitmap strip(kReplayButtonWidth * count, kReplayButtonHeight);
    strip.fill(plat::rgb(192, 192, 192));
    const plat::Color ink = plat::rgb(0, 64, 128);
    auto triangle = [&](int image, int at, bool right) {
        const int x0 = image * kReplayButtonWidth + at;
        for (int i = 0; i < 6; ++i)
            for (int y = 7 - (right ? 5 - i : i); y <= 7 + (right ? 5 - i : i); ++y)
                strip.setPixel(x0 + i, y, ink);
    };
    auto bar = [&](int image, int at) {
        for (int y = 2; y < 13; ++y)
            strip.setPixel(image * kReplayButtonWidth + at, y, ink);
    };
    triangle(0, 10, true);
    triangle(1, 10, false);
    triangle(2, 6, false);
    triangle(2, 12, false);
    triangle(3, 6, true);
    triangle(3, 12, true);
    triangle(4, 10, true);
    triangle(5, 11, false);
    bar(5, 9);
    triangle(6, 8, true);
    bar(6, 15);
    bar(7, 10);
    bar(7, 14);
    return plat::Image(strip);
}

plat::Image JumpPicture()
{
    plat::Bitmap picture(16, 14);
    picture.fill(plat::rgb(192, 192, 192));
    for (int x = 2; x < 13; ++x)
        picture.setPixel(x, 7, plat::rgb(0, 64, 128));
    for (int i = 0; i < 4; ++i) {
        picture.setPixel(12 - i, 7 - i, plat::rgb(0, 64, 128));
        picture.setPixel(12 - i, 7 + i, plat::rgb(0, 64, 128));
    }
    return plat::Image(picture);
}

plat::DialogTemplate ReplayTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = IDD_REPLAY_DIALOG;
    tpl.caption = "历史播放器：";
    tpl.rect = {0, 0, 260, 58};
    tpl.ltext("0/0", IDC_REPLAY_POSITION, {196, 6, 60, 10}, plat::SS_RIGHT);
    tpl.ltext("每分钟", plat::IDC_STATIC, {4, 24, 26, 10});
    tpl.editText(IDC_REPLAY_SPEED, {30, 22, 24, 12}, plat::ES_NUMBER | plat::ES_CENTER);
    tpl.ltext("格", plat::IDC_STATIC, {56, 24, 10, 10});
    tpl.add(plat::DlgItemKind::Slider, IDC_REPLAY_SLIDER, {}, {68, 21, 188, 14}, plat::TBS_NOTICKS);
    tpl.ltext("日期:", plat::IDC_STATIC, {4, 42, 22, 10});
    tpl.add(plat::DlgItemKind::DateTime, IDC_REPLAY_DATE, {}, {26, 40, 62, 13});
    tpl.ltext("时间:", plat::IDC_STATIC, {92, 42, 22, 10});
    tpl.add(plat::DlgItemKind::DateTime, IDC_REPLAY_TIME, {}, {114, 40, 58, 13},
            plat::DTS_TIMEFORMAT | plat::DTS_UPDOWN);
    tpl.pushButton("", IDC_REPLAY_JUMP, {176, 40, 24, 14}, plat::BS_BITMAP);
    return tpl;
}

} // namespace

void RegisterReplayPanelResources()
{
    if (plat::resources::contains(plat::ResourceKind::Dialog, IDD_REPLAY_DIALOG))
        return;
    plat::resources::addDialog(ReplayTemplate());
    AddToolBarResource(IDR_REPLAY_TOOLBAR, kReplayButtonWidth, kReplayButtonHeight, kReplayButtons, ReplayStrip);
    plat::resources::addStrings(kReplayTips);
    plat::resources::addBitmap(IDB_REPLAY_JUMP, JumpPicture);
}
