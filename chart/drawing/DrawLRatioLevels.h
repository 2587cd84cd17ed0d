// What the percent, wave-band and golden-section lines share: twelve ratios with their states,
// the 0 and 1 levels at the anchors' values, a level for every shown ratio, labels with the
// ratio and the price, the ratio handles on the anchor line, and the record extras.
#pragma once

#include "chart/drawing/DrawLRatioTool.h"

#include <string>

class CDrawLRatioLevels : public CDrawLRatioTool {
public:
    // Label texts: "%.2f%%" of ratio x 100, or "%.3f" of the ratio.
    enum class LabelKind { Percent, Ratio };
    struct Design {
        const char* section;
        const double* ratios;
        int ratioCount;
        LabelKind label;
        int labelHeight;
        bool labelFirst;
    };
    static constexpr std::uint32_t kNoLabelsStyle = 0x200000;
    static constexpr int kLabelGap = 5;
    static constexpr int kLabelRise = 15;
    static constexpr int kLabelLeft = -300;

    CDrawLRatioLevels(const plat::Rect& rect, CKtMinuteFigure* owner, const Design& design);

    // n + 3 (the golden tool n + 2), n the ratios above 0.
    int GetHandleCount() const override;
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // 1 the 0 level, 2 the 1 level, 3 + k the level of ratio k.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
    // The label of ratio k at the last level computed.
    std::string LabelText(int k) const;
    // A horizontal level through a (to b when neither extension bit is set).
    CMathBreakLine MakeLevelLine(const CDoublePoint& a, const CDoublePoint& b, std::uint32_t style);
    CMathBreakLine GetAnchorLine();

    double m_dLastLevel = 0.0;

protected:
    // The handles above 2 of the golden tool are not grabbed.
    virtual bool RatioHandlesDrag() const { return true; }

private:
    Design m_design;
    // A ratio dragged since the press: written at the release.
    bool m_bRatioDragged = false;
};
