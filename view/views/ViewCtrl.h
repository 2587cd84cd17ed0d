// The mini view embedded in a dialog in place of one of its controls.
#pragma once

#include "host/EmbeddedView.h"
#include "view/pages/ViewMini.h"

#include <cstdint>

// The control a dialog reserves for the embedded mini view.
inline constexpr std::uint32_t kIdcEmbeddedView = 1070;

class CViewCtrl : public CViewMini, public EmbeddedView {
public:
    CViewCtrl() = default;
    ~CViewCtrl() override { destroy(); }

    // Takes the place and id of the dialog's control; the creation result, 0 (and nothing made)
    // when the dialog has no control with that id.
    int CreateInDialog(std::uint32_t controlId, plat::Window* dialog) override;
    plat::Window* EmbeddedWindow() override { return this; }

    // The notification goes to the mini view's page; always 0.
    int OnAcceptData(int code, const CommEventRecord* record) override;
    int RefreshPage(int code, int arg) override { return CViewMini::RefreshPage(code, arg); }
    // A page in a dialog has no child frame: what needs one is skipped.
    PageFrame* GetPageFrame() override { return nullptr; }
};
