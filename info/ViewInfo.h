// The information view: news and information panes beside a tab strip. So far the pane layout
// the information list asks for; it records each call.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "platform/ui/Window.h"

class COstCoolTab;
namespace plat {
class Edit;
}

class CViewInfo : public plat::Window {
public:
    CViewInfo() = default;
    ~CViewInfo() override;

    // Lays the panes out again; mode 1 folds a tab strip in list mode away (zero size).
    virtual void LayoutPanes(int mode);

    COstCoolTab* m_pTabStrip = nullptr;  // not owned
    std::vector<int> m_ayLayoutModes;    // every LayoutPanes call, in order
    // Opening an address or file in the view's browser (kind 0: a plain open); recorded until
    // the view's browser is built.
    virtual void OpenUrl(const std::string& url, int kind) { m_ayOpenedUrls.push_back(url); }
    std::vector<std::string> m_ayOpenedUrls;

    // What a tab of the information bar sets: its page kind and instrument, the own tab strip
    // (off inside the bar's tabs), the page address; and its data requests.
    void SetInfoCode(std::uint16_t pageFlags, const CodeInfo& code)
    {
        m_wPageFlags = pageFlags;
        m_infoCode = code;
    }
    void SetOwnTabStrip(bool on) { m_bOwnTabStrip = on; }
    void SetPageAddress(const std::string& address) { m_strPageAddress = address; }
    virtual void RequestData() { ++m_nDataRequests; }
    std::uint16_t m_wPageFlags = 0;
    CodeInfo m_infoCode;
    bool m_bOwnTabStrip = true;
    std::string m_strPageAddress;
    int m_nDataRequests = 0;

    // Loading a text into the view's text window (child 256): fetched off the UI thread, shown
    // when the answer is posted back. An empty or non-http address does nothing.
public:
    static constexpr std::uint32_t kTextWindowId = 256;
    // The longest text taken; a longer answer counts as a failed download.
    static constexpr std::uint64_t kMaxTextBytes = 4 * 1024 * 1024;
    virtual void LoadText(const std::string& address);
    // The text shown last ("CInternetException" when the address could not be read, "fail"
    // when the server has no such file).
    const std::string& GetShownText() const { return m_strShownText; }
    const std::string& GetLoadedAddress() const { return m_strLoadedAddress; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void ShowText(const std::string& text);
    std::unique_ptr<plat::Edit> m_pTextWindow;
    std::string m_strShownText;
    std::string m_strLoadedAddress;
    std::thread m_loader;
};
