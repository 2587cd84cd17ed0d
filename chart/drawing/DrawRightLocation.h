// The anchor-point dialog "定位点": puts one anchor of a drawn line on a bar's date and on its
// open, high, low or close, or on a typed price; every change goes to the drawing at once.
#pragma once

#include "chart/figures/FigurePoints.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/SpinButton.h"

#include <cstdint>
#include <string>

class CDrawLine;
class PaneHost;

class CDrawRightLocation : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10347;
    static constexpr int kPriceEditId = 10471;
    static constexpr int kDateEditId = 10472;
    static constexpr int kSpinId = 10475;
    static constexpr int kOpenButtonId = 10467;
    static constexpr int kHighButtonId = 10468;
    static constexpr int kLowButtonId = 10469;
    static constexpr int kCloseButtonId = 10470;
    // The update routine's operations.
    static constexpr int kOpOpen = 1;
    static constexpr int kOpHigh = 2;
    static constexpr int kOpLow = 3;
    static constexpr int kOpClose = 4;
    static constexpr int kOpOk = 5;
    static constexpr int kOpPrevious = 6;
    static constexpr int kOpNext = 7;
    // Price kinds: how the point's price was last set.
    static constexpr int kPriceNone = 0;
    static constexpr int kPriceTyped = 5;

    CDrawRightLocation(PaneHost* view, CDrawLine* tool, plat::Point click);

    // Runs the dialog for the tool's point nearest the click; 1 once it ran.
    static int Run(PaneHost* view, CDrawLine* tool, int x, int y);

    // Applies one operation to the chosen point (see the k-Op constants).
    void UpdatePoint(int operation);
    // The date a point's value shows ("2024-1-4", "2024-1-4 14:30").
    static std::string FormatDate(double value);
    // The spin's step: +1 the previous bar, -1 the next.
    void Step(int delta);

    std::string m_strPrice;
    std::string m_strDate;
    std::string m_strShownPrice;
    std::int32_t m_nPoint = 1;
    std::int32_t m_nPriceKind = kPriceNone;
    std::int32_t m_nDecimals = 2;
    std::int32_t m_nDivisor = 1000;
    plat::Point m_ptClick;
    PaneHost* m_pView = nullptr;
    CDrawLine* m_pTool = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    bool IsShapeTool(bool withTriangle) const;
    bool IsLevelLine() const;
    // The chosen point's date, re-derived for the figure's period when it was placed in another.
    double PointDate() const;
    CDoublePoint& ChosenPoint();
    CDoublePoint& OtherPoint();
    void ShowPrice(double y);
    void ShowDate(double x);
    // The tool's pixel rectangle from its data points.
    plat::Rect PixelsOfSegment() const;
};
