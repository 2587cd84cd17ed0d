// Shared pieces of the grid's mouse, key, editing and sorting tests: a grid whose rows carry
// instruments and a host that keeps what the grid tells it.
#pragma once

#include "tests/controls/grid/PaintTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "controls/InPlaceEdit.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "tests/platform/ui/UiTestUtil.h"

namespace gridtest {

// Keeps the commands and notices it receives.
class RecordingHost : public HostWindow {
public:
    RecordingHost() : HostWindow(plat::WS_OVERLAPPED | plat::WS_VISIBLE, 0, {0, 0, 500, 400}) {}
    std::vector<std::pair<std::uint32_t, plat::WindowId>> commands;
    std::vector<int> notices;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        commands.push_back({id, from});
        return true;
    }
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override
    {
        notices.push_back(header ? header->code : 0);
        return true;
    }
};

// Rows of instruments: row r (from 1) holds the code text of its instrument in column 1.
class InstrumentGrid : public PaintedGrid {
public:
    using PaintedGrid::PaintedGrid;

    StockUserInfo* GetFocusRowData() override
    {
        const int r = GetFocusCell().row;
        return noRecords || r < 1 || r > static_cast<int>(records.size()) ? nullptr : records[r - 1].get();
    }
    std::string GetLayoutName() override { return layout; }
    int ApplyColumnLayout(const std::string& name) override
    {
        layout = name;
        applied.push_back(name);
        return 1;
    }
    void OnEditCell(int row, int col, std::uint32_t key) override
    {
        edits.push_back({row, col, key});
        if (!openEditors || !IsValidCell(row, col)) return;
        plat::Rect rc;
        if (!geometry.GetCellClientRect(row, col, &rc)) return;
        cellEdit.Open(rc, 0, kEditorId, row, col, GetItemText(row, col), key);
    }
    qzTableColume* GetColumn(int index) override { return GetColumnRecord(index); }

    static constexpr std::uint32_t kEditorId = 8;
    std::vector<std::unique_ptr<StockUserInfo>> records;
    bool noRecords = false;
    bool openEditors = false;
    std::string layout;
    std::vector<std::string> applied;
    struct Edit {
        int row, col;
        std::uint32_t key;
    };
    std::vector<Edit> edits;
};

inline std::unique_ptr<StockUserInfo> Instrument(std::uint16_t market, const std::string& code, const std::string& name = {})
{
    auto s = std::make_unique<StockUserInfo>();
    s->key = CodeInfo(market, code);
    s->name = name;
    return s;
}

// A grid of 1 header row, 1 fixed column and 4 more columns, `rows` body rows of 20 px, the
// body texts "r,c".
inline void FillGrid(InstrumentGrid& grid, int rows)
{
    for (std::uint16_t id : {10058, 10047, 10010, 10011, 10012}) AddColumn(grid, id, 0);
    grid.SetFixedColumnCount(1);
    grid.SetRowCount(rows + 1);
    grid.SetFixedRowCount(1);
    for (int c = 0; c < grid.GetColumnCount(); ++c) grid.sizes.SetColWidth(c, 60);
    grid.sizes.SetRowHeights(20);
    for (int r = 1; r <= rows; ++r) {
        grid.records.push_back(Instrument(0x1101, std::to_string(600000 + r)));
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            grid.SetItemText(r, c, std::to_string(r) + "," + std::to_string(c));
    }
    grid.ResetScrollBars();
}

// A dialog that notes its buttons instead of ending.
class NoteDialog : public plat::Dialog {
public:
    NoteDialog() : plat::Dialog(Template()) {}
    std::vector<int> pressed;
    void onOK() override { pressed.push_back(plat::IDOK); }
    void onCancel() override { pressed.push_back(plat::IDCANCEL); }

private:
    static plat::DialogTemplate Template()
    {
        plat::DialogTemplate t;
        t.caption = "edit";
        t.rect = {0, 0, 240, 160};
        return t;
    }
};

inline void Pump(int ms = 30) { plat::App::processEvents(ms); }

} // namespace gridtest
