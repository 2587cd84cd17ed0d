// The views a composite stock page makes in its splitter and owns (the left quote list, the
// centre chart, the right panel), the links its centre chart and left list keep to their
// neighbours, and the widths of the side columns.
#pragma once

#include <memory>
#include <vector>

class CViewCutPage;
namespace plat {
class Window;
}

class CompositeViews {
public:
    explicit CompositeViews(CViewCutPage& page);
    ~CompositeViews();
    CompositeViews(const CompositeViews&) = delete;
    CompositeViews& operator=(const CompositeViews&) = delete;

    // The views of this composite; null when it has none.
    CViewCutPage* Center() const { return m_center; }
    CViewCutPage* Right() const { return m_right; }
    CViewCutPage* Left() const { return m_left; }
    // What the centre chart and the left list of a composite know of their neighbours.
    CViewCutPage* OwnerCenter() const { return m_ownerCenter; }
    CViewCutPage* OwnerRight() const { return m_ownerRight; }
    // Makes the splitter and its three views; false when one could not be made.
    bool Build();
    // The side columns in pixels (-1: the side as the user keeps it).
    void SetColumns(int left, int right);
    // Both side columns shown and kept so (or a multi-chart's panes spread evenly).
    int ShowBothSides();
    // The views go (before the splitter that holds their windows).
    void Release();

private:
    CViewCutPage& m_page;
    CViewCutPage* m_center = nullptr;
    CViewCutPage* m_right = nullptr;
    CViewCutPage* m_left = nullptr;
    CViewCutPage* m_ownerCenter = nullptr;
    CViewCutPage* m_ownerRight = nullptr;
    // Children of the splitter window, owned here.
    std::vector<std::unique_ptr<plat::Window>> m_views;
};
