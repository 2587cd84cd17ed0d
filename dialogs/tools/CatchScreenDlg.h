// Screen capture: the frozen screen under a rubber band with handles, a title above and a
// source line below the picture, saved as a BMP file and put on the clipboard.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/RectTracker.h"

#include <cstdint>
#include <string>

class CCatchScreenDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 9;
    static constexpr int kGuideId = 10036;
    static constexpr int kTitleId = 10037;
    static constexpr int kSourceId = 10038;
    static constexpr int kPromptId = 10186;
    static constexpr int kSaveId = 1006;
    static constexpr int kBandStep = 25;
    static constexpr int kGuideJumpWidth = 180;

    // The rubber band: the platform's tracker with the capture's handles inside the rectangle.
    class CTrack : public plat::RectTracker {
    public:
        CTrack() : plat::RectTracker({-1, -1, -1, -1}, kSolidLine | kResizeInside) {}
    };

    // The guide box: jumps to the other top corner when the mouse comes over it.
    class CMyEdit : public COstEdit {
    public:
        bool onRight = false;
        int screenWidth = 0;

    protected:
        void onMouseMove(std::uint32_t flags, plat::Point p) override;
        void onSetFocus(plat::WindowId previous) override;
    };

    // snapshot: the frozen screen (taken from the display when null).
    explicit CCatchScreenDlg(plat::Bitmap snapshot = {});
    ~CCatchScreenDlg() override;

    // The picture of a rectangle of the snapshot with its white title and source bands (or of
    // the live screen when not for saving); for saving it also goes to the clipboard. Null for
    // an empty rectangle.
    plat::Bitmap CopyScreenArea(const plat::Rect& rect, bool forSaving);
    // A 24-bit bottom-up BMP of the bitmap, written whole or not at all.
    static bool SaveBitmapFile(const plat::Bitmap& bitmap, const std::string& path);
    // The BMP bytes SaveBitmapFile writes.
    static std::string BitmapFileBytes(const plat::Bitmap& bitmap);
    // Where the information box goes for a cursor: its bottom-left at (x + 3, y - 3), moved left
    // near the right edge and down near the top.
    static plat::Rect InfoBoxRect(plat::Point cursor, plat::Size box, plat::Size screen);
    // The guide text of the flags.
    static const char* GuideText(bool drawing, bool selected);

    plat::RectTracker& Tracker() { return m_tracker; }
    bool HasSelection() const { return m_bSelected; }
    bool IsDrawing() const { return m_bDrawing; }
    void SetTexts(const std::string& title, const std::string& source);
    CMyEdit& GuideBox() { return m_guide; }
    const plat::Bitmap& Snapshot() const { return m_snapshot; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void InvalidateOutsideGuide();
    void UpdateGuideText();
    void FitGuideToText(const std::string& text);
    void ShowInputs(bool show);
    void ClearSelection();
    void DrawInfoBox(plat::Dc& dc, const plat::Rect& tracked);
    void OnSave();

    plat::Bitmap m_snapshot;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    bool m_bInfo = false;
    bool m_bDrawing = false;
    bool m_bSelected = false;
    plat::Point m_start;
    plat::Point m_cursor;
    CTrack m_tracker;
    CMyEdit m_guide;
    int m_guideHeight = 0;  // the guide box's first height
    std::string m_title;
    std::string m_source;
};

// Registers "CCatchScreenDlg" (command 27191).
void RegisterCatchScreenOpener();
