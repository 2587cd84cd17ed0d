// The splitter that divides a page into panes: layouts by split style, two-pane ratio and size
// locks, hiding one column or row to zoom a unit, and data arrival passed on to the panes.
#pragma once

#include "frame/KtSplitterWnd.h"

#include <cstdint>

// Split styles of the multi-chart page (8, 9) and the floating page (7).
inline constexpr int kSplitStyleFloating = 7;
inline constexpr int kSplitStyleGrid = 8;
inline constexpr int kSplitStyleGridAlt = 9;
// Lock flags of LockPaneSize.
inline constexpr std::uint32_t kLockPaneWidth = 0x2000;
inline constexpr std::uint32_t kLockPaneHeight = 0x4000;
// The right-hand column of a fixed two-column split, when it is shown.
inline constexpr int kFixedRightColumnWidth = 255;

class ST_SplitterWnd : public CKtSplitterWnd {
public:
    // The int is not used; bColumns: the two panes lie side by side.
    explicit ST_SplitterWnd(int unused = 0, bool bColumns = true);

    // The pane, null outside the current rows and columns.
    plat::Window* GetPaneAt(int row, int col) const;
    bool IsColumns() const { return m_bColumns != 0; }
    // index equals the hidden column (columns) or row (rows); -1: nothing hidden.
    bool IsPaneHidden(int index) const { return index == (m_bColumns ? m_nHiddenCol : m_nHiddenRow); }
    int GetHiddenPane() const { return m_bColumns ? m_nHiddenCol : m_nHiddenRow; }
    void HideColumn(int col);
    void HideRow(int row);
    void ShowColumn();
    void ShowRow();
    void TogglePane(int index);
    // Zooms one pane to the whole splitter, or back.
    void ToggleSolo(plat::Window* keep);
    // The client rectangle when the window exists; rc untouched otherwise.
    void GetInsideClientRect(plat::Rect* rc) const;
    void SetMaximizedPane(int row, int col)
    {
        m_nMaxRow = row;
        m_nMaxCol = col;
    }
    bool HasMaximizedPane();
    // Fixes (flag set) or releases a pane's width or height; FALSE when it is no pane here.
    bool LockPaneSize(plat::Window* pane, int* size, std::uint32_t flags, bool bWidth);
    void ResetMinSizes();
    // The pane's own lock when it is a split unit, else FALSE.
    virtual bool IsPaneWidthLocked(int row, int col);
    virtual bool IsPaneHeightLocked(int row, int col);

    void RecalcLayout() override;
    // The two-pane layout of style 5; TRUE when it placed the panes.
    virtual bool RecalcLayoutEx(bool keepSizes);
    bool AdjustLayout(int flags) override { return RecalcLayoutEx(flags != 0); }
    // Stores the split ratio (style 5); an empty rectangle means the inside client area.
    virtual void SaveRatio(plat::Rect rc);
    void OnSplitterMoved(plat::Rect rc) override { SaveRatio(rc); }
    void TrackRowSize(int y, int row) override;
    void TrackColumnSize(int x, int col) override;
    // The end of an accepted bar drag: new size, then the layout keeping the sizes.
    virtual void StopTracking(bool rowBar, int bar, int at);

    int GetSavedSize(int which) const { return which == 0 ? m_nSavedSize0 : m_nSavedSize1; }

protected:
    void onTrackEnd(bool rowBar, int bar, int at) override { StopTracking(rowBar, bar, at); }

private:
    void SaveHiddenState(bool columns);
    // Places the panes from the current sizes, the last one less the gap.
    void PlaceTwoPanes(const plat::Rect& client);
    void PlaceFromCurrent();

    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    plat::Rect m_rectSaved;
    int m_nSavedSize0 = -1;
    int m_nSavedSize1 = -1;
    int m_nSavedMin0 = 10;
    int m_nSavedMin1 = 10;
    std::uint8_t m_bColumns = 1;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
};
