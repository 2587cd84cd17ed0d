// The flash-news pop-up settings dialog.
#include "info/news/DlgNewsSet.h"

#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <cstdlib>

int NewsPopupType = 0;

std::string NewsSettingsFile() { return GetUserDataPath(kFolderSetting) + kAppProfileFileName; }

int ReadNewsPopupTime()
{
    const int ms = IniGetIntDef(kNewsSetSection, "NewTime", kNewsPopupDefaultMs, NewsSettingsFile());
    return ms <= 0 ? kNewsPopupDefaultMs : ms;
}

int ReadNewsPopupForever() { return IniGetIntDef(kNewsSetSection, "NewTimeForever", 0, NewsSettingsFile()); }

plat::DialogTemplate NewsSetTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_NEWS_SET;
    t.caption = "设置";
    t.rect = {0, 0, 196, 155};
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.groupBox("新闻类型设置", plat::IDC_STATIC, {7, 8, 182, 36});
    t.radioButton("全部新闻", IDC_NEWS_ALL, {16, 24, 50, 10}, plat::WS_GROUP);
    t.radioButton("重要新闻", IDC_NEWS_IMPORTANT, {72, 24, 50, 10});
    t.radioButton("无新闻", IDC_NEWS_NONE, {128, 24, 50, 10});
    t.groupBox("新闻时间设置", plat::IDC_STATIC, {7, 52, 182, 36});
    t.radioButton("永久", IDC_NEWS_FOREVER, {16, 68, 36, 10}, plat::WS_GROUP);
    t.radioButton("手动输入", IDC_NEWS_MANUAL, {56, 68, 48, 10});
    t.editText(IDC_NEWS_SECONDS, {108, 66, 40, 13}, plat::ES_NUMBER);
    t.ltext("秒", plat::IDC_STATIC, {152, 68, 14, 10});
    t.groupBox("悬浮看盘设置", plat::IDC_STATIC, {7, 96, 182, 36});
    t.checkBox("初始打开悬浮看盘弹出提醒", IDC_NEWS_POP, {16, 112, 160, 10});
    return t;
}

CDlgNewsSet::CDlgNewsSet(plat::Window* parent)
    : COstBaseDialog(NewsSetTemplate(), parent)
{
}

CDlgNewsSet::~CDlgNewsSet() { destroy(); }

bool CDlgNewsSet::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    InitControls();
    return false;
}

void CDlgNewsSet::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgNewsSet";
    req.templateId = IDD_NEWS_SET;
}

void CDlgNewsSet::InitControls()
{
    int checked = IDC_NEWS_ALL;
    if (NewsPopupType == 2)
        checked = IDC_NEWS_IMPORTANT;
    else if (NewsPopupType == 3)
        checked = IDC_NEWS_NONE;
    else if (NewsPopupType != 1)
        NewsPopupType = 1;
    checkDlgButton(IDC_NEWS_ALL, checked == IDC_NEWS_ALL);
    checkDlgButton(IDC_NEWS_IMPORTANT, checked == IDC_NEWS_IMPORTANT);
    checkDlgButton(IDC_NEWS_NONE, checked == IDC_NEWS_NONE);
    LoadTimeSettings();
    LoadPopSetting();
}

void CDlgNewsSet::LoadTimeSettings()
{
    setDlgItemText(IDC_NEWS_SECONDS, std::to_string(ReadNewsPopupTime() / 1000));
    const bool forever = ReadNewsPopupForever() != 0;
    checkDlgButton(IDC_NEWS_FOREVER, forever);
    checkDlgButton(IDC_NEWS_MANUAL, !forever);
    m_nManualTime = forever ? 0 : 1;
}

void CDlgNewsSet::LoadPopSetting()
{
    AppServices* app = GetAppServices();
    if (!app) {
        checkDlgButton(IDC_NEWS_POP, 1);
        return;
    }
    const std::string pop = app->GetProfileString(kFloatPopSection, "POP", "");
    checkDlgButton(IDC_NEWS_POP, std::atoi(pop.c_str()) != 0);
}

void CDlgNewsSet::SaveNewsType()
{
    IniWriteString(kNewsSetSection, "NewsSet", std::to_string(NewsPopupType), NewsSettingsFile());
}

void CDlgNewsSet::SavePopSetting()
{
    const std::string value = isDlgButtonChecked(IDC_NEWS_POP) ? "1" : "0";
    if (AppServices* app = GetAppServices())
        app->WriteProfileString(kFloatPopSection, "POP", value);
    else
        IniWriteString(kFloatPopSection, "POP", value, NewsSettingsFile());
}

void CDlgNewsSet::SaveTimeSettings()
{
    const std::string file = NewsSettingsFile();
    if (m_nManualTime == 1) {
        const long seconds = std::atol(getDlgItemText(IDC_NEWS_SECONDS).c_str());
        IniWriteString(kNewsSetSection, "NewTime", std::to_string(seconds * 1000), file);
        IniWriteString(kNewsSetSection, "NewTimeForever", "0", file);
    } else {
        IniWriteString(kNewsSetSection, "NewTimeForever", "1", file);
    }
}

void CDlgNewsSet::OnCancel()
{
    SaveTimeSettings();
    COstBaseDialog::OnCancel();
}

bool CDlgNewsSet::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case IDC_NEWS_ALL: NewsPopupType = 1; SaveNewsType(); return true;
    case IDC_NEWS_IMPORTANT: NewsPopupType = 2; SaveNewsType(); return true;
    case IDC_NEWS_NONE: NewsPopupType = 3; SaveNewsType(); return true;
    case IDC_NEWS_POP: SavePopSetting(); return true;
    case IDC_NEWS_FOREVER: m_nManualTime = 0; return true;
    case IDC_NEWS_MANUAL: m_nManualTime = 1; return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

void CDlgNewsSet::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::Rect r = clientRect();
    const plat::Point screen = clientToScreen(p);
    const plat::WindowId self = id();
    if (p.y > r.top + 5 && p.y < r.top + 30 && p.x > r.right - 30 && p.x < r.right - 5) OnCancel();
    // A press anywhere else drags the window by its client area.
    if (plat::isWindow(self) && isVisible())
        post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
}
