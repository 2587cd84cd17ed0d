// What the drawing-tool and drawings-file tests share: a view that records what the figure asks
// of it, a figure whose id, name and line trading the test sets, and a temp program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chart/PainterTestSupport.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawToolTable.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/BusyCounterGuard.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/ui/Messages.h"
#include "view/ViewTestSupport.h"
#include "view/core/KtView.h"

namespace drawtooltest {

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
        for (const DrawLineRequest& r : records) {
            sheetKinds.push_back(r.kind);
            if (r.kind == kDrawLineName)
                sheetSection = static_cast<const char*>(r.data);
            if (r.kind == kDrawLinePen && r.size >= 16)
                std::memset(static_cast<std::uint8_t*>(r.data) + 12, 0x44, 3);  // the user's colour
        }
        return 1;
    }
    std::vector<int> sheetKinds;
    std::string sheetSection;
    // The next call of HitTest is a press (not a move).
    void Press() { SetLastMouseMessage(plat::WM_LBUTTONDOWN); }
    void Move() { SetLastMouseMessage(plat::WM_MOUSEMOVE); }
    StockUserInfo stock;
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
