// A self-contained line chart of named series over named segments, drawn into any Dc, with
// axes, labels, a legend, a cursor line that notifies the parent window and an animated mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/figures/FigurePoints.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"

namespace plat {
class Dc;
class Window;
}

class C2DLineGraph {
public:
    // Option flags.
    static constexpr std::uint32_t kDecimals0 = 8;
    static constexpr std::uint32_t kDecimals1 = 16;
    static constexpr std::uint32_t kDecimals2 = 32;
    static constexpr std::uint32_t kDecimals3 = 64;
    static constexpr std::uint32_t kValueLabels = 128;
    static constexpr std::uint32_t kSegmentLabels = 256;
    static constexpr std::uint32_t kTrackCursor = 1024;
    // What the parent window gets on a cursor move: WM_USER + 1, wParam 0x201, lParam the point.
    static constexpr std::uint32_t kCursorMessageOffset = 1;
    static constexpr std::uintptr_t kCursorWParam = 0x201;
    static constexpr int kAnimateTogether = 30;
    static constexpr int kAnimateOneByOne = 31;

    struct Point {
        int segmentId = 0;
        double value = 0.0;
        CDoublePoint screen;
        std::uint32_t flag = 0;
    };
    struct Segment {
        int id = 0;
        std::string name;
    };
    struct Series {
        int id = 0;
        plat::Color colour = 0;
        std::string name;
        std::vector<Point> points;
    };

    C2DLineGraph(int x, int y, int width, int height, std::uint32_t style);
    virtual ~C2DLineGraph();
    C2DLineGraph(const C2DLineGraph&) = delete;
    C2DLineGraph& operator=(const C2DLineGraph&) = delete;

    void SetOptions(std::uint32_t flags, plat::Color axisColour);
    void SetCursorWindow(plat::Window* window) { m_pCursorWnd = window; }
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    void SetLegendExtent(int right, int second);
    void SetLegendTextColour(plat::Color c) { m_crLegendText = c; }
    plat::Color GetLegendTextColour() const { return m_crLegendText; }
    void SetLegendBackground(plat::Color c) { m_crLegendBackground = c; }
    plat::Color GetLegendBackground() const { return m_crLegendBackground; }
    void SetValueLabelColour(plat::Color c) { m_crValueLabel = c; }
    plat::Color GetValueLabelColour() const { return m_crValueLabel; }
    void SetFurtherColour(plat::Color c) { m_crFurther = c; }
    plat::Color GetFurtherColour() const { return m_crFurther; }
    void SetWord(std::int32_t word) { m_nWord = word; }
    std::int32_t GetWord() const { return m_nWord; }
    int GetAnimationMode() const { return m_nAnimationMode; }
    void SetAnimationMode(int mode) { m_nAnimationMode = mode; }
    int GetProgress() const { return m_nProgress; }
    void SetProgress(int progress) { m_nProgress = progress; }
    int GetStage() const { return m_nStage; }
    int GetSeriesCounter() const { return m_nSeriesCounter; }
    bool IsPaused() const { return m_bPaused; }
    int GetPauseCounter() const { return m_nPauseCounter; }

    void AddSegment(const std::string& name);
    void RemoveSegment(int id);
    void RemoveSegmentsAfter(int n);
    void AddSeries(const std::string& name, plat::Color colour);
    void SetSeries(int id, plat::Color colour, const std::string& name);
    void RemoveSeries(int id);
    void SetValue(int segment, int series, double value);
    Series* SetPoint(int segment, int series, double value, std::uint32_t flag);

    void Draw(plat::Dc& dc);
    void DrawLegend(plat::Dc& dc);
    void StartAnimation(int mode, int kind);
    void AnimationStep();

    void OnMouseMove(std::uint32_t flags, int x, int y);
    void OnLButtonDown(std::uint32_t flags, int x, int y) {}
    void OnLButtonUp(std::uint32_t flags, int x, int y) {}
    void OnRButtonDown(std::uint32_t flags, int x, int y) {}
    Point* FindPointAt(int x);

    const std::vector<Segment>& GetSegments() const { return m_segments; }
    const std::vector<Series>& GetSeriesList() const { return m_series; }
    int GetSegmentCount() const { return int(m_segments.size()); }
    int GetSeriesCount() const { return int(m_series.size()); }
    plat::Point GetLastCursorPoint() const { return m_lastCursor; }

private:
    Segment* FindSegment(int id);
    Series* FindSeries(int id);
    void ValueRange(double* minimum, double* maximum) const;
    int ValueToY(double value, double minimum, double maximum) const;
    void DrawAxes(plat::Dc& dc);
    void DrawStretches(plat::Dc& dc, Series& series, int lastSegment, double minimum, double maximum,
                       bool fromZero);
    void DrawValueLabels(plat::Dc& dc, double minimum, double maximum, plat::Color colour);
    void DrawSegmentLabels(plat::Dc& dc);
    void DrawAnimated(plat::Dc& dc);
    void ResetMarkers();
    int Decimals() const;
    double SegmentWidth() const;
    const plat::Font& LegendFont() const;

    int m_x;
    int m_y;
    int m_width;
    int m_height;
    int m_nLegendRight = 0;
    int m_nLegendSecond = 0;
    int m_nNextSeriesId = 0;
    int m_nNextSegmentId = 0;
    plat::Color m_crLegendText = plat::rgb(0, 0, 0);
    plat::Color m_crLegendBackground = plat::rgb(255, 255, 255);
    plat::Color m_crValueLabel = plat::rgb(0, 0, 0);
    plat::Color m_crFurther = plat::rgb(255, 255, 251);
    plat::Font m_graphFont;
    std::int32_t m_nWord = 1;
    std::uint32_t m_dwStyle;
    std::uint32_t m_dwFlags = 0;
    plat::Color m_crAxis = plat::rgb(0, 0, 0);
    plat::Window* m_pCursorWnd = nullptr;
    plat::Point m_lastCursor{-1, -1};
    int m_nAnimationMode = 0;
    int m_nAnimationKind = 0;
    int m_nProgress = 0;
    int m_nStage = 0;
    int m_nSeriesCounter = 0;
    bool m_bPaused = false;
    int m_nPauseCounter = 0;
    int m_nStep = 0;
    std::vector<CDoublePoint> m_markers;
    std::vector<Segment> m_segments;
    std::vector<Series> m_series;
};
