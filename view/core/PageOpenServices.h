// What opening pages asks of the application and the child frames: the frame of a view type,
// the page hint, a named layout and the offer of a new page. Tests install their own.
#pragma once

#include <string>

struct CodeInfo;
class CKtChildFrame;
class PageFrame;
namespace plat {
class Window;
}

class PageOpenServices {
public:
    virtual ~PageOpenServices() = default;
    // The frame of the view type (-1: the quote page); with create one is opened when none is
    // open. Null when there is none.
    virtual PageFrame* OpenPageFrame(int viewType, bool create);
    // Posts the application's page hint (thread message 3022) with its own copy of the text.
    virtual void PostPageHint(const std::string& text);
    // The frame opens the named layout; the frame that shows it, null when it cannot.
    virtual PageFrame* LoadPageLayout(PageFrame* frame, const std::string& name, const CodeInfo* code);
    // Offers the new-page dialog with the name filled in.
    virtual void OfferNewPage(const std::string& name);

    // OpenPageFrame above, the frame as the whole child frame, for the callers that still take one.
    CKtChildFrame* OpenViewFrame(int viewType, bool create);
};

// The frame window as the page frame it is (null for null or a window of another kind), for
// the frames the program's calls hand back.
PageFrame* AsPageFrame(plat::Window* frame);

// The services in use: the installed ones, else the program's.
PageOpenServices& GetPageOpenServices();
// Null goes back to the program's.
void SetPageOpenServicesForTests(PageOpenServices* services);
