// The detail data window of a chart page: the values of the bar or minute under the cross
// cursor, as a vertical panel of titled rows or as a one-line strip of short labels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/right/DrawRTable.h"

// The process-wide expanded state of the data windows; expanded at start.
bool IsDataWindowExpanded();
void SetDataWindowExpanded(bool expanded);

class CDrawBox : public CDrawRTable {
public:
    static constexpr std::uint32_t kModeStrip = 0x10000000;
    static constexpr const char* kTipText = "最大化/最小化详细信息窗口";

    CDrawBox();
    explicit CDrawBox(const plat::Rect& rect);

    const char* GetRuntimeClass() const override { return "CDrawBox"; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // The page places the window: the rectangle stays as given and the cells are laid out in it.
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    int DrawCellText(plat::Dc* dc, const std::string& text, int length, plat::Rect& rect, unsigned format) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override { return false; }
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override { return 0; }

    // Builds the panel or strip the page's flags select.
    void Configure(PaneHost* view, std::uint32_t flags);
    // Writes one value text per label (each with its colour prefix) and redraws.
    void UpdateValues(const std::vector<std::string>& values, PaneHost* view, plat::Dc* dc);

    // The page's hand-over: the value texts of the cursor's bar or minute.
    void Fill(CKtBase* object, const std::vector<std::string>* values, int flag);
    // The last mouse position over the page.
    void TrackMouse(int x, int y) { m_ptMouse = {x, y}; }

    // The panel's own height in the view: its rows at the table font's line height (0 without a
    // view window); a docked window that was never placed takes it.
    int NaturalHeight(PaneCanvas* view) const;

    std::uint32_t GetFlags() const { return m_nMode; }
    const std::vector<std::string>& GetLabels() const { return m_labels; }
    // The box's stored tip; the figure tips of the base stay as they are.
    using CDrawRTable::GetTipText;
    const std::string& GetTipText() const { return m_strTip; }
    const void* GetRecord() const { return m_pRecord; }
    CKtBase* GetFilledObject() const { return m_pFilledObject; }
    int GetFillCount() const { return m_nFills; }
    plat::Point GetMousePoint() const { return m_ptMouse; }
    bool IsStrip() const { return (m_nMode & kModeStrip) != 0; }

    // The text handed to a peer window: "|label=value" for each non-empty value.
    static std::string PeerText(const std::vector<std::string>& labels, const std::vector<std::string>& values);

    // The relay to the code link's peer window: while one is installed the values go to it (as
    // the GBK bytes of PeerText) in place of drawing.
    using PeerRelay = std::function<void(const std::string& gbk)>;
    static void SetPeerRelay(PeerRelay relay);

    // Set by the page while the mouse is over the window.
    bool m_bHovered = false;

private:
    void ConfigurePanel(PaneHost* view, std::uint32_t flags);
    void ConfigureStrip(PaneHost* view, std::uint32_t flags);

    std::vector<std::string> m_labels;
    std::uint32_t m_nMode = 1;
    std::string m_strTip;
    CKtBase* m_pFilledObject = nullptr;
    const void* m_pRecord = nullptr;
    int m_nFills = 0;
    plat::Point m_ptMouse{-1, -1};
};
