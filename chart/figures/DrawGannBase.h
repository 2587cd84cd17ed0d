// What the Gann square and hexagon share: the 20-pixel title bar, start price and coefficient,
// start date, zoom and pan, the lazily rebuilt layout and the mouse (pan, parameters, marks).
#pragma once

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

struct DataTipInfo;

class CDrawGannBase : public CKtDrawObj {
public:
    static constexpr int kDefaultZoom = 10;
    static constexpr int kMinZoom = 5;
    static constexpr int kMaxZoom = 20;
    static constexpr int kTitleHeight = 20;
    // The view's Gann dialog requests: the square's and the hexagon's parameters.
    static constexpr int kSquareDialog = 112;
    static constexpr int kHexagonDialog = 113;

    CDrawGannBase();
    ~CDrawGannBase() override;

    const char* GetRuntimeClass() const override { return "CDrawGannBase"; }
    // The rectangle becomes the figure's: title strip on top, the figure area below.
    void Draw(plat::Dc* dc, const plat::Rect* rect) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    // The title opens the parameters; elsewhere the number under the point is marked.
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;

    // --- new virtual operations, in slot order ---
    virtual bool SelectAt(std::uint32_t flags, int x, int y) { return false; }
    virtual std::string GetTitleText() const { return "江恩分析工具"; }
    // What is added to every drawn position.
    virtual plat::Point GetOrigin() const { return m_ptOffset; }
    // 1 when nothing is to be (re)built; 0 when the figure goes on to build its layout.
    virtual int RecalcLayout();
    virtual void DrawTitleBar(plat::Dc* dc);

    using CKtBase::GetTipText;
    // The tip of the point; 0 when there is none.
    virtual int GetTipText(DataTipInfo* tip, int x, int y) { return 0; }

    // Zoom one step in (at most 20) or out (at least 5), rebuilt at once and redrawn.
    void ZoomStep(bool in);
    // Adds delta to the pan offset (reset: back to 0); resetZoom brings the zoom back to 10.
    int ScrollBy(plat::Point delta, bool reset, bool resetZoom);

    float GetStartPrice() const { return m_fStartPrice; }
    void SetStartPrice(float price);
    float GetCoefficient() const { return m_fCoefficient; }
    void SetCoefficient(float coefficient);
    std::uint16_t GetDecimals() const { return m_nDecimals; }
    void SetDecimals(std::uint16_t decimals);
    std::int32_t GetStartDate() const { return m_nStartDate; }
    void SetStartDate(std::int32_t date);
    std::int32_t GetStartTime() const { return m_nStartTime; }
    // The next paint rebuilds the layout.
    void InvalidateLayout() { m_bLayoutValid = 0; }
    std::int32_t GetLayout() const { return m_bLayoutValid; }
    int GetScale() const { return m_nZoom; }
    plat::Point GetOffset() const { return m_ptOffset; }
    const plat::Rect& GetTitleRect() const { return m_rcTitle; }
    // The figure area below the title.
    const plat::Rect& GetFigureArea() const { return m_rectSaved; }
    // The figure area scaled by the zoom, anchored at its top-left corner.
    plat::Rect ZoomedLayoutRect() const;

protected:
    void RedrawSelf();
    // A named colour of the settings, or the fallback without them.
    static plat::Color NamedColor(const char* name, plat::Color fallback);
    // A copy of the named font; the default font without it.
    static plat::Font NamedFont(const char* name);

    std::int32_t m_nZoom = kDefaultZoom;
    plat::Point m_ptOffset{0, 0};
    float m_fCoefficient = 0.1f;
    float m_fStartPrice = 0.0f;
    std::uint16_t m_nDecimals = 2;
    std::int32_t m_bLayoutValid = 0;
    std::int32_t m_nStartDate = 0;
    std::int32_t m_nStartTime = 0;
    std::int32_t m_bDragging = 0;
    plat::Point m_ptDrag{0, 0};
    plat::Rect m_rcTitle{};
    std::unique_ptr<plat::Font> m_pFont;
};
