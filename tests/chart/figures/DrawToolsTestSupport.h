// What the drawing-tool and drawings-file tests share: a view that records what the figure asks
// of it, a figure whose id, name and line trading the test sets, and a temp program folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/PainterTestSupport.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/KLineData.h"
#include "chart/figures/DrawToolTable.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/BusyCounterGuard.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/NotiFyBase.h"
#include "platform/ui/Window.h"
#include "platform/ui/Messages.h"
#include "view/ViewTestSupport.h"
#include "view/core/KtView.h"

namespace drawtooltest {

// A trading window that records what its line asks of it; its window is a hidden pop-up.
class FakeTradeWindow : public CNotiFyBase {
public:
    FakeTradeWindow()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 80, 20};
        window.create(p);
    }
    std::intptr_t Notify(int code, const void* data) override
    {
        codes.push_back(code);
        if (code == kSetOrder && data)
            order.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + 17516);
        return code == kStatusText ? reinterpret_cast<std::intptr_t>(status.c_str()) : 0;
    }
    plat::Window* GetWindow() override { return &window; }
    void Release() override { ++closes; }
    std::vector<int> codes;
    std::vector<std::uint8_t> order;
    std::string status;
    int closes = 0;
    plat::Window window;
};

class ToolView : public CKtView {
public:
    ToolView() { stock.key = CodeInfo(0x1101, "600000"); }
    void InvalidateObject(void* object) override { invalidated.push_back(object); }
    StockUserInfo* GetCurrentStock(int, int) override { return &stock; }
    int HandleRequest(std::uint32_t command, void* record) override
    {
        requests.push_back(command);
        return 1;
    }
    std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) override
    {
        // A trading window instead of a sheet.
        if (records.size() == 1 && records[0].kind == kDrawLineTrading) {
            tradeWindows.push_back(std::make_unique<FakeTradeWindow>());
            return reinterpret_cast<std::intptr_t>(static_cast<CNotiFyBase*>(tradeWindows.back().get()));
        }
        for (const DrawLineRequest& r : records) {
            sheetKinds.push_back(r.kind);
            if (r.kind == kDrawLineName)
                sheetSection = static_cast<const char*>(r.data);
            if (r.kind == kDrawLinePen && r.size >= 16)
                std::memset(static_cast<std::uint8_t*>(r.data) + 12, 0x44, 3);  // the user's colour
        }
        return 1;
    }
    // The period the view answers when set (the figure's period with a parent page).
    int GetPeriod() const override { return period ? *period : CKtView::GetPeriod(); }
    std::optional<int> period;
    std::vector<int> sheetKinds;
    std::string sheetSection;
    // The next call of HitTest is a press (not a move).
    void Press() { Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN); }
    void Move() { Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE); }
    StockUserInfo stock;
    std::vector<std::unique_ptr<FakeTradeWindow>> tradeWindows;
    std::vector<void*> invalidated;
    std::vector<std::uint32_t> requests;
};

class ToolFigure : public CKtMinuteFigure {
public:
    ToolFigure(const plat::Rect& rect, const std::string& name, std::int32_t id = kKLineFigureId)
        : CKtMinuteFigure(rect, plat::Rect{})
    {
        m_nObjectId = id;
        SetFigureName(name);
    }
    bool IsLineTradingEnabled() const override { return trading; }
    void RecalAxisScalePos(int) override {}
    // Tools that map their anchors through the figure see pixels as data (x and y as they are)
    // over the figure rectangle.
    CDoublePoint* PointToData2(CDoublePoint* out, int x, int y, int) override
    {
        if (out)
            *out = CDoublePoint{double(x), double(y)};
        return out;
    }
    CDoublePoint* PointToData(CDoublePoint* out, int x, int y, std::int32_t* beyond, int extra) override
    {
        if (beyond)
            *beyond = 0;
        return PointToData2(out, x, y, extra);
    }
    plat::Point* DataToPoint2(plat::Point* out, const CDoublePoint& point) override
    {
        if (out)
            *out = {int(point.x), int(point.y)};
        return out;
    }
    plat::Point* DataToPoint(plat::Point* out, const CDoublePoint& point, std::int32_t*) override
    {
        return DataToPoint2(out, point);
    }
    plat::Rect* GetPainterRect(plat::Rect* out) const override
    {
        if (out)
            *out = GetInnerRect();
        return out;
    }
    void SetId(std::int32_t id) { m_nObjectId = id; }
    void SetNameText(const std::string& text) { m_strFigureName = text; }
    // A drawing object of the tool, named as the tool table names it, added to the list.
    CDrawLine* Add(std::int32_t tool, const plat::Rect& rect)
    {
        std::unique_ptr<CDrawLine> object = CreateDrawObj(tool, rect);
        if (const DrawToolEntry* entry = FindDrawToolEntry(tool))
            object->SetToolName(entry->name);
        CDrawLine* raw = object.get();
        DrawObjects().push_back(std::move(object));
        return raw;
    }
    bool trading = false;
};

// A K-line figure with linear mappings: bar i at x 10 + 10 i, values 0..200 from the bottom of
// the painter rectangle {0, 0, 400, 200} (value = 200 - y); bars from the given dates, clamps,
// a bar width and a count of drawings-file writes.
class LinearToolFigure : public CDrawTechKLine {
public:
    static constexpr int kInvalid = CDrawLine::kInvalidPixel;

