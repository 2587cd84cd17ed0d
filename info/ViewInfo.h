// The information view: news and information panes beside a tab strip. So far the pane layout
// the information list asks for; it records each call.
#pragma once

#include <string>
#include <vector>

#include "data/instruments/CodeInfo.h"
#include "platform/ui/Window.h"

class COstCoolTab;

class CViewInfo : public plat::Window {
public:
    CViewInfo() = default;
    ~CViewInfo() override { destroy(); }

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
};
