// The real-time news notice: a caption-less window stacked up from the bottom right of the
// work area, with the item's time and title, a close and a settings button.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t IDD_DLG_RT = 10341;
inline constexpr int IDC_RT_TITLE = 10342;
inline constexpr int IDC_RT_TIME = 10343;
inline constexpr int IDC_RT_CLOSE = 10344;
inline constexpr int IDC_RT_SETTINGS = 10346;

class CDlgRt;

// What a notice asks of the window that manages it.
class CDlgRtOwner {
public:
    virtual ~CDlgRtOwner() = default;
    virtual void ClosePopup(CDlgRt* notice) = 0;
    virtual void ShowSettingsWindow() = 0;
};

// The flash-news record a notice shows.
struct RtNewsRecord {
    int action = 0;
    std::string link;
    std::string title;
    std::string newsId;
    int level = 0;
    int kind = 0;
    std::string timeText;
};

class CDlgRt : public COstBaseDialog {
public:
    explicit CDlgRt(plat::Window* parent = nullptr);
    ~CDlgRt() override;

    // The modeless window, without a parent; hidden until shown.
    bool CreateNotice();
    // Shows the window at its place for the stack index.
    void ShowAt(int stackIndex);
    void PlaceByIndex();
    void LayoutText();
    // The notice's rectangle in a work area: at its right edge, index steps up from its bottom.
    static plat::Rect NoticeRect(const plat::Rect& workArea, int width, int height, int index, int slide);

    std::uint32_t m_nTimerId = 0;
    CDlgRtOwner* m_pOwner = nullptr;
    std::string m_strCloseImage;
    std::string m_strSettingsImage;
    int m_nSlideOffset = 0;
    int m_nStackIndex = 0;
    RtNewsRecord m_record;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void OnCancel() override;
};