    explicit LinearToolFigure(std::vector<std::uint32_t> dates = {}) : CDrawTechKLine(plat::Rect{0, 0, 400, 200}, plat::Rect{})
    {
        m_nObjectId = kKLineFigureId;
        SetFigureName("KLINE");
        m_valueMax = formula::DoubleValue{200.0};
        m_valueMin = formula::DoubleValue{0.0};
        SetDates(std::move(dates));
        SetKLineDataBlock(&data);
    }
    void SetDates(std::vector<std::uint32_t> dates)
    {
        data.Bars().clear();
        for (std::uint32_t d : dates) {
            StockDay day;
            day.date = d;
            day.open = day.high = day.low = day.close = 100;
            data.Bars().push_back(day);
        }
    }
    static int BarX(int i) { return 10 + 10 * i; }
    void SetNameText(const std::string& text) { m_strFigureName = text; }
    int Count() const { return data.GetCount(); }
    CDoublePoint* PointToData2(CDoublePoint* out, int x, int y, int) override
    {
        if (!out)
            return out;
        double date = 0;
        int bar = int(std::lround((x - 10) / 10.0));
        if (GetBarDate(bar, &date))
            out->x = date;
        out->y = 200.0 - y;
        return out;
    }
    plat::Point* DataToPoint2(plat::Point* out, const CDoublePoint& point) override
    {
        if (!out)
            return out;
        out->x = kInvalid;
        for (int i = 0; i < Count(); ++i)
            if (double(data.Bars()[std::size_t(i)].date) == point.x)
                out->x = BarX(i);
        out->y = int(200.0 - point.y);
        return out;
    }
    int GetBarDate(int bar, double* date) override
    {
        if (Count() == 0)
            return 0;
        const int i = std::clamp(bar, 0, Count() - 1);
        *date = data.Bars()[std::size_t(i)].date;
        return bar < 0 ? 1 : bar < Count() ? 2 : 3;
    }
    // The first bar at or after the date, the last for a later date; 0 (failed) before the first.
    int FindBarByDate(double date, int* index) override
    {
        if (Count() == 0 || date < double(data.Bars().front().date))
            return 0;
        int i = 0;
        while (i < Count() - 1 && double(data.Bars()[std::size_t(i)].date) < date)
            ++i;
        if (index)
            *index = i;
        return 2;
    }
    int ClampSegmentToData(LineSegment* s, const LineSegment* ref) override
    {
        if (Count() == 0)
            return 1;
        const double first = data.Bars().front().date, last = data.Bars().back().date;
        if (s->first.x <= s->second.x) {
            if (s->first.x <= first && ref) {
                s->first.x = first;
                s->second.x = ref->second.x;
                return 1;
            }
            if (s->second.x >= last && ref) {
                s->second.x = last;
                s->first.x = ref->first.x;
                return 2;
            }
        } else {
            if (s->second.x <= first && ref) {
                s->second.x = first;
                s->first.x = ref->first.x;
                return 3;
            }
            if (s->first.x >= last && ref) {
                s->first.x = last;
                s->second.x = ref->second.x;
                return 4;
            }
        }
        return 0;
    }
    plat::Rect* GetPainterRect(plat::Rect* out) const override
    {
        if (out)
            *out = {0, 0, 400, 200};
        return out;
    }
    float GetBarWidth() const override { return barWidth; }
    bool SerializeDrawLines(StockUserInfo*, bool store) override
    {
        if (store)
            ++writes;
        return true;
    }
    AnalisysObjData data;
    float barWidth = 6.5f;
    int writes = 0;
};

// The linear figure whose mappings with beyond-counts extrapolate past the last bar: bar
// count + k lies k bars beyond, at the last date + k.
class BeyondFigure : public LinearToolFigure {
public:
    using LinearToolFigure::LinearToolFigure;
    CDoublePoint* PointToData(CDoublePoint* out, int x, int y, std::int32_t* beyond, int extra) override
    {
        PointToData2(out, x, y, extra);
        const int bar = int(std::lround((x - 10) / 10.0));
        const int past = bar - (Count() - 1);
        if (beyond)
            *beyond = past > 0 ? past : 0;
        if (past > 0)
            out->x = double(data.Bars().back().date) + past;
        return out;
    }
    plat::Point* DataToPoint(plat::Point* out, const CDoublePoint& point, std::int32_t* beyond) override
    {
        DataToPoint2(out, point);
        if (out->x == kInvalid && beyond && *beyond > 0)
            out->x = BarX(Count() - 1 + *beyond);
        return out;
    }
};

// A two-anchor tool: handles at its two end points, one line through MakeBreakLine.
class SegmentTool : public CDrawLine {
public:
    SegmentTool(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner) { LoadPenSettings("trendline"); }
    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override
    {
        if (out)
            *out = handle == 2 ? m_rect.bottomRight() : m_rect.topLeft();
        return out;
    }
    bool GetMathLine(CMathBreakLine* out, int line) override
    {
        if (line != 1) {
            *out = CMathBreakLine();
            return false;
        }
        return MakeBreakLine(out, GetSegment().first, GetSegment().second, GetStyle());
    }
};

// Bars from x 10, 10 pixels apart.
inline std::vector<BarPos> Bars(int count)
{
    std::vector<BarPos> bars;
    for (int i = 0; i <= count; ++i)
        bars.push_back({10.0f + 10.0f * i, i});
    return bars;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh program folder for each test, with the settings object loaded.
class DrawToolTest : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        paintertest::Settings();
        BusyCounter() = 0;
    }
    std::string DrawDir() const { return (m_dir / "SaveDrawInfo").string() + "/"; }
    std::string DrawFile(const std::string& name) const { return DrawDir() + name; }
    // The drawings files anywhere under the program folder.
    std::vector<std::string> AllDrawFiles() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
            if (entry.path().extension() == ".dawline")
                found.push_back(entry.path().lexically_relative(m_dir).string());
        return found;
    }
};

}  // namespace drawtooltest
