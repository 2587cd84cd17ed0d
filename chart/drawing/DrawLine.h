// The base of every drawing tool on a time-axis figure: anchors kept in data coordinates and
// mapped to pixels at every drawing, the pen and extensions read from the user settings, the
// periods the tool shows in, the date binding between minute and day charts, the mouse and key
// interaction, and the record kept in the figure's drawings file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "chart/drawing/DrawLinePen.h"
#include "chart/drawing/MathLine.h"
#include "chart/figures/FigurePoints.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/CodeInfo.h"

#include <array>
#include <memory>
#include <span>

#include "host/CommandIds.h"
#include "host/DrawLineRequest.h"

class CKtMinuteFigure;

class CDrawLine : public CKtDrawObj {
public:
    static constexpr int kToolNameSize = 32;
    static constexpr int kRatioCount = 12;
    static constexpr int kPeriodFlagCount = 11;
    static constexpr int kDefaultKeyStep = 4;
    // Horizontal tools: their width and their gap before the price axis.
    static constexpr int kHorizontalWidth = 100;
    static constexpr int kAxisGap = 10;
    static constexpr int kMaxKeyStep = 30;
    // The common chart-object part and the line's own part, in bytes.
    static constexpr int kCommonRecordSize = 49;
    static constexpr int kLineRecordSize = 176;
    // A coordinate the figure cannot place.
    static constexpr int kInvalidPixel = 0x7FFFFFFF;
    // Style bits: handles drawn, no intersection, left and right extension.
    static constexpr std::uint32_t kStyleTracker = 4;
    static constexpr std::uint32_t kStyleNoIntersect = 8;
    static constexpr std::uint32_t kStyleLeftOpen = 0x1000;
    static constexpr std::uint32_t kStyleRightOpen = 0x2000;
    // State flags: no key moves; drawing the preview.
    static constexpr std::uint16_t kStateNoKeys = 1;
    static constexpr std::uint16_t kStatePreview = 2;

    CDrawLine();
    explicit CDrawLine(const plat::Rect& rect);
    CDrawLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    ~CDrawLine() override;

    const char* GetRuntimeClass() const override { return "CDrawLine"; }

    // The display name; its GBK form is cut at a whole character within 31 bytes.
    std::string GetToolName() const { return m_strToolName; }
    void SetToolName(const std::string& name);
    void SetName(const std::string& name) { SetToolName(name); }

    // --- overrides of the drawable object ---
    // The object record: the chart-object part, then pen, anchors, name, tool id, value range,
    // period, fill, period flags and the third point. A short record leaves the archive failed
    // and the tool as it was.
    void Serialize(plat::Archive& ar) override;
    // The commit of a new pixel rectangle: mapped to data, clamped into the bars, snapped.
    bool SetRect(const plat::Rect* rect, CKtView* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawTracker(plat::Dc* dc, int mode, const plat::Rect* clip) override;
    // A handle (1-based), a line -i, or 0.
    int HitTest(int x, int y, CKtView* view, int extra1, int extra2) override;
    bool Intersects(const plat::Rect* rect) const override;
    // Handle 1 the first anchor, 2 the second, 3 the third point; below 0 the whole line.
    bool MoveHandle(int handle, int x, int y, CKtView* view) override;
    // The arrow keys move the tool, with Ctrl its second end; plus and minus change the step.
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, CKtView* view) override;

    // --- own virtual operations, in slot order ---
    virtual bool SetRect3(const plat::Rect* rect, plat::Point third, CKtView* view) { return false; }
    // Begins a drag at the point.
    virtual void SetStartPoint(int x, int y);
    virtual int GetLineCount() const { return GetHandleCount(); }
    virtual void ConstrainRect(plat::Rect* rect) {}
    // Line i (from 1); false and an empty line when there is none. The base gives its main
    // segment between the pixel end points as line 1.
    virtual bool GetMathLine(CMathBreakLine* out, int line);
    // The segment of line 1 when there is one to draw; false otherwise.
    bool GetDrawnSegment(plat::Rect* segment);
    virtual bool GetBreakLine(CMathBreakLine* out, const CDoublePoint& first, const CDoublePoint& second,
                              std::uint32_t style, std::int32_t beyondFirst, std::int32_t beyondSecond);
    // The tool's shape in the selected pen; the base draws its lines.
    virtual void DrawShape(plat::Dc* dc);
    virtual bool TrackTo3(const plat::Rect* rect, plat::Point third, CKtView* view) { return false; }
    // Moves the preview only.
    virtual bool TrackTo(const plat::Rect* rect, CKtView* view);
    // The preview in the complement of the background colour.
    virtual void DrawSelected(plat::Dc* dc);
    // Tells the owning figure that the tool changed: its drawings file is written.
    virtual void NotifyChanged();
    // Converts the anchor dates between minute and day periods.
    virtual void BindToData(int period, const CodeInfo* code);
    virtual void SetText(const std::string& text) {}
    virtual void SetRatios(const double* values, int count) {}
    virtual void SetRatioStates(const std::int32_t* states, int count) {}
    // Called when placing ends.
    virtual void OnPlaced() {}
    // Called by a commit once the preview follows the committed state: tools with more state
    // than the segment copy theirs into its preview here.
    virtual void OnCommitted() {}
    // Called right after a golden-section tool is made, with its instance counter set.
    virtual void OnCreated() {}
    // Tools numbered among their kind (golden-section lines) take their colour here.
    virtual void ApplySequence() {}
    // Runs the anchor dialog (1); 0 for the one-anchor and time tools (the figure then shows
    // its menu).
    virtual int OpenAnchorDialog(CKtView* view, int x, int y);

