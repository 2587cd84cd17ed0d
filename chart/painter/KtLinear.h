// The float painter every time-axis figure owns: the mapping range, float mapping and the
// margins measured from the painter's fonts.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chart/painter/Graphics.h"
#include "chart/painter/KLineArgs.h"
#include "chart/painter/ToptextType.h"
#include "chart/painter/TrendArgs.h"

namespace formula {
struct CLineProperty;
struct DoubleValue;
}
class CDispMaxMinValue;
class CDrawTechKLine;
class CKtBaseDC;
class CTechAnalysisObj;
struct IndicatorTitle;
struct StarFieldItem;
struct TipTextInfo;

// Kinds of CKtLinear::DrawMark; a combination of them draws nothing.
enum MarkKind : int {
    kMarkCross = 0x1,
    kMarkDiagonalCross = 0x2,
    kMarkStar = 0x4,
    kMarkSmallCircle = 0x8,
    kMarkTriangle = 0x10,
    kMarkDiamond = 0x20,
    kMarkSquare = 0x40,
    kMarkFilledCircle = 0x80,
    kMarkFilledTriangle = 0x100,
    kMarkFilledDiamond = 0x200,
    kMarkFilledSquare = 0x400,
    kMarkInvertedSquare = 0x800,
    kMarkFilledTriangleDown = 0x1000,
    kMarkIcon = 0x2000,
    kMarkText = 0x4000,
};

// Flags of the corner buttons and their hit test.
inline constexpr int kCornerFrame = 0x800;
inline constexpr int kCornerFirst = 0x20;
inline constexpr int kCornerSecondA = 0x100;
inline constexpr int kCornerSecondB = 0x200;
inline constexpr int kCornerThirdA = 0x80;
inline constexpr int kCornerThirdB = 0x40;

// Flag of DrawIndicator's titleFlags: the side icon of a selected figure.
inline constexpr int kTitleSideIcon = 0x800;

class CKtLinear final : public CGraphics {
public:
    explicit CKtLinear(CKtMinuteFigure* owner) : CGraphics(owner) {}

    bool SetMapRange(double left, double bottom, double right, double top) override;
    // The rectangle in plot offsets and heights, mapped to device points first (a coordinate
    // of -1 stays -1).
    int HitTest(unsigned flags, const plat::Point* pt, const plat::Rect* rc, int id, int a, int b) override;

    // --- further virtual operations ---
    virtual plat::Point ValueToPointF(float x, float y) { return ValueToPoint(double(x), double(y)); }
    virtual void PointToValue(const plat::Point& pt, float* x, float* y);

    // The margins, with the sides first measured from the fonts on dc when it is given.
    plat::Rect* CalcMargins(MarginQuery* q, unsigned figureFlags, plat::Dc* dc);
    // The side records from sample texts in the painter's fonts, then the margins from them.
    void MeasureMargins(plat::Dc* dc);
    plat::Rect CalcMarginsForDC(plat::Dc* dc);
    // The height of the scale texts at the last measuring; 0 before any.
    int GetScaleTextHeight() const { return m_nScaleTextHeight; }

    static bool IsValidValue(const int* v) { return v && *v != kChartNoValue && *v != kChartMissing; }
    static bool IsValidX(const float* v)
    {
        return v && *v != float(kChartNoValue) && *v != float(kChartMissing);
    }
    // The gradient fill under the intraday price line.
    static bool IsPriceLineOption();

    // --- intraday lines and sticks, in slot order ---
    virtual void DrawVolumeBars(StickArgs args);
    virtual void DrawVolumeBarsEx(StickArgs args);
    virtual void DrawCenteredSticks(CenteredStickArgs args);
    virtual void DrawTrendPriceLine(TrendLineArgs args);
    virtual void DrawAverageLine(TrendLineArgs args);
    // An inverted square at plot offset x and height h when x - *lastX > minGap; then *lastX = x.
    virtual bool DrawPeriodMark(int x, int h, int* lastX, int minGap);
    void MoveToF(float x, float h, CKtBaseDC* dc);
    void LineToF(float x, float h, CKtBaseDC* dc);
    void DrawMarkAt(float x, float h, int kind, int size);

    // --- marks and titles ---
    void DrawMark(int x, int y, int kind, int size, const std::string& text);
    // The title of one indicator; answers the x where it ends (0 when drawing failed).
    int DrawIndicator(CKtMinuteFigure* figure, IndicatorTitle* title,
                      const std::vector<formula::CLineProperty*>* lines, int index, int reserved, short decimals,
                      int reserved2, int titleFlags, int objectStyle, int xOffset);
    // The items' labels and values along the title strip; the x after the last (0 on failure).
    int DrawTitleTexts(std::span<const CToptextType* const> items);

    // --- title strip, corner buttons, mark rectangle and link groups ---
    plat::Rect GetTitleRect() const;
    plat::Rect GetMarginRect(unsigned flags) const;
    plat::Rect GetButtonArea(int kind) const;
    void DrawCornerButtons(int flags);
    int HitTestCornerButtons(int x, int y, int flags) const;
    void SetLinkedFigures(const std::vector<CKtBase*>* figures, const std::vector<CDragObjManager*>* groups)
    {
        m_pLinkedFigures = figures;
        m_pLinkGroups = groups;
    }
    // The next (forward) or previous visible member after the figure in its link group.
    CKtBase* FindLinkedFigure(const CKtBase* figure, bool forward) const;
    // The first pane holding the figure (null: the painter's own figure); null when none.
    CDragObjManager* GetFigureList(const CKtBase* figure) const;
    // Mode 0 selects, 1 follows a shown mark, 2 does nothing, 3 only stores.
    void SetMarkRect(int left, int top, int right, int bottom, CKtBase* figure, int mode);
    plat::Rect GetMarkRect() const;
    void ClearMarkRect();

