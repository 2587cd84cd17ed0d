// The right panel's bottom tabs: the page kind of the current view, and every change of the list
// written to RightTabFile.cfg at once.
#include "dialogs/settings/DlgRightTabSetting.h"

#include "tests/dialogs/blocks/TabSetTestSupport.h"

#include <gtest/gtest.h>

namespace right_tab_test {

using tabtest::TabDialogTest;

class RightTabs : public TabDialogTest {
protected:
    std::string File() const { return (dir / "Setting" / "RightTabFile.cfg").string(); }
    std::string Value(const std::string& key) const { return plat::profile::readString("个股", key, "<none>", File()); }
    // Opens the dialog and runs body on it while it is shown.
    void Run(const std::function<void(CDlgRightTabSetting&)>& body)
    {
        script.dialogs[CDlgRightTabSetting::kDialogId] = [&](plat::Dialog& d, int) {
            body(dynamic_cast<CDlgRightTabSetting&>(d));
            return plat::IDCANCEL;
        };
        CDlgRightTabSetting dialog;
        dialog.DoModal();
    }
    // The add dialog picks the label.
    void PickLabel(const std::string& label)
    {
        script.dialogs[CDlgLabelAdd::kDialogId] = [label](plat::Dialog& d, int) {
            auto& add = dynamic_cast<CDlgLabelAdd&>(d);
            add.m_comboFunction.setCurSel(add.m_comboFunction.findStringExact(-1, label));
            return plat::IDOK;
        };
    }
};

TEST_F(RightTabs, AddedTabsAreWrittenInListOrderAndTheEditsFollowAtOnce)
{
    page->current = Share(0);
    std::string kind;
    std::vector<std::string> rows;
    std::vector<std::string> offered;
    std::vector<std::string> values;
    Run([&](CDlgRightTabSetting& dialog) {
        kind = dialog.m_comboKinds.getLBText(dialog.m_comboKinds.getCurSel());
        PickLabel("价");
        dialog.pressButton(CDlgRightTabSetting::kAddId);
        PickLabel("笔");
        dialog.pressButton(CDlgRightTabSetting::kAddId);
        values.push_back(Value("0-1000"));
        // The add dialog no longer offers what the list holds.
        script.dialogs[CDlgLabelAdd::kDialogId] = [&](plat::Dialog& d, int) {
            auto& add = dynamic_cast<CDlgLabelAdd&>(d);
            for (int i = 0; i < add.m_comboFunction.getCount(); ++i) offered.push_back(add.m_comboFunction.getLBText(i));
            return plat::IDCANCEL;
        };
        dialog.pressButton(CDlgRightTabSetting::kAddId);
        // Row 0 up: nothing moves and nothing is written.
        std::filesystem::remove(File());
        dialog.m_list.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        dialog.pressButton(CDlgRightTabSetting::kUpId);
        values.push_back(Value("0-1000"));
        dialog.pressButton(CDlgRightTabSetting::kDownId);
        values.push_back(Value("0-1000"));
        for (int r = 0; r < dialog.m_list.getItemCount(); ++r) rows.push_back(dialog.m_list.getItemText(r, 0));
        dialog.pressButton(CDlgRightTabSetting::kDeleteAllId);
        values.push_back(Value("0-1000"));
    });
    EXPECT_EQ(kind, "沪深股票");
    EXPECT_EQ(values, (std::vector<std::string>{"40002-价;40001-笔;", "<none>", "40001-笔;40002-价;", ""}));
    EXPECT_EQ(rows, (std::vector<std::string>{"40001-笔", "40002-价"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"势", "指", "成", "财", "配", "值", "预", "选", "异"}));
}

TEST_F(RightTabs, TheCurrentViewChoosesThePageKindAndItsStoredList)
{
    frametest::WriteFile(dir / "Setting" / "RightTabFile.cfg", "[个股]\n1-8000=40004-指;;40008-成;\n0-8000=40001-笔;\n");
    struct Case {
        std::int32_t first;
        std::string kind;
        std::vector<std::string> rows;
    } cases[] = {
        {96, "外汇(2)", {"40004-指", "40008-成"}},  // an index page, and a forex instrument
        {0, "外汇", {"40001-笔"}},
    };
    for (const Case& c : cases) {
        page->current = Forex("EURUSD");
        page->GetCurrentCode()->first = c.first;
        std::string kind;
        std::vector<std::string> rows;
        Run([&](CDlgRightTabSetting& dialog) {
            kind = dialog.m_comboKinds.getLBText(dialog.m_comboKinds.getCurSel());
            for (int r = 0; r < dialog.m_list.getItemCount(); ++r) rows.push_back(dialog.m_list.getItemText(r, 0));
        });
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(rows, c.rows) << c.kind;
    }
}

} // namespace right_tab_test