    // --- settings ---
    // Pen and extensions of the section, from UserSeting.ini, else from the main profile.
    void LoadPenSettings(const std::string& section);
    // "FontName", "FontSize" and "FontType" of the section from UserSeting.ini, else (no
    // "FontName" there) from the main profile; nothing changes when neither has the face.
    void LoadFontSettings(const std::string& section);
    // Pen and both extension keys into UserSeting.ini.
    bool SavePenSettings(const std::string& section) const;
    // "PenStyle", "PenWidth" and "PenColor" of the tool's pen under the section of the file.
    bool SavePenSettings(const std::string& section, const std::string& file) const;
    // "Text": the tool's pen and extensions; any other section: the default pen's three keys.
    bool SaveDefaultsAs(const std::string& section, const std::string& file) const;
    // "FontName", "FontSize" and "FontType" under the section of the settings file.
    bool SaveFontSettings(const std::string& section, const std::string& file) const;
    // The positive values, each "%lf;", as the key "Percent" of the section.
    static bool SaveRatioValues(const std::string& section, const double* values, int count,
        const std::string& file);
    // "Percent" of the main profile into at most count doubles; false (nothing changed)
    // without the key.
    static bool ReadPercentList(const std::string& section, double* values, int count);
    static bool WritePercentList(const std::string& section, const double* values, int count);
    // The settings file of the drawing tools and the section of all lines.
    static std::string UserSettingsFile();
    static constexpr const char* kAllLinesSection = "allline";

    // --- non-virtual ---
    void SetExtension(bool left, bool right);
    void SetFill(std::int32_t fill) { m_nFill = fill; }
    void SetPeriodFlags(const std::int32_t* flags, int count);
    // The line between two data points, extended to the painter rectangle by the style bits.
    bool MakeBreakLine(CMathBreakLine* out, const CDoublePoint& first, const CDoublePoint& second,
                       std::uint32_t style);
    // The same for two pixel points; a line that misses the painter rectangle is refused unless
    // keepMissing is set.
    bool MakePixelBreakLine(CMathBreakLine* out, plat::Point a, plat::Point b, std::uint32_t style,
                            bool keepMissing = false);
    // The preview segment while the preview is drawn, else the committed one.
    const LineSegment& GetSegment() const;
    plat::Rect GetExtendedRect() const;
    bool IsShownInPeriod() const;
    // A value of the figure's axis as text; empty without a figure.
    std::string FormatPrice(double value) const;
    // Bar snapping of the dragged end of a commit.
    void SnapDraggedEnd(LineSegment* segment, plat::Rect* rect);
    void SnapToBar(CDoublePoint* anchor, plat::Point* pixel);
    // Bars per trading day of the period for the code's market; false without a main frame.
    static bool GetBarsPerDay(int period, const CodeInfo* code, int* count);
    static double MinuteStampToDate(double x, const CodeInfo* code);
    static double DateToMinuteStamp(double x, int period, const CodeInfo* code);
    static bool IsDayPeriod(int period);

    // A copy of the whole drawing state into a new object of the same tool (its own copies of
    // owned data); null for tools that can't be copied.
    std::unique_ptr<CDrawLine> CloneState(std::unique_ptr<CDrawLine> target) const;
    // Swaps the anchors (pixels and data points) when the second lies left of the first.
    void OrderAnchorsByX();

    // Stands in for the anchor dialog when set (tests): answers 1 when it ran for the tool.
    using AnchorDialogHook = int (*)(CKtView* view, CDrawLine* line, int x, int y);
    static AnchorDialogHook& AnchorDialog();

