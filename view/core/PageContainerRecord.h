// What a page keeps of the container it is a page of: the class the container made it by (empty
// when it was not made by name), the content item a split unit made it from (-1: none) and the
// tab set of its quote table, made on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The tab set a page keeps for its quote table: key=value tab lines and the tab shown last.
struct PageTabSettings {
    std::vector<std::string> lines;
    std::int16_t lastTab = -1;
};

class PageContainerRecord {
public:
    void SetClassName(const std::string& name) { m_className = name; }
    const std::string& ClassName() const { return m_className; }
    void SetContentItem(int id) { m_contentItem = id; }
    int ContentItem() const { return m_contentItem; }
    // The tab set, null when the page has none; Ensure makes it.
    PageTabSettings* Settings() { return m_settings.get(); }
    PageTabSettings* EnsureSettings()
    {
        if (!m_settings) m_settings = std::make_unique<PageTabSettings>();
        return m_settings.get();
    }

private:
    std::string m_className;
    int m_contentItem = -1;
    std::unique_ptr<PageTabSettings> m_settings;
};
