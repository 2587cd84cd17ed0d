// What a page's quote grid asks of it for linking: the pages linked to it by name (a page with
// one takes part in code linking), whether at most one split view of the frame shows a pane, the
// zoomed pane's state left, and the style word of the nearest enclosing split view.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PageGridLinks {
public:
    void SetLinkedPageNames(std::vector<std::string> names) { m_linkedPageNames = std::move(names); }
    int GetLinkedPageNameCount() const { return static_cast<int>(m_linkedPageNames.size()); }
    bool IsCodeLinked() const { return !m_linkedPageNames.empty(); }
    bool IsSinglePaneShown() const { return m_singlePaneShown; }
    void SetSinglePaneShown(bool single) { m_singlePaneShown = single; }
    // Leaves a zoomed pane's state; counted.
    void ResetZoomState() { ++m_zoomResets; }
    int GetZoomResets() const { return m_zoomResets; }
    // 0 outside a split view.
    std::uint32_t GetSplitViewStyle() const { return m_splitViewStyle; }
    void SetSplitViewStyle(std::uint32_t style) { m_splitViewStyle = style; }

private:
    std::vector<std::string> m_linkedPageNames;
    bool m_singlePaneShown = true;
    int m_zoomResets = 0;
    std::uint32_t m_splitViewStyle = 0;
};
