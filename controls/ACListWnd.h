// The drop-down candidate list of the search box: up to six rows, a scroll bar, a marquee for a
// selected entry wider than the list, and hiding when the box's surroundings move.
#pragma once

#include "platform/controls/ScrollBar.h"
#include "platform/paint/Color.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CACEdit;

class CACListWnd : public plat::Window {
public:
    static constexpr int kVisibleRows = 6;
    static constexpr std::uint32_t kWatchTimer = 10;    // the box's parent moved: hide
    static constexpr std::uint32_t kWatchMs = 200;
    static constexpr std::uint32_t kMarqueeTimer = 11;  // the wide entry advances
    static constexpr std::uint32_t kMarqueeMs = 600;
    static constexpr std::uint32_t kScrollTimer = 12;   // one step of the animated scroll
    static constexpr std::uint32_t kScrollStepMs = 10;
    static constexpr std::uint32_t kClickTimer = 13;    // the pause after a click
    static constexpr std::uint32_t kClickPauseMs = 500;
    static constexpr int kAnimateBelow = 51;            // candidates for which scrolling animates
    static constexpr std::uint32_t kListId = 1000;
    static constexpr int kInitialRowHeight = 16;
    static constexpr int kRowTextLeft = 2;
    static constexpr int kMarqueeSlack = 10;
    static constexpr plat::Color kTextColour = 0xFFFFFF;
    // Dark, so that the white entries and the highlight both stand out.
    static constexpr plat::Color kBackColour = 0x303030;

    CACListWnd();
    ~CACListWnd() override;

    // The hidden top-most tool pop-up over a screen rectangle.
    bool CreateList(const plat::Rect& screenRect);
    // Makes the scroll bar, remembers the box and measures the row height in its font.
    void BindEdit(CACEdit* edit);
    void ShowMatches();
    void ShowCurrent();
    void HideList();
    std::string SelectedText() const;
    std::string StepSelection(std::uint32_t key);
    void RevealSelection();
    bool ScrollToItem(int index, bool animate);
    void SortEntries();
    // Removes and dispatches every pending paint of the list.
    void PumpPaintMessages();

    std::vector<std::string>& Candidates() { return m_candidates; }
    const std::vector<std::string>& Candidates() const { return m_candidates; }
    int GetSelectedIndex() const { return m_nSelected; }
    void SetSelectedIndex(int index) { m_nSelected = index; }
    int GetTopIndex() const { return m_nTopIndex; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetMarqueeOffset() const { return m_nMarqueeOffset; }
    int GetMarqueeIndex() const { return m_nMarqueeIndex; }
    bool IsScrollBarShown() const;
    bool IsWatching() const { return m_nWatchTimer != 0; }

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onTimer(std::uint32_t timerId) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    int Count() const { return int(m_candidates.size()); }
    int Border() const;
    int RowWidth() const;
    // The row under a client point, -1 outside the drawn rows.
    int RowAt(plat::Point p) const;
    void PlaceScrollBar();
    void UpdateScrollBar();
    void OnVScroll(int code, int pos);
    void StartMarquee();
    void ScrollStep();
    plat::Rect ParentRect() const;

    std::vector<std::string> m_candidates;
    plat::ScrollBar m_scrollBar;
    plat::Rect m_rcParent;
    CACEdit* m_pEdit = nullptr;
    std::uint32_t m_nWatchTimer = 0;
    int m_nTopIndex = 0;
    int m_nRowHeight = kInitialRowHeight;
    int m_nVisibleRows = kVisibleRows;
    int m_nSelected = -1;
    int m_nMarqueeOffset = 0;  // characters of the selected entry skipped
    int m_nMarqueeIndex = -1;
    int m_nScrollTarget = -1;  // top index the animated scroll moves to
    plat::Color m_crText = kTextColour;
    plat::Color m_crBack = kBackColour;
};
