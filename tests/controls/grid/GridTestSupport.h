// Shared pieces of the grid tests: the application object, a temp program folder and small
// derived grids.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/common/TestAppServices.h"
#include "controls/grid/GridKeyMeaning.h"
#include "controls/grid/KtGridCtrl.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "tests/platform/ui/UiTestUtil.h"

namespace gridtest {

// Windows and fonts need the application object; one for the whole test program, ended by
// the test environment below before the program's statics go.
inline std::unique_ptr<plat::App>& OwnApp()
{
    static std::unique_ptr<plat::App> app;
    return app;
}

class OwnAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { OwnApp().reset(); }
};

// Registered once in every test program that includes this header.
[[maybe_unused]] inline ::testing::Environment* const g_ownAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new OwnAppEnvironment);

// What the program's key table gives a table grid for its keys, as the program registers it.
inline GridKeyMeaning ProgramGridKeys(std::uint32_t key)
{
    switch (key) {
    case plat::VK_ESCAPE: return GridKeyMeaning::Back;
    case plat::VK_PRIOR: return GridKeyMeaning::PagePrev;
    case plat::VK_NEXT: return GridKeyMeaning::PageNext;
    case plat::VK_HOME: return GridKeyMeaning::First;
    case plat::VK_END: return GridKeyMeaning::Last;
    case plat::VK_F1: case plat::VK_F2: case plat::VK_F10: return GridKeyMeaning::Detail;
    default: return GridKeyMeaning::None;
    }
}

// Registered once in every test program that includes this header, before the first test.
[[maybe_unused]] inline const bool g_programGridKeys = (SetGridKeyReader(&ProgramGridKeys), true);

inline plat::App& TheApp()
{
    if (!plat::App::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_controls";
        static char* argv[] = {name, nullptr};
        OwnApp() = std::make_unique<plat::App>(argc, argv);
    }
    return *plat::App::instance();
}

// A top-level window that holds the grids of a test.
class HostWindow : public plat::Window {
public:
    explicit HostWindow(std::uint32_t style = plat::WS_OVERLAPPED | plat::WS_VISIBLE,
                        std::uint32_t exStyle = 0, plat::Rect rect = {0, 0, 400, 300})
    {
        plat::CreateParams p;
        p.className = "GridTestHost";
        p.style = style;
        p.exStyle = exStyle;
        p.rect = rect;
        create(p);
    }
};

// A fresh program folder, empty tables and no column entries; the grid's shared options are
// read afresh.
class GridFixture : public ::testing::Test {
protected:
    // Before the members of derived fixtures, which may be windows.
    GridFixture() { TheApp(); }
    void SetUp() override
    {
        DestroyColumnDictionary();
        gridshared::ResetSharedStateForTests();
    }
    void TearDown() override
    {
        DestroyColumnDictionary();
        gridshared::ResetSharedStateForTests();
    }
    std::string SettingPath(const std::string& file) const { return box.dir() + "Setting/" + file; }

    instrtest::Sandbox box;
};

// A derived grid that keeps column records by id, as the quote grids do.
class ColumnGrid : public CKtGridCtrl {
public:
    using CKtGridCtrl::CKtGridCtrl;

    qzTableColume* GetColumnById(std::uint16_t id) override
    {
        for (auto& c : m_columns)
            if (c && c->columnId == id) return c.get();
        return nullptr;
    }
    int InsertColumnById(std::uint16_t id, int index) override
    {
        m_columns.insert(m_columns.begin() + index, std::make_unique<qzTableColume>(id));
        SetCellData(0, index, reinterpret_cast<std::uintptr_t>(m_columns[index].get()));
        return 1;
    }
    // A copied column gets a record of its own, so removing the source's leaves the copy's.
    int DuplicateColumn(int from, int to) override
    {
        if (from < 0 || from >= static_cast<int>(m_columns.size()) || to < 0 ||
            to > static_cast<int>(m_columns.size()) || !m_columns[from])
            return 0;
        const std::uint16_t id = m_columns[from]->columnId;
        m_columns.insert(m_columns.begin() + to, std::make_unique<qzTableColume>(id));
        SetCellData(0, to, reinterpret_cast<std::uintptr_t>(m_columns[to].get()));
        return 1;
    }
    int RemoveColumn(int index) override
    {
        if (index >= 0 && index < static_cast<int>(m_columns.size())) m_columns.erase(m_columns.begin() + index);
        return 1;
    }
    const plat::Font* GetCustomFont() override { return m_font ? m_font.get() : nullptr; }
    // The geometry and painting tests measure the whole window: no window bars unless asked.
    bool HasVertScrollBar() override { return m_bWindowBars; }
    bool HasHorzScrollBar() override { return m_bWindowBars; }

    std::vector<std::unique_ptr<qzTableColume>> m_columns;
    bool m_bWindowBars = false;
    std::unique_ptr<plat::Font> m_font;
};

// A font whose "0" is the given number of pixels wide, null when no size gives it.
inline std::unique_ptr<plat::Font> FontWithZeroWidth(int width)
{
    for (const char* face : {"Courier New", "DejaVu Sans Mono", "宋体", "Arial"}) {
        for (int h = -4; h >= -40; --h) {
            plat::LogFont lf;
            lf.height = h;
            lf.faceName = face;
            auto font = std::make_unique<plat::Font>(lf);
            if (gridpaint::MeasureZeroWidth(font.get()) == width) return font;
        }
    }
    return nullptr;
}

} // namespace gridtest