    // --- fields, in record order where the record holds them ---
    DrawLinePen m_pen;
    plat::Point m_ptGrab{-1, -1};
    LineSegment m_segment;
    std::int32_t m_nKeyStep = kDefaultKeyStep;
    DrawLineFont m_font;
    std::int32_t m_nFill = 1;
    std::array<std::int32_t, kPeriodFlagCount> m_periodFlags{};
    std::array<std::int32_t, kPeriodFlagCount> m_defaultPeriodFlags{};
    LineSegment m_previewSegment;
    plat::Point m_ptPreviewGrab{-1, -1};
    plat::Rect m_rcPreview;
    std::int32_t m_bPreviewPending = 0;
    std::int32_t m_nToolId = 0;
    std::int32_t m_nRangeMax = 0;
    std::int32_t m_nRangeMin = 0;
    std::uint8_t m_bPlacing = 0;
    // Placing needs a third click (channel and triangle tools).
    std::uint8_t m_bMultiStep = 0;
    std::int32_t m_nPlaceHandle = 0;
    DrawLinePen m_defaultPen;
    // The figure's period code when the anchors were last saved; -1 when none was recorded.
    std::int32_t m_nSavedPeriod = -1;
    plat::Rect m_rcClip;
    CDoublePoint m_thirdPoint;
    std::int32_t m_nDraggedHandle = 0;
    std::int32_t m_nBeyondFirst = 0;
    std::int32_t m_nBeyondSecond = 0;
    // The instance counter (golden-section lines number their instances).
    std::int32_t m_nSequence = 0;
    std::int32_t m_bRemapOnDraw = 1;

    CKtMinuteFigure* m_pOwnerFigure = nullptr;
    std::int32_t m_nPointMode = 0;
    std::uint64_t m_nAlertId = 0;  // 8 bytes, as the alert list keeps it
    std::uint8_t m_bRegistered = 0;
    std::uint8_t m_bApplied = 0;
    plat::Point m_ptThird{-1, -1};
    std::int32_t m_nBoundPeriod = -1;
    CodeInfo m_boundCode;

protected:
    // The view's property sheet for drawn lines with the records; 0 without a view or figure.
    std::intptr_t EditInView(std::span<const DrawLineRequest> records, int* left = nullptr, int* right = nullptr);
    // The one-anchor tools (arrows, text): lines 1, 3, 5, 7 are the edges of the anchors' data
    // rectangle; every handle and a release on the tool move the whole tool.
    bool GetEdgeLine(CMathBreakLine* out, int line);
    bool MoveOneAnchor(int handle, int x, int y, CKtView* view);
    // The three-anchor tools' binding: both anchors' x and the third point's converted between
    // minute stamps and dates when the period kind changed since they were saved (no bar
    // counting); true when converted.
    bool BindThreeAnchors(int period, const CodeInfo* code);
    // The end of every commit: the segment and rectangle taken, the preview following them, the
    // figure redrawn in the view and its drawings file written.
    void CommitSegment(const LineSegment& segment, const plat::Rect& rect, CKtView* view);
    // The start of the curved tools' hit tests: the handle whose square holds the point, else 0
    // with the drag begun at the point and line 1 in *line (empty when there is none).
    int BeginShapeHit(int x, int y, CKtView* view, CMathBreakLine* line);
    // The handle (1 to count) whose square holds the point; 0 for none.
    int HitHandleSquares(int x, int y, CKtView* view, int count) const;
    // The two-anchor tools' handles: 1 the first anchor, 2 the second, any other `other`.
    plat::Point* AnchorHandlePoint(plat::Point* out, int handle, plat::Point other = {-1, -1}) const;
    // The pen and style sheet of the section (with the period flags when asked); the pen is
    // taken back after OK. The sheet's answer.
    std::intptr_t EditPenAndStyle(const char* section, bool withPeriods);
    // The sheet of the section with the tool, its figure, the pen, the fill flag when asked,
    // and the period flags, then "保存画线".
    void OpenFamilySheet(const char* section, bool withFill);
    // A copy being placed follows the pointer with committed whole moves.
    bool MovePlacedCopy(int x, int y, CKtView* view);
    // WM_COMMAND "保存画线" to the child frame of the tool's view; nothing without one.
    void SendSaveDrawings() const;
    // Horizontal tools: at most 10 pixels before the price axis and at least 100 pixels wide.
    void ClampToAxis(plat::Rect* rect) const;
    // Horizontal tools move only as a whole.
    bool MoveWholeOnly(int handle, int x, int y, CKtView* view);
    // The commit and the preview share one mapping: false when refused.
    bool MapCommit(const plat::Rect& rect, const LineSegment& reference, LineSegment* segment, plat::Rect* out);

private:
    void InitDefaults(const plat::Rect& rect);
    std::string m_strToolName;
};
