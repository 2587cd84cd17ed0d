// A view a dialog shows in place of one of its controls. The pages make it: the dialog asks
// plat::ClassRegistry for the class by name as an EmbeddedView, so it needs no page header.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}
struct CommEventRecord;

class EmbeddedView {
public:
    virtual ~EmbeddedView() = default;

    // Takes the place and id of the dialog's control: 1, or 0 (and nothing made) when the
    // dialog has no control with that id.
    virtual int CreateInDialog(std::uint32_t controlId, plat::Window* dialog) = 0;
    // The view's own window, which the dialog lays out.
    virtual plat::Window* EmbeddedWindow() = 0;
    // The page shown in the view is refreshed as its frame would refresh it.
    virtual int RefreshPage(int code, int arg) = 0;
    // The answer goes to the view's page, which has no frame to hand it on.
    virtual int OnAcceptData(int code, const CommEventRecord* record) = 0;
};
