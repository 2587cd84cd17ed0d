// The flash-news pop-up settings: which news pop up, how long a pop-up stays, and whether the
// floating quote windows open their reminders at start.
#pragma once

#include "controls/OstBaseDialog.h"

#include <string>

inline constexpr std::uint32_t IDD_NEWS_SET = 10345;
inline constexpr int IDC_NEWS_ALL = 10307;
inline constexpr int IDC_NEWS_IMPORTANT = 10324;
inline constexpr int IDC_NEWS_NONE = 10308;
inline constexpr int IDC_NEWS_FOREVER = 10529;
inline constexpr int IDC_NEWS_MANUAL = 10530;
inline constexpr int IDC_NEWS_SECONDS = 10528;
inline constexpr int IDC_NEWS_POP = 10131;
inline constexpr int kNewsPopupDefaultMs = 8000;
inline constexpr const char* kNewsSetSection = "快讯设置";
inline constexpr const char* kFloatPopSection = "悬浮看盘弹窗设置";

// The pop-up choice: 1 all news, 2 important only, 3 none; 0 until read.
extern int NewsPopupType;

// The main profile, Setting/Brannock.ini beside the program.
std::string NewsSettingsFile();
// [快讯设置] NewTime in ms, read with default 8000; 0 or less counts as 8000.
int ReadNewsPopupTime();
int ReadNewsPopupForever();

// The dialog's template.
plat::DialogTemplate NewsSetTemplate();

class CDlgNewsSet : public COstBaseDialog {
public:
    explicit CDlgNewsSet(plat::Window* parent = nullptr);
    ~CDlgNewsSet() override;

    void InitControls();
    void OnCancel() override;
    int ManualTime() const { return m_nManualTime; }
    // Set by the real-time news page for its modeless copy.
    int m_nModelessFlag = 0;
    void LoadTimeSettings();
    void LoadPopSetting();
    void SaveNewsType();
    void SavePopSetting();
    void SaveTimeSettings();

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override {}
    void describeModal(plat::ModalRequest& req) const override;

private:
    int m_nManualTime = 0;
};
