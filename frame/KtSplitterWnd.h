// The program's splitter window: split styles, bars in the program's colours, bordered panes,
// the proportional layout of composite pages, keyboard navigation between panes and the split
// ratio that page files keep.
#pragma once

#include "platform/frame/SplitterWindow.h"

#include <cstdint>
#include <string>

class CKtChildFrame;

// The registered message panes send their parent with a keystroke to move between panes.
plat::MsgId OstParentMessage();

// Where FindNeighbourPane looks.
enum class PaneDirection { Forward, Downward, Backward, Upward };

// The split styles and what the keyboard messages to a page carry.
inline constexpr int kSplitStyleDefault = 2;
inline constexpr int kSplitStyleHistory = 3;
inline constexpr int kSplitStyleChildFrame = 4;
inline constexpr int kSplitStyleComposite = 5;
inline constexpr int kSplitStyleFixed = 6;
inline constexpr plat::LParam kRelayedKeyLParam = 0xFFFF0000;
// Global option bit: the second column of a child frame's splitter is open.
inline constexpr std::uint32_t kOptionSecondColumnOpen = 0x80;
// The named colours of the bars and frames.
inline constexpr const char* kSplitBarColourName = "拆分边框色";
inline constexpr const char* kSplitBackColourName = "背景";
inline constexpr const char* kChartFrameColourName = "图形边框线";

class CKtSplitterWnd : public plat::SplitterWindow {
public:
    CKtSplitterWnd();
    ~CKtSplitterWnd() override;

    bool Create(plat::Window* parent, int rows, int cols,
                std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE,
                std::uint32_t id = plat::AFX_IDW_PANE_FIRST);
    bool CreateStatic(plat::Window* parent, int rows, int cols,
                      std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE,
                      std::uint32_t id = plat::AFX_IDW_PANE_FIRST);
    // A view of a registered class in a bordered pane; FALSE when it cannot be made. Without
    // a document the view gets its initial update here.
    virtual bool CreateView(int row, int col, const std::string& viewClass, plat::Size sizeInit,
                            plat::Document* context = nullptr);

    // Stores the style; a non-null colour replaces the bar colour; the last argument is unused.
    void SetSplitStyle(int style, plat::Color* barColour = nullptr, plat::Color unused = 0);
    int GetSplitStyle() const { return m_nSplitStyle; }
    plat::Window* GetPane(int row, int col) const { return pane(row, col); }
    bool ReplacePane(plat::Window* oldPane, plat::Window* newWindow);
    void SetSplitRatio(float ratio) { m_fSplitRatio = ratio; }
    float GetSplitRatio() const { return m_fSplitRatio; }
    // Accepted and ignored: the gaps stay as the construction and style 5 set them.
    void SetSplitterGap(int gap) {}
    const plat::Rect& GetSavedClientRect() const { return m_rcSavedClient; }

    virtual bool AdjustLayout(int flags);
    virtual void RecalcLayout();
    virtual void OnDrawSplitter(plat::Dc* dc, int type, const plat::Rect& rect);
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    // After a drag; empty here (the composite-page splitter recomputes its ratio).
    virtual void OnSplitterMoved(plat::Rect rect) {}

    // The pane after `current` in the direction's order (the first when `current` is last or no
    // pane); null without rows or columns.
    plat::Window* FindNeighbourPane(plat::Window* current, PaneDirection direction) const;

protected:
    void recalcLayout() override { RecalcLayout(); }
    void onDrawSplitter(plat::Dc* dc, SplitType type, const plat::Rect& r) override
    {
        OnDrawSplitter(dc, int(type), r);
    }
    void trackRowSize(int y, int row) override { TrackRowSize(y, row); }
    void trackColumnSize(int x, int col) override { TrackColumnSize(x, col); }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onKillFocus(plat::WindowId next) override;
    void onDestroy() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    // Styles 3, 4 and 5 route keys to the active page and fill bars through the colour pointer.
    bool RoutesToPage() const { return m_nSplitStyle >= 3 && m_nSplitStyle <= 5; }
    // Mouse input on bars is ignored in style 6 and while the page forbids resizing.
    bool MouseIgnored() const;
    CKtChildFrame* OwnFrame() const;
    bool RelayToPage(plat::MsgId msg, std::uint32_t code);
    plat::LParam OnPaneNavigation(plat::WParam w, plat::LParam l);
    void ProportionalIdeals(const std::vector<Line>& before, std::vector<Line>& lines, int savedExtent, int extent);

    plat::Color* m_pBarColor = nullptr;
    int m_nSplitStyle = kSplitStyleDefault;
    plat::Rect m_rcSavedClient;
    float m_fSplitRatio = 0.5f;
    bool m_bDragApplied = false;
};
