// The trading window's frame: a dark background with the background image stretched over it,
// its own minimise, maximise/restore and close buttons, dragging by the body and maximising
// over the work area. Embedded in the order-entry bar (mode 3) it has none of this chrome.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "simtrade/skin/SkinControls.h"
#include "simtrade/skin/SkinDialog.h"

inline constexpr int kFrameAlone = 0;
inline constexpr int kFrameEmbedded = 3;
inline constexpr std::uint32_t kFrameMinimize = 2011;
inline constexpr std::uint32_t kFrameMaximize = 2012;
inline constexpr std::uint32_t kFrameClose = 2;

class CSkinManager : public CSkinDialog {
public:
    explicit CSkinManager(std::uint32_t templateId = 102, plat::Window* parent = nullptr);
    ~CSkinManager() override;

    // Set before the window is created; on a live window the caption buttons come or go.
    void SetFrameMode(int mode);
    int FrameMode() const { return m_mode; }
    bool Embedded() const { return m_mode == kFrameEmbedded; }
    bool IsMaximized() const { return m_maximized; }
    // Whether a press on the body drags the window now.
    bool DragsOnPress() const { return !m_maximized && !Embedded(); }
    void ToggleMaximize();
    // The one restore rectangle of the process (empty until the first maximise).
    static const plat::Rect& RestoreRect();
    // A caption button by id (2011, 2012, 2), null when the frame has none.
    CSkinButton* CaptionButton(std::uint32_t id) const;

protected:
    // The background image and, alone, the caption buttons; called by the derived window's
    // onCreate with the background image's path.
    bool InitFrame(const std::string& backgroundPath);
    // The dark fill and the stretched background image.
    void DrawFrame(plat::Dc& dc, int width, int height) override;

    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;

private:
    bool CreateCaptionButtons();
    void LayoutCaptionButtons(int width);
    void SetMaximizeImages(bool restore);

    int m_mode = kFrameAlone;
    bool m_maximized = false;
    std::string m_background;
    std::array<std::unique_ptr<CSkinButton>, 3> m_caption;  // close, maximise, minimise
};
