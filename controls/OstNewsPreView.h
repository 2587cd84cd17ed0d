// The print preview of the analysis views: the preview's pages under a bar of its own buttons,
// the page margins and a print title typed by the user.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/frame/PrintPreview.h"

namespace plat {
class DialogBar;
class FrameWindow;
}

// The margin bar's template and fields.
inline constexpr std::uint32_t IDD_PRINT_PREVIEW_BAR = 26100;
inline constexpr int IDC_PRINT_TITLE = 26101;
inline constexpr int IDC_PRINT_LEFT = 26102;
inline constexpr int IDC_PRINT_TOP = 26103;
inline constexpr int IDC_PRINT_RIGHT = 26104;
inline constexpr int IDC_PRINT_BOTTOM = 26105;
// The id of the class library's preview tool bar, which the margin bar replaces.
inline constexpr std::uint32_t AFX_IDW_PREVIEW_BAR = 0xE805;

// Registers the margin bar's template when it is missing.
void RegisterPrintPreviewResources();

class COstNewsPreView : public plat::PrintPreview {
public:
    COstNewsPreView();
    ~COstNewsPreView() override;

    // Set before the preview is created: whether the margins and the title can be edited.
    void SetMarginsEditable(bool editable) { m_bMarginsEditable = editable ? 1 : 0; }
    // Empties the print title, draws the view's pages as the frame's client and docks the
    // margin bar at the frame's top (the preview goes on without it when it can't be made).
    bool Create(plat::FrameWindow& frame, plat::View& view, const plat::PrintSettings& settings);
    plat::DialogBar* GetMarginBar() const { return m_bar.get(); }
    // The bar's commands: the fields store their text and redraw the pages; other commands
    // take the preview's route. True when handled.
    bool OnBarCommand(std::uint32_t id, std::uint32_t code);

    std::int32_t m_bMarginsEditable = 0;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;

private:
    // The focus to the top-level window, and the preview and its frame closed.
    void ClosePreview();

    std::unique_ptr<plat::DialogBar> m_bar;
    bool m_bFilling = false;
};
