// The sink of an HTML document's events: what a page's browser reports reaches it; derived
// sinks (the flash-news page's) replace the handlers they need.
#pragma once

#include <string>

class CDocEvtHandler {
public:
    CDocEvtHandler() = default;
    virtual ~CDocEvtHandler() = default;
    CDocEvtHandler(const CDocEvtHandler&) = delete;
    CDocEvtHandler& operator=(const CDocEvtHandler&) = delete;

    // A click on an element: its tag name and its "href" and "name" attributes (may be empty);
    // nothing further in the base.
    virtual void OnClick(const std::string& tag, const std::string& href, const std::string& name) {}
    // False: the browser shows no context menu of its own.
    virtual bool OnContextMenu() { return false; }
    virtual void OnMouseMove() {}
    // Mouse buttons as the document reports them (1 left, 2 right, 4 middle).
    virtual void OnMouseDown(int button) {}
    virtual void OnMouseUp(int button) {}
    virtual void OnErrorUpdate() {}
    // The document was scrolled: its position and its scroll height.
    virtual void OnHtmlScroll(int scrollTop, int scrollHeight) {}
};

// Hands a page event of the browser (its name and data, as the page scripts report them) to the
// sink: "click" with "<tag>\t<href>\t<name>", "mousedown"/"mouseup" with the button (1 left,
// 2 right, 4 middle), "mousemove", "errorupdate" and "scroll" with "<scrollTop> <scrollHeight>".
// False for an event the sink has no handler for, or whose data does not read.
bool DeliverPageEvent(CDocEvtHandler& sink, const std::string& name, const std::string& data);

// The mouse events the pages handed to their sinks: the clicks and the last one's fields, and
// the button presses and releases (for the program's state picture).
struct DeliveredPageEvents {
    int clicks = 0;
    std::string tag, href, name;
    int downs = 0;
    int ups = 0;
};
const DeliveredPageEvents& GetDeliveredPageEvents();