    // --- K-line bars, hit tests, event icons and shapes ---
    virtual void DrawKLines(KLineArgs args);
    // The bar whose body lies under the point, or -1.
    virtual int HitTestKLine(HitArgs args);
    // The element of a curve under the point, or -1.
    virtual int HitTestCurve(HitArgs args);
    // The same over a line's values (the args' values are ignored; no records hang on them).
    int HitTestCurve(HitArgs args, const formula::DoubleValue* values);
    // The mark icons of the items from first on, placed by their x and y values.
    virtual void DrawMarkIcons(const StarFieldItem* marks, int first, int count, const ColorProperty* pen);
    void DrawCross(plat::Point pt, int a);
    void DrawCircle(int x, int y, int r);
    void DrawRing(int x, int y, int r);
    void DrawShadedRect(int left, int top, int right, int bottom, const ColorProperty* entry, unsigned flags);

    // --- bar forms and trading signals ---
    int DrawKLineBar(KLineBarRequest request);
    void DrawCandle(const int* bUp, plat::Point x, const int* yHigh, const int* yLow, const plat::Rect* body,
                    const plat::Pen* upPen, const plat::Brush* upBrush, const plat::Pen* downPen,
                    const plat::Brush* downBrush, int style);
    // The event marks of one bar: icons and the program-trading signals joined by lines.
    void DrawSignalMarks(int x, int yBottom, plat::Rect* area, const StockDay* bar);
    // Forgets the last trading signal (a new paint starts a new chain).
    void ResetSignalChain() { m_mark = {0, 0, -1}; }

    // --- extreme labels and small helpers ---
    void DrawExtremeLabel(const KLineStyleRecord* style, int x, int yHigh, int yLow, plat::Rect unused,
                          const CDispMaxMinValue* low, const CDispMaxMinValue* high);
    bool GetValueTextAtY(std::string* out, const plat::Point* point);
    // The painter's own tip: the value axis text at the point's height into the tip's value
    // text; 1 when there is one (the bar index is the caller's, the painter needs none).
    int GetTipText(TipTextInfo* tip, int index, plat::Point point);
    // The owner's indicator object's rise (up) or fall colour entry; null without one.
    ColorProperty* GetStyleColorEntry(bool up) const;
    // The owner K-line figure's rise (up) or fall line record; null without one.
    ColorProperty* GetFigureLineEntry(bool up) const;
    // The owner as a K-line figure; null for other figures.
    CDrawTechKLine* GetKLineOwner() const;
    // The owner's current indicator object, through its link group first.
    CTechAnalysisObj* GetCurrentIndicator() const;

private:
    // One bar in its form with the pens and brushes chosen for it.
    void DrawBarForm(int formId, const KLineBarRequest& r, bool up, const plat::Pen* upPen,
                     const plat::Brush* upBrush, const plat::Pen* downPen, const plat::Brush* downBrush);
    void DrawBarTicks(const KLineBarRequest& r, bool up, const plat::Pen* pen);
    void DrawCloseForm(const KLineBarRequest& r, bool up, const plat::Pen* pen);
    void DrawTowerForm(const KLineBarRequest& r, bool up, const plat::Pen* upPen, const plat::Pen* downPen);
    void DrawCrossCircleForm(const KLineBarRequest& r, bool up, const plat::Pen* pen);
    void DrawVolumeWidthForm(const KLineBarRequest& r, const plat::Pen* pen);
    // The marks a trading-system indicator puts on the bar; false when one recoloured it.
    void DrawIndicatorMarks(const KLineBarRequest& r, bool* isDefault, bool* recoloured);

public:
private:
    friend int DrawTitleItems(CKtLinear* painter, std::span<const CToptextType* const> items);
    // The drawing of both title item forms; may throw.
    int DrawTitleItemsImpl(std::span<const CToptextType* const> items, bool arrayForm);
    int DrawIndicatorImpl(CKtMinuteFigure* figure, IndicatorTitle* title,
                          const std::vector<formula::CLineProperty*>* lines, int index, short decimals,
                          int titleFlags, int objectStyle, int xOffset);
    void DrawSticks(const StickArgs& args, bool minuteRecords);
    // A line through the heights of the elements (price line: minute records); fills the
    // points of the price line's fill when asked.
    void DrawTrendLine(const TrendLineArgs& args, bool priceLine);

    // The fill points of the price line, sized to the series at each paint.
    std::vector<plat::Point> m_fillPoints;
    int m_nScaleTextHeight = 0;

    // --- technique drawing of formula lines ---
public:
    // One output line of a formula indicator over the visible bars, by its draw-style word.
    virtual void DrawTechnique(TechDrawRequest request);
};

// -1, 0 or 1: the current close against the previous one (a missing or zero previous close
// counts as the current one).
int CompareCloses(const StockDay* previous, const StockDay* current);
// Predicates of the formula lines over value records.
bool IsAbove(const CurveValue* record, double v);
bool IsAtMost(const std::int32_t* record, int v);
bool IsStyleId(const KLineStyleRecord* style, int id);

// A null-free list of title items drawn along the painter's title strip; the x after the last.
int DrawTitleItems(CKtLinear* painter, std::span<const CToptextType* const> items);
