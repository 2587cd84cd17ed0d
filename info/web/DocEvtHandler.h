// The sink of an HTML document's events: what a page's browser reports reaches it.
#pragma once

#include <string>

class CDocEvtHandler {
public:
    CDocEvtHandler() = default;
    virtual ~CDocEvtHandler() = default;
    CDocEvtHandler(const CDocEvtHandler&) = delete;
    CDocEvtHandler& operator=(const CDocEvtHandler&) = delete;

    // False suppresses the browser's own context menu.
    virtual bool OnContextMenu() { return true; }
    // The document was scrolled: its position and its scroll height.
    virtual void OnHtmlScroll(int scrollTop, int scrollHeight) {}
    // A click on a link (its address; may be empty).
    virtual void OnClick(const std::string& href) {}
};
