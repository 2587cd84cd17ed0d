// A web page shown as a child control of a dialog, in place of a placeholder control: no
// border, no scroll bars, "app:" links kept from navigating, and a failed page replaced by
// the settings folder's adv.html.
#pragma once

#include "platform/web/Browser.h"

#include <string>

namespace plat {
class Dialog;
}

// The page shown when another one fails to load.
inline constexpr const char* kAdvPageName = "adv.html";

class CHtmlCtrl : public plat::Browser {
public:
    CHtmlCtrl() = default;
    ~CHtmlCtrl() override;

    // Takes the place of the parent's control of that id; false when there is none.
    bool CreateFromStatic(int id, plat::Dialog& parent);
    void Navigate(const std::string& urlOrPath) { navigate(urlOrPath); }

    // What follows "app:" in a link; nothing in this library.
    virtual void OnAppCmd(const std::string& command);

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override;
    void onNavigateError(const std::string& url, int status, bool* cancel) override;
};
