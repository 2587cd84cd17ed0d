// The cost distribution settings: the tab the mode picks, adding in order, the limit of ten,
// deleting, the algorithm, and every change redrawing the chart.
#include "dialogs/tools/MoveCostDlg.h"

#include "app/AppTestSupport.h"
#include "app/KtControlApp.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/DlgPublicInput.h"
#include "host/Workspace.h"
#include "info/AskInputText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "tests/host/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace MoveCostDlgTest_local {

using D = CMoveCostDlg;

class MoveCostDlgTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        app.SetProfileFile(Path("Setting/Brannock.ini"));
        saved = *GetMoveCostSettings();
        options = GetPublicData()->GetOptionFlags();
        before = GetWorkspace();
        SetWorkspace(&workspace);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return int(plat::IDOK);
            }
            auto* d = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            if (r.className != "CDlgPublicInput" || !d || typed.empty()) return int(plat::IDCANCEL);
            asked.push_back(r.caption);
            prompts.push_back(d->getDlgItemText(int(CDlgPublicInput::kPromptId)));
            d->setDlgItemText(kAskInputTextEdit, typed.front());
            typed.erase(typed.begin());
            return int(plat::IDOK);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        SetWorkspace(before);
        *GetMoveCostSettings() = saved;
        GetPublicData()->AssignOptions(options);
        ProgramDirTest::TearDown();
    }
    static void EmptyLists()
    {
        MoveCostSettings* s = GetMoveCostSettings();
        s->aDaysBefore.fill(-1);
        s->aDaysWithin.fill(-1);
        s->nDaysBefore = s->nDaysWithin = 0;
    }
    static std::vector<std::string> Rows(D& d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.GetList().getCount(); ++i) out.push_back(d.GetList().getText(i));
        return out;
    }
    static void Press(D& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    static std::int32_t WordAt(const MoveCostSettings& s, std::size_t at)
    {
        const auto bytes = s.ToBytes();
        return std::int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24);
    }
    // What the profile holds of the block; empty when nothing was saved.
    std::vector<std::uint8_t> Stored() const { return app.GetProfileBinary(kMoveCostSection, kMoveCostEntry); }
    static std::vector<std::uint8_t> InMemory()
    {
        const auto bytes = GetMoveCostSettings()->ToBytes();
        return {bytes.begin(), bytes.end()};
    }
    CKtControlApp app;
    MoveCostSettings saved;
    OptionFlagPair options;
    FakeWorkspace workspace;  // counts the chart redraws
    Workspace* before = nullptr;
    std::vector<std::string> typed, asked, prompts, boxes;
};

TEST_F(MoveCostDlgTest, AddedDaysAreListedInOrderAndKeptInTheBlock)
{
    EmptyLists();
    GetPublicData()->ClearOptions(kOptMoveCostBefore | kOptMoveCostWithin | kOptMoveCostPlain, 0);
    GetPublicData()->SetOptions(kOptMoveCostBefore, 0);
    D d;
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(d.GetTab().getCurSel(), 0);
    const int opened = workspace.techChartRefreshes;
    typed = {"30", "5", "10", "10", "0"};
    for (int i = 0; i < 6; ++i) Press(d, D::kAddId);
    EXPECT_EQ(asked.front(), "添加成本分布");
    EXPECT_EQ(prompts.front(), "输入数值N，表示N天前（后）成本分布：");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"5天前成本分布", "10天前成本分布", "30天前成本分布"}));
    EXPECT_TRUE(boxes.empty()) << "a repeated or non-positive value is ignored silently";
    const MoveCostSettings& s = *GetMoveCostSettings();
    EXPECT_EQ(WordAt(s, 60), 5);
    EXPECT_EQ(WordAt(s, 64), 10);
    EXPECT_EQ(WordAt(s, 68), 30);
    EXPECT_EQ(WordAt(s, 72), -1);
    EXPECT_EQ(WordAt(s, 96), -1);
    EXPECT_EQ(WordAt(s, 140), 3);
    EXPECT_EQ(workspace.techChartRefreshes - opened, 3) << "one redraw per added value";
    EXPECT_EQ(Stored(), InMemory()) << "every add is saved at once";

    // The first entry deleted: the new first is selected.
    d.GetList().setCurSel(0);
    Press(d, D::kDeleteId);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"10天前成本分布", "30天前成本分布"}));
    EXPECT_EQ(d.GetList().getCurSel(), 0);
    EXPECT_EQ(WordAt(s, 60), 10);
    EXPECT_EQ(WordAt(s, 140), 2);
    EXPECT_EQ(Stored(), InMemory());

    // The last entry deleted: the one before it is selected.
    d.GetList().setCurSel(1);
    Press(d, D::kDeleteId);
    EXPECT_EQ(Rows(d), std::vector<std::string>{"10天前成本分布"});
    EXPECT_EQ(d.GetList().getCurSel(), 0);
    EXPECT_EQ(WordAt(s, 64), -1);
    EXPECT_EQ(WordAt(s, 140), 1);
    EXPECT_EQ(Stored(), InMemory());
}

TEST_F(MoveCostDlgTest, AnEleventhValueIsRefusedAndTheActivityModeOpensItsTab)
{
    GetPublicData()->ClearOptions(kOptMoveCostBefore | kOptMoveCostWithin | kOptMoveCostPlain, 0);
    GetPublicData()->SetOptions(kOptMoveCostWithin, 0);
    D d;
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_EQ(d.GetTab().getCurSel(), 1);
    EXPECT_EQ(Rows(d).front(), "10天内成本分布") << "the defaults fill all ten";
    typed = {"7"};
    Press(d, D::kAddId);
    EXPECT_EQ(boxes, std::vector<std::string>{"现在最多只能设置10组数据"});
    EXPECT_EQ(GetMoveCostSettings()->nDaysWithin, 10);
    EXPECT_TRUE(Stored().empty()) << "a refused value saves nothing";

    Press(d, D::kEvenId);
    EXPECT_EQ(GetMoveCostSettings()->nMode, kMoveCostUniform);
    Press(d, D::kTriangularId);
    EXPECT_EQ(GetMoveCostSettings()->nMode, kMoveCostTriangular);
    EXPECT_TRUE(Stored().empty()) << "the algorithm reaches the profile with the next add or delete";
}

TEST(MoveCostOrder, UsedValuesComeFirstInAscendingOrder)
{
    std::array<std::int32_t, kMoveCostLimits> days{30, -1, 5, -1, 10, -1, -1, -1, -1, -1};
    OrderMoveCostDays(days, 3);
    EXPECT_EQ(days, (std::array<std::int32_t, kMoveCostLimits>{5, 10, 30, -1, -1, -1, -1, -1, -1, -1}));
}

} // namespace MoveCostDlgTest_local
