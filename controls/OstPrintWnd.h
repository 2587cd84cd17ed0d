// The frame that shows a print preview; it tells its owner view when it goes.
#pragma once

#include "platform/frame/FrameWindow.h"

namespace plat {
class View;
}
class COstNewsPreView;

// Sent to the owner view (both parameters 0) when the preview frame is destroyed.
inline constexpr const char* kPrintDoneMessage = "OST PRINT ONPRINT";

class COstPrintWnd : public plat::FrameWindow {
public:
    // ownerSlot: the owner's pointer to this frame, cleared when the frame goes.
    COstPrintWnd(plat::Window* ownerFrame, COstPrintWnd** ownerSlot, plat::Window* ownerView);
    ~COstPrintWnd() override;

    // The owner's preview of the view: the open one brought up again, or a new frame that
    // frees itself when it is destroyed. Null when it can't be made.
    static COstPrintWnd* OpenPreview(plat::Window* ownerFrame, COstPrintWnd** ownerSlot, plat::View& view,
                                     bool marginsEditable);
    COstNewsPreView* GetPreview() const;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onDestroy() override;
    void onNcDestroy() override;

public:
    plat::WindowId m_ownerFrame = 0;
    COstPrintWnd** m_ppOwnerSlot = nullptr;
    plat::WindowId m_ownerView = 0;

private:
    COstNewsPreView* m_pPreview = nullptr;  // adopted by the frame
    bool m_bDeleting = false;
};
