// The base of every figure drawn against a time axis: its painter, value range, grid rows and
// divisions, bar positions, names and the user's drawing objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/figures/FigurePoints.h"
#include "chart/figures/IndicatorTitle.h"
#include "chart/objects/KtDrawObj.h"
#include "common/settings/PublicData.h"
#include "common/instruments/CodeInfo.h"
#include "formula/engine/DoubleValue.h"

class CDrawLine;
class CKtLinear;
struct LineOrder;
class CTechAnalysisObj;
struct StockDay;

// Figure styles and view options the base reads.
inline constexpr std::uint32_t kViewOptionNoFigures = 1024;

class CKtMinuteFigure : public CKtDrawObj {
public:
    // The data count of an intraday session: its minutes with the first one.
    static constexpr int kDefaultDataCount = 241;
    static constexpr int kDefaultRowHeight = 18;

    // For creation by class name: no painter.
    CKtMinuteFigure();
    // The figure rectangle is the rectangle less the margin's four sides.
    CKtMinuteFigure(const plat::Rect& rect, const plat::Rect& margin);
    ~CKtMinuteFigure() override;

    // --- overrides of the bases ---
    const char* GetRuntimeClass() const override { return "CKtMinuteFigure"; }
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool GetDragRect(plat::Rect* out, int x, int y) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override { return false; }
    bool OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override { return false; }
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra) override { return false; }
    using CKtDrawObj::GetTipText;
    int GetTipText(int a, int b, int c, int d) override { return 0; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawOverlay(plat::Dc* dc, int mode) override;

    // --- own virtual operations, in slot order ---
    virtual bool SetFigureRect(const plat::Rect* rect, PaneHost* view, int mode);
    virtual int SetDataCount(int count);
    virtual int SetRowHeight(std::int32_t height);
    virtual int SetAxisRows(int rows, int rowOption);
    virtual double GetBarX(int bar) const;
    virtual std::int32_t GetDivisionX(int division) const;
    virtual CDoublePoint* PointToData(CDoublePoint* out, int x, int y, std::int32_t* beyond, int extra);
    virtual CDoublePoint* PointToData2(CDoublePoint* out, int x, int y, int extra);
    virtual plat::Point* DataToPoint(plat::Point* out, const CDoublePoint& point, std::int32_t* extra);
    virtual plat::Point* DataToPoint2(plat::Point* out, const CDoublePoint& point);
    virtual int GetBarDateEx(int bar, double* date, std::int32_t* beyond) { return 0; }
    virtual int GetBarDate(int bar, double* date) { return 0; }
    virtual int FindBarByDate(double date, int* index) { return 0; }
    virtual int ClampPointToData(CDoublePoint* point) { return 0; }
    // Clamps the segment into the bars; the end that stays is taken from the reference.
    virtual int ClampSegmentToData(LineSegment* segment, const LineSegment* reference) { return 0; }
    virtual int GetBarIndexAt(int x, int y, bool exact) const;
    virtual void RecalAxisScalePos(int mode) {}
    virtual void GetIndexRangeRect(int first, int last, plat::Rect* out) const;
    virtual void SetFigureName(const std::string& text);
    // Makes the object current and runs the drawing action on it (the owner view when null).
    virtual int SelectDrawObj(CDrawLine* object, PaneHost* view, int action, int argument);
    // A copy of the object follows the mouse; false for null and tools that aren't copied.
    virtual bool CloneDrawObj(CDrawLine* object, PaneHost* view);
    // The modal drag tracker: mode bit 1 drag cursor, bit 2 right-button rubber band; the code
    // (17 left, 18 right: a drag on the time axis) may be null. 4 when the drag was taken.
    virtual int TrackDrag(int mode, int x, int y, std::uint8_t* dragCode);
    // The drag after a press on the figure while its button is held: the left button drags
    // (the hit code 17 on the time axis), the right one draws a selection band. 1 when the
    // mouse moved or the drag was taken; 0, without a loop, once the button is up.
    int TrackDrawObj(std::uint32_t flags, int x, int y, std::uint8_t* hit);
    virtual bool OnDragRect(int x0, int y0, int x1, int y1, int dragCode) { return false; }
    virtual bool ApplyBarSpacing(const BarSpacing* record, BarSpacing* out) { return false; }
    virtual void SetTechName(const std::string& text) { m_technique.strName = text; }
    virtual bool CanDraw() const;
    virtual plat::Rect* GetPainterRect(plat::Rect* out) const;
    virtual bool IsLineTradingEnabled() const { return false; }
    virtual int SetValueRange(formula::DoubleValue maximum, formula::DoubleValue minimum) { return 0; }
    virtual int OnDragMove(int mode, int x0, int y0, int x1, int y1, int dragCode) { return 0; }
    virtual int FindIndexByX(const BarPos* array, int width, int* x) const;
    virtual int ResolveBarSpan(int first, int second) { return 0; }
    virtual CTechAnalysisObj* GetTechAnalysisObj() { return nullptr; }
    // The bar width in pixels; 0.00001 while there are no bars (the tools' keys then rest).
    virtual float GetBarWidth() const { return 0.00001f; }
    // The figure's kind flags (kFigureIntraday for the intraday figures).
    virtual std::uint32_t GetFigureKindFlags() const { return 0; }

    // --- non-virtual ---
    CKtLinear* GetLinear() const { return m_pLinear.get(); }
    std::string GetFigureName() const { return m_strFigureName; }
    const std::string& GetTechName() const { return m_technique.strName; }
    // The technique block: the title record the painter draws for the figure.
    IndicatorTitle& GetTechnique() { return m_technique; }
    const plat::Rect& GetInnerRect() const { return m_rcFigure; }
    std::uint32_t TestDrawStyle(std::uint32_t mask) const;
    static void InvalidateInView(CKtBase* object, PaneHost* view);
    void SetValueUnit(std::int32_t unit, std::int32_t decimals, bool clamp);
    double CalcAxisStep(double value, double* out) const;
    bool IsCurrentDrawObj(const CDrawLine* object) const { return object == m_pCurrentDrawObj; }
    bool IsPlacingDrawObj() const;
    bool IsInCurrentDrawObj(int x, int y) const;
    void DropDrawObjIfOutside(int x, int y);
    bool HasFigureNamePart(const std::string& text) const;
    int CountDrawObjsNamed(const std::string& text) const;
    LineSegment RectToData(const plat::Rect& rect, std::int32_t* range);
    LineSegment RectToData2(const plat::Rect& rect, std::int32_t* beyondFirst, std::int32_t* beyondSecond);
    plat::Rect DataToRect(const LineSegment& segment);
    plat::Rect DataToRect2(const LineSegment& segment, std::int32_t* first, std::int32_t* second);
    // The drawing objects, in drawing order; the figure owns them.
    std::vector<std::unique_ptr<CDrawLine>>& DrawObjects() { return m_drawObjects; }
    std::int32_t GetValueUnit() const { return m_nValueUnit; }
    std::int32_t GetDecimals() const { return m_nDecimals; }
    std::int32_t GetRowHeight() const { return m_nRowHeight; }
    std::int32_t GetRows() const { return m_nRows; }
    std::int32_t GetDataCount() const { return m_nDataCount; }
    const ColorProperty& GetContrastEntry() const { return m_contrast; }
    std::int32_t GetTechniqueResult() const { return m_nTechResult; }
    void SetTechniqueResult(std::int32_t x) { m_nTechResult = x; }
    // The bar positions (bar count + 1 entries) and the division lines (divisions + 1).
    void SetBarPositions(std::vector<BarPos> positions);
    void SetDivisionPositions(std::vector<float> positions);
    void SetRowPositions(std::vector<std::int32_t> positions);
    // The process-wide limit of displayed decimals (a one-byte setting).
    static std::uint8_t& DecimalsLimit();

    // --- range helpers; 0x7FFFFFFF is skipped everywhere ---
    // field 1 open, 2 high, 3 low, 4 close, 5 volume, 6 amount.
    static void ScanBarRange(int field, const StockDay* bars, int from, int to, int* maxIndex, int* minIndex,
                             double* max, double* min);
    static double SumBarRange(int field, const StockDay* bars, int from, int to);
    // The same sum over [from, last] into *out (nothing without out).
    static void SumBarField(int field, const StockDay* bars, int from, int last, double* out)
    {
        if (out)
            *out = SumBarRange(field, bars, from, last);
    }
    static std::int32_t ScanMaxInt(const std::int32_t* values, int from, int to, std::int32_t max, std::int32_t* min);
    static void ScanValueRange(const formula::DoubleValue* values, int from, int to, RangeHit* max, RangeHit* min);
    static formula::DoubleValue ScanValueMax(const formula::DoubleValue* values, int from, int to,
                                             formula::DoubleValue max, formula::DoubleValue* min);
    static std::int32_t ScanSpread(const std::int32_t* values, int from, int to, std::int32_t base, std::int32_t start);
    // Records of 10 bytes with the price in their first four (little-endian).
    static std::int32_t ScanMinuteSpread(const std::uint8_t* records, int from, int to, std::int32_t base,
                                         std::int32_t start);

protected:
    // The figure rectangle from an object rectangle: negative right or bottom clamped.
    static plat::Rect ClampedFigureRect(const plat::Rect& rect);
    // The computed bar step over the figure width; 0 when there is none.
    double ComputedBarStep() const;
    // The y of a value on a scale of this height standing on this bottom, the height above it
    // truncated or rounded; false without a range.
    bool ValueToScaleY(double value, int bottom, int height, int* y, bool rounded = false) const;

    std::vector<std::unique_ptr<CDrawLine>> m_drawObjects;
    CDrawLine* m_pCurrentDrawObj = nullptr;
    std::int32_t m_nCurrentHandle = 0;
    formula::DoubleValue m_valueMax{0.0};
    formula::DoubleValue m_valueMin{0.0};
    std::int32_t m_nRowHeight = kDefaultRowHeight;
    std::int32_t m_nRows = 0;
    std::int32_t m_nDivisions = 0;
    std::int32_t m_nRowOption = 0;
    std::int32_t m_nDataCount = kDefaultDataCount;
    std::int32_t m_nBarCount = 0;
    plat::Rect m_rcFigure;
    std::vector<std::int32_t> m_rowPositions;
    std::vector<float> m_divisionPositions;
    std::vector<BarPos> m_barPositions;
    std::int32_t m_nAxisOptionA = 1;
    std::int32_t m_nAxisKind = 1;
    std::int32_t m_nValueUnit = 1000;
    std::int32_t m_nDecimals = 2;
    std::int16_t m_nAxisFont = 0;
    double m_dAxisValue = 0.0;
    std::int32_t m_nMarkIndexA = -1;
    std::int32_t m_nMarkIndexB = -1;
    std::string m_strFigureName;
    std::uint8_t m_cOptionA = 0;
    std::uint8_t m_spare[4] = {};
    std::uint8_t m_cOptionB = 0;
    std::unique_ptr<CKtLinear> m_pLinear;
    std::int32_t m_nTechResult = 0;
    BarSpacing m_barSpacing;
    IndicatorTitle m_technique;
    ColorProperty m_contrast;
    std::uint8_t m_cDragging = 0;

    // The user's drawings kept in a file per instrument.
public:
    // Writes (store) or reads the drawings file of the figure for the instrument (the owner
    // view's when null); false when nothing was written or read.
    virtual bool SerializeDrawLines(StockUserInfo* stock, bool store);
    // The line-attribute settings of the figure for the view.
    virtual int ShowLineStyleDialog(PaneHost* view);
    std::int32_t m_nSavedPeriod = -1;

    // The drawing tools on the figure: placing, selecting, moving, copying and deleting the
    // drawing objects, their keys, and their drawings file.
public:
    static constexpr std::int32_t kKLineFigureId = 0x20000;

    // The body of the drawings file: the count, then per object its tool id and its record.
    void Serialize(plat::Archive& ar) override;
    int OnToolCursor(int view, int action, int argument) override;
    int GetHandleCursor(int handle) const override;
    int HitTest(int x, int y, PaneHost* view, int act, int extra) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int handle, int view) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;

    // The current object, then the list: the first object under the point (its hit code is the
    // current handle), null when none.
    CDrawLine* FindDrawObjAt(int x, int y, PaneHost* view);
    // An object of the tool's class with this figure as owner; null for ids outside 30132-30157
    // and for 30152.
    std::unique_ptr<CDrawLine> CreateDrawObj(std::int32_t toolId, const plat::Rect& rect);
    // Recreates the line of a stored line-trading order.
    void PlaceExchangeLine(const LineOrder& order);
    // Runs the attribute settings of all lines through a temporary attribute object.
    void OpenDrawAttributes(PaneHost* view);
    CDrawLine* GetCurrentDrawObj() const { return m_pCurrentDrawObj; }
    std::int32_t GetCurrentHandle() const { return m_nCurrentHandle; }
    // Set by the drag tracker at its first mouse move.
    bool HasDragged() const { return m_cDragging != 0; }
    void ClearDragged() { m_cDragging = 0; }
    // The drawings file of the instrument's code for this figure; empty when the code or the
    // figure name can't be a file name.
    std::string GetDrawFilePath(const std::string& codeText) const;
    // The same file as earlier builds named it; empty when no such name can be made.
    std::string GetOlderDrawFilePath(const std::string& codeText) const;
    // The period code of the page that shows the figure; -1 without a page.
    std::int32_t GetDrawingPeriod() const;

protected:
    // The drawing actions of OnToolCursor for a view.
    int RunToolAction(PaneHost* view, int action, int argument);
    // Takes the object out of the list and deletes it, forgetting it as the current one.
    void RemoveDrawObj(CDrawLine* object, PaneHost* view);
    // Placing ended or a tool finished: the view's tool 0, the arrow, the page's drawing flag 0.
    void EndDrawTool(PaneHost* view, bool resetMouseState);
    // The object a tool click makes; null when the tool makes nothing here.
    std::unique_ptr<CDrawLine> MakeToolObject(std::int32_t tool, int x, int y, PaneHost* view);
    void SaveDrawLines() { SerializeDrawLines(nullptr, true); }
    CodeInfo m_drawCode;
};

// The x where the figure's last title ended (what its last title drawing answered); 0 for none.
inline int GetTitleEndX(const CKtMinuteFigure* figure) { return figure ? figure->GetTechniqueResult() : 0; }
