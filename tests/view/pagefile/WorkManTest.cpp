// The workspace dialog on a WindowTab.ini fixture: adding, moving and renaming, hidden entries
// and the file made on the first write.
#include "view/pagefile/WorkMan.h"

#include "common/TempProgramDir.h"
#include "info/AskInputText.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace workmantest_local {

class WorkManTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewtest::EnsureApp(); }
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "SelfDir");
        std::filesystem::create_directories(m_dir / "Setting");
        std::ofstream(m_dir / "SelfDir/页面设置.cfg") << "[页面A]\n页面ID=26201\n[页面B]\n页面ID=26201\n";
    }
    void TearDown() override { plat::setModalHook(nullptr); }
    std::string TabFile() const { return m_dir / "Setting/WindowTab.ini"; }
    void WriteTabs(const std::string& text) { std::ofstream(TabFile()) << text; }
    std::vector<std::pair<std::string, std::string>> Section(const std::string& name) const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& key : plat::profile::keyNames(name, TabFile()))
            out.emplace_back(key, plat::profile::readString(name, key, "", TabFile()));
        return out;
    }
    // Runs the dialog and `act` on it once shown; the input box gets `typed`.
    void Run(std::function<void(CWorkMan&)> act, const std::string& typed = {})
    {
        bool first = true;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (r.className == "CDlgPublicInput") {
                if (auto* dlg = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window)))
                    dlg->setDlgItemText(kAskInputTextEdit, typed);
                return int(plat::IDOK);
            }
            auto* dlg = dynamic_cast<CWorkMan*>(plat::Window::fromId(r.window));
            if (!dlg) return int(plat::IDYES);
            if (first && act) act(*dlg);
            first = false;
            return int(plat::IDCANCEL);
        });
        CWorkMan dialog;
        dialog.doModal();
        plat::setModalHook(nullptr);
    }
    static std::vector<std::string> Entries(CWorkMan& dlg)
    {
        std::vector<std::string> out;
        for (int i = 0; i < dlg.m_lstPage.getItemCount(); ++i) out.push_back(dlg.m_lstPage.getItemText(i, 0));
        return out;
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    TempProgramDir m_dir;
};

TEST_F(WorkManTest, AddingAWorkspaceWritesItsOwnNameEntry)
{
    WriteTabs("[旧]\n页面A=页面A\n");
    int works = 0;
    Run([&](CWorkMan& dlg) {
        dlg.pressButton(CWorkMan::kAddWork);
        works = dlg.m_lstWork.getItemCount();
    }, "W");
    EXPECT_EQ(works, 2);
    EXPECT_EQ(Section("W"), (Pairs{{"W", "W"}}));
}

TEST_F(WorkManTest, TheEntryRenameButtonAndTheStartCheckBoxAreHidden)
{
    struct Case {
        int id;
        bool visible;
    };
    const Case cases[] = {{CWorkMan::kRenamePage, false}, {CWorkMan::kShowAtStart, false},
                          {CWorkMan::kRenameWork, true}, {CWorkMan::kMoveUp, true}};
    std::vector<bool> shown;
    Run([&](CWorkMan& dlg) {
        for (const Case& c : cases) shown.push_back(dlg.item(c.id) && (dlg.item(c.id)->style() & plat::WS_VISIBLE) != 0);
    });
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].visible) << cases[i].id;
}

TEST_F(WorkManTest, WithoutTheFileTheFirstWriteCreatesIt)
{
    ASSERT_FALSE(plat::fileExists(TabFile()));
    Run([&](CWorkMan& dlg) { dlg.pressButton(CWorkMan::kAddWork); }, "W");
    ASSERT_TRUE(plat::fileExists(TabFile()));
    EXPECT_EQ(Section("W"), (Pairs{{"W", "W"}}));
}

TEST_F(WorkManTest, AMoveRewritesTheSectionInListOrderWithoutTheOwnNameEntry)
{
    WriteTabs("[组]\n组=组\n页面A=页面A\n页面B=页面B\n");
    std::vector<std::string> before, after;
    Run([&](CWorkMan& dlg) {
        dlg.m_lstWork.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        dlg.FillPageList("组");
        before = Entries(dlg);
        dlg.pressButton(CWorkMan::kMoveDown);
        after = Entries(dlg);
    });
    EXPECT_EQ(before, (std::vector<std::string>{"页面A", "页面B"}));
    EXPECT_EQ(after, (std::vector<std::string>{"页面B", "页面A"}));
    EXPECT_EQ(Section("组"), (Pairs{{"页面B", "页面B"}, {"页面A", "页面A"}}));
}

TEST_F(WorkManTest, AMoveKeepsAnEntrysValueThatDiffersFromItsKey)
{
    WriteTabs("[组]\n标题=页面A\n页面B=页面B\n");
    Run([&](CWorkMan& dlg) {
        dlg.m_lstWork.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        dlg.FillPageList("组");
        dlg.pressButton(CWorkMan::kMoveDown);
    });
    EXPECT_EQ(Section("组"), (Pairs{{"页面B", "页面B"}, {"标题", "页面A"}}));
}

TEST_F(WorkManTest, RenamingAWorkspaceKeepsItsEntriesAndTheirValues)
{
    WriteTabs("[组]\n标题=页面A\n页面B=页面B\n");
    Run([&](CWorkMan& dlg) {
        ASSERT_TRUE(dlg.m_lstWork.editLabel(0));
        dlg.m_lstWork.setLabelEditText("新组");
        dlg.m_lstWork.endLabelEdit();
    });
    EXPECT_TRUE(Section("组").empty());
    EXPECT_EQ(Section("新组"), (Pairs{{"标题", "页面A"}, {"页面B", "页面B"}}));
}

TEST_F(WorkManTest, EntriesOfMissingPagesAreHiddenOnlyBeforeTheFirstExistingPage)
{
    WriteTabs("[组]\n组=组\n甲=没有的页面\n页面A=页面A\n乙=也没有\n");
    std::vector<std::string> shown;
    Run([&](CWorkMan& dlg) {
        dlg.FillPageList("组");
        shown = Entries(dlg);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"页面A", "乙"}));
}

TEST_F(WorkManTest, RemovingAnEntryAskedYesDeletesItsKey)
{
    WriteTabs("[组]\n页面A=页面A\n页面B=页面B\n");
    Run([&](CWorkMan& dlg) {
        dlg.m_lstWork.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        dlg.FillPageList("组");
        dlg.pressButton(CWorkMan::kRemovePage);
    });
    EXPECT_EQ(Section("组"), (Pairs{{"页面B", "页面B"}}));
}

} // namespace workmantest_local
