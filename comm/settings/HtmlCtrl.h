// A web page shown as a child control of a dialog, in place of a placeholder control: no
// border, no scroll bars, "app:" links kept from navigating, and a failed page replaced by
// the settings folder's adv.html.
#pragma once

#include "platform/web/Browser.h"

#include <cstdint>
#include <string>

namespace plat {
class Dialog;
}

// The page shown when another one fails to load.
inline constexpr const char* kAdvPageName = "adv.html";
// Host flags of the page: no 3-D border, no scroll bars.
inline constexpr std::uint32_t kHostNo3dBorder = 0x4;
inline constexpr std::uint32_t kHostScrollNo = 0x8;

// In its own namespace: the information pages have a control of the same name, and both can
// reach one process.
namespace comm {

class CHtmlCtrl : public plat::Browser {
public:
    CHtmlCtrl() = default;
    ~CHtmlCtrl() override;

    // Takes the place of the parent's control of that id; false when there is none.
    bool CreateFromStatic(int id, plat::Dialog& parent);
    void Navigate(const std::string& urlOrPath) { navigate(urlOrPath); }

    // Adds the control's host flags to those given; true.
    virtual bool OnGetHostInfo(std::uint32_t& flags);
    // An "app:" link (any letter case) goes to OnAppCmd and is cancelled; others navigate.
    virtual void OnBeforeNavigate2(const std::string& url, bool* cancel);
    // What follows "app:" in a link; nothing in this library.
    virtual void OnAppCmd(const std::string& command);
    // The window's end leaves the object to its owner.
    virtual void PostNcDestroy() {}

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override;
    void onNavigateError(const std::string& url, int status, bool* cancel) override;
    void onNcDestroy() override { PostNcDestroy(); }
};

} // namespace comm
