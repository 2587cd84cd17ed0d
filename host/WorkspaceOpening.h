// What the grids, lists and page files ask when they open a page: an instrument's page, a
// layout, or whether a page is open under a name.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {
class Window;
}
class CViewCutPage;
class PageFrame;
struct CodeInfo;
struct StockUserInfo;

// Which page shows an instrument the user opens.
enum class PageKind {
    // Enter, a double click or a drop: the linked panes of the page it was chosen on take it,
    // else the instrument's own page opens.
    Default,
    // The chart key (F5): the instrument's own page opens, past the linked panes.
    Chart,
    // The page it was chosen on selects it.
    Selection,
    // The sub figure of the page it was chosen on shows it.
    SubFigure,
};

// Where an instrument was chosen: the page and the list, and the list's instruments the page
// that opens pages through. Empty for a drop on the frame.
struct InstrumentList {
    plat::Window* page = nullptr;    // the page the user was on
    plat::Window* window = nullptr;  // the list; it takes the focus back when the page's panes took the instrument
    bool linked = false;             // the list is linked to the page's panes
    std::vector<StockUserInfo*> instruments;
    // The child frame the list sits in, asked only when the instrument's layout opens there (a
    // list may open a frame to answer); unset or null: the current frame.
    std::function<plat::Window*()> frame;
};

class WorkspaceOpening {
public:
    // Opens the instrument's page of the kind, chosen in the list; the child frame a page opened
    // in, null when none did (the page it was chosen on took it, nothing opened, or no
    // instrument).
    virtual PageFrame* OpenInstrument(StockUserInfo* instrument, PageKind kind, const InstrumentList& list) = 0;
    // A new frame of the instrument's default page shows the instrument of the page (the current
    // frame's active page when null); its page, null when none opens.
    virtual CViewCutPage* OpenInstrumentInNewFrame(CViewCutPage* page) = 0;
    // Whether a child frame, the current one or another, is open under the page name; false for
    // an empty name.
    virtual bool IsPageOpen(const std::string& name) = 0;
    // The current frame opens the named layout as its menu does (the layout dialog asks for a
    // name when it is empty); nothing without a frame.
    virtual void OpenLayout(const std::string& name) = 0;
    // The current frame shows the named layout for the instrument when a code is given (a
    // layout of the system pages opens its own frame); nothing without a frame or a name.
    virtual void LoadLayout(const std::string& name, const CodeInfo* code) = 0;
    // A new layout through the new-page dialog (over owner), opened in a new frame; with or
    // without a current frame.
    virtual void NewLayout(plat::Window* owner) = 0;

protected:
    ~WorkspaceOpening() = default;
};

// The registered workspace's opening; before one registers, nothing opens.
WorkspaceOpening& GetWorkspaceOpening();
