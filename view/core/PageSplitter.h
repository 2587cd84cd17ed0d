// The page's splitter and the two units a split page holds in it: splitting, taking a split
// down, the frame's page array built from the units, zooming a pane and whether a unit is
// hidden or selectable. Composite pages and page kinds with layouts of their own keep their
// splitter here too.
#pragma once

#include <memory>
#include <vector>

class CViewCutPage;
class ST_SplitterWnd;
namespace plat {
class Window;
}

class PageSplitter {
public:
    explicit PageSplitter(CViewCutPage& page);
    ~PageSplitter();
    PageSplitter(const PageSplitter&) = delete;
    PageSplitter& operator=(const PageSplitter&) = delete;

    ST_SplitterWnd* Get() const { return m_splitter.get(); }
    // The splitter itself, for the layouts that make and drop their own.
    std::unique_ptr<ST_SplitterWnd>& Slot() { return m_splitter; }
    // Whether the splitter still lives (a destroyed one is forgotten).
    bool Exists();
    // 1 one above the other, 2 side by side; 1 when made, 0 for another mode, a page already
    // split or one that shows a table or a pane.
    int Split(int mode);
    // Takes the split down, `keep` in the page's place; 1 when done.
    int Unsplit(plat::Window* keep);
    // The split is taken down, the page stays (WM_USER+103).
    void Collapse();
    // Rebuilds the frame's page array from the outermost page, and the frame's active view.
    void CollectPages(std::vector<CViewCutPage*>* pages);
    // The pane takes the whole room of the splitter; 1 when there is one.
    int ZoomPane(plat::Window* pane);
    // The page's pane takes the whole room in every enclosing split.
    int ZoomToFrame();
    // The page's pane is hidden (its row or column has no room), here or in an enclosing split.
    bool IsUnitHidden();
    bool IsPaneSelectable();
    bool AllPanesSelectable();
    plat::Window* Pane1() const { return m_pane1; }
    plat::Window* Pane2() const { return m_pane2; }
    // Before a split or unsplit a unit command starts: the outermost unit releases its locks.
    void ReleaseOuterSizeLocks();

private:
    void VisitPanes(CViewCutPage* page, std::vector<CViewCutPage*>& pages);
    // Forgets the frame's active view and page array, drops the splitter with its panes and
    // rebuilds the array: what taking down a split and collapsing one share.
    void DropOwnSplit();

    CViewCutPage& m_page;
    std::unique_ptr<ST_SplitterWnd> m_splitter;
    plat::Window* m_pane1 = nullptr;
    plat::Window* m_pane2 = nullptr;
};
