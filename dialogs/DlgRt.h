// The real-time news pop-up (dialog 10341): a skinned window that slides in at the bottom
// right of the work area with one news item, stacked upwards with the others; a logo strip
// with settings and close buttons, the item's text in a read-only rich edit, and a "more"
// button for items with a link.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/paint/Font.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr std::uint32_t IDD_DLG_RT = 10341;
inline constexpr int IDC_RT_HIDDEN_EDIT = 10527;
inline constexpr int IDC_RT_TEXT = 10380;

class CDlgRt;

// What a pop-up asks of the window that manages it.
class CDlgRtOwner {
public:
    virtual ~CDlgRtOwner() = default;
    virtual void OnNewsPopupClosed(CDlgRt* notice) = 0;
    virtual void ShowNewsSettings() = 0;
};

// The news item a pop-up shows; kind 2 (a long item) has a link to open.
struct RtNewsRecord {
    int action = 0;
    std::string link;
    std::string title;
    std::string newsId;
    int level = 1;
    int kind = 0;
    std::string timeText;
};

class CDlgRt : public COstBaseDialog {
public:
    static constexpr std::uint32_t kSlideTimer = 100000002;
    static constexpr std::uint32_t kSlideMs = 50;
    static constexpr int kSlidePixels = 30;
    static constexpr int kLinkKind = 2;
    static constexpr int kLogoHeight = 44;

    explicit CDlgRt(plat::Window* parent = nullptr);
    ~CDlgRt() override;

    // The modeless window, without a parent; hidden until shown.
    bool CreateNotice();
    // Shows the window at the stack position and slides it in from its offset.
    void ShowAt(int stackIndex);
    // How many times a pop-up was shown with an item in this run.
    static int ItemsShown();
    // Places the pop-up for its offset and stack position; the slide goes on until it is in.
    void SlideStep();
    void PlaceByIndex() { SlideStep(); }
    void SetNewsItem(const RtNewsRecord& record) { m_record = record; }
    // The item's text into the rich edit, laid out below the logo strip.
    void ShowNewsItem();
    void LayoutText() { ShowNewsItem(); }
    // The window's place for a work area, size, stack position and slide offset.
    static plat::Rect SlideRect(const plat::Rect& workArea, int width, int height, int index, int slide);
    // The client rectangles of the close, settings and "more" buttons.
    plat::Rect CloseRect() const;
    plat::Rect SettingsRect() const;
    plat::Rect MoreRect() const;

    std::uint32_t m_nTimerId = 0;
    CDlgRtOwner* m_pOwner = nullptr;
    std::string m_strCloseImage = "实时关闭_前.bmp";
    std::string m_strSettingsImage = "实时设置_前.bmp";
    int m_nSlideOffset = 0;
    int m_nStackIndex = 0;
    RtNewsRecord m_record;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onTimer(std::uint32_t timerId) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    std::unique_ptr<plat::Font> m_font;
};
