// The web view of the information pages: a page view hosting the embedded browser.
#pragma once

#include "platform/frame/View.h"

#include <cstdint>
#include <string>
#include <vector>

class CKtHtmlView : public plat::View {
public:
    // The navigation hook of the view's browser window: set *cancel to stop the navigation. The
    // base lets every navigation go and keeps its address.
    virtual void OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                   const std::vector<std::uint8_t>& postData, const std::string& headers, bool* cancel)
    {
        m_heardNavigations.push_back(url);
    }
    const std::vector<std::string>& GetHeardNavigations() const { return m_heardNavigations; }

private:
    std::vector<std::string> m_heardNavigations;

public:
    // Runs an in-page command of the shown page; false for an empty text. The page's command
    // processor comes with the browser pages; until then the command is only kept.
    bool ExecutePageCommand(const std::string& command);
    const std::vector<std::string>& GetPageCommands() const { return m_pageCommands; }

private:
    std::vector<std::string> m_pageCommands;

    // Navigation as the hypertext windows drive it: the display mode and the pages asked for.
public:
    int m_nDisplayMode = 0;
    // Opens the page or address (the browser behind the view comes with the browser pages;
    // until then the request is kept).
    void Navigate(const std::string& url) { m_navigations.push_back(url); }
    const std::vector<std::string>& GetNavigations() const { return m_navigations; }

private:
    std::vector<std::string> m_navigations;

    // A view made for the right-hand bottom panel.
public:
    bool m_bPanelView = false;
};

// Enters the web view classes in the class registry (start-up, before the templates).
void RegisterHtmlViewClasses();
