// A web page as a plain control of a dialog (the exit prompt, the login window): no border,
// no scroll bars, "app:" links handed to the program, and the settings folder's adv.html in
// place of a page that cannot be reached.
#pragma once

#include "platform/web/Browser.h"

#include <cstdint>
#include <string>

class CHtmlCtrl : public plat::Browser {
public:
    static constexpr std::uint32_t kHostNoBorder = 0x4;
    static constexpr std::uint32_t kHostNoScrollBars = 0x8;
    // The page shown in place of one that fails.
    static constexpr const char* kErrorPage = "adv.html";

    CHtmlCtrl() = default;
    ~CHtmlCtrl() override;

    // The control as a child of the dialog at the rectangle.
    bool Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id);
    // Adds the control's host flags; true.
    virtual bool OnGetHostInfo(std::uint32_t& flags);
    // An "app:" address (any letter case) is cancelled and what follows goes to OnAppLink.
    virtual void OnBeforeNavigate2(const std::string& url, bool* cancel);
    // The text after "app:"; nothing here.
    virtual void OnAppLink(const std::string& link) {}
    virtual void OnDocumentComplete(const std::string& url) {}

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override;
    void onDocumentComplete(const std::string& url) override;
    void onNavigateError(const std::string& url, int status, bool* cancel) override;
};
