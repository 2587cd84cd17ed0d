// The intelligent screening's batch at the child frame: each screening of the request run over
// the screening range up to the request's end date, their stocks written per screening into
// IntelligentSelect.ini and the dialog asked to show them; and the stop when the dialog goes.
#include "chart/FormulaCalcStates.h"
#include "chart/ScreeningWorkers.h"
#include "chart/SelStockCalculator.h"
#include "common/FolderBuilder.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/settings/IntelligentSelect.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"
#include "frame/KtChildFrame.h"
#include "host/Messages.h"
#include "platform/base/Profile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "tests/chart/FormulaCalcTestSupport.h"
#include "tests/frame/requests/RequestTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace intelligentbatchtest_local {

using namespace formula;
using screeningtest::ScreeningStore;

// The intelligent screening dialog: how often it was asked to show its first group.
class ProbeDialog : public plat::Window {
public:
    int shows = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w == 4) ++shows;
        return 0;
    }
};

class IntelligentBatchTest : public requesttest::RequestFrameTest, public ScreeningStore {
protected:
    void SetUp() override
    {
        RequestFrameTest::SetUp();
        ScreeningStore::SetUp({"600000", "600001", "600002"});
        SetFormulaRequestServicesForTests(nullptr);
        plat::test::useSimulatedTimers(true);
        // Last closes 12.9, 5.9 and 22.9; the bar before 12.8, 5.8 and 22.8.
        WriteDays("600000", Closes(30, 10.0, 0.1));
        WriteDays("600001", Closes(30, 3.0, 0.1));
        WriteDays("600002", Closes(30, 20.0, 0.1));
        Add("HIGHER", kKindExplorer, "CLOSE>12.85;");
        Add("LOWER", kKindExplorer, "CLOSE<6;");
        Add("NONE", kKindExplorer, "CLOSE<0;");
        // The range the condition screening opens with: the three codes.
        const std::string settings = GetUserDataPath(kFolderSetting);
        plat::profile::writeString(kScreeningSettingsSection, kScreeningRangeSettingKey,
                                   "-2,600000;-2,600001;-2,600002", settings + kFormulaLibraryProfile);
        selects = settings + kIntelligentSelectFile;
        ASSERT_TRUE(dialog.createPopup(0, plat::Rect{0, 0, 10, 10}));
        GetCompileWindows().selDialog = dialog.id();
        batch.groups.push_back(std::make_unique<UnionSelConditionSub>());
        request.options = kSelIntelligentBatchFlag;
        request.combined = &batch;
        request.endDate = std::int32_t(screeningtest::DateOf(29));
    }
    void TearDown() override
    {
        StopIntelligentBatch();
        ScreeningWorkers::SetDefaultThreads(0);
        ResetCompileWindows();
        FormulaCalcState() = 0;
        plat::App::processEvents(0);
        dialog.destroy();
        plat::test::useSimulatedTimers(false);
        ScreeningStore::TearDown();
        ClearAllBourses();
        RequestFrameTest::TearDown();
    }
    void List(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            auto condition = std::make_unique<SingleSelCondition>();
            condition->info.kind = kKindExplorer;
            condition->info.name = name;
            condition->info.compare.op = kOperatorOfExplorer;
            batch.groups[0]->conditions.push_back(std::move(condition));
        }
    }
    std::intptr_t Ask(std::uintptr_t code, const void* l)
    {
        return frame->OnCompileData(code, reinterpret_cast<std::intptr_t>(l));
    }
    // Runs the calculator's slices until the batch is over (a bounded number of them).
    void RunOut()
    {
        for (int slice = 0; slice < 1000 && IntelligentBatchRunning(); ++slice) plat::test::advanceSimulatedTime(1);
        EXPECT_FALSE(IntelligentBatchRunning());
    }
    // The file's sections with their keys, in file order.
    std::vector<std::pair<std::string, std::vector<std::string>>> Sections() const
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const std::string& section : plat::profile::sectionNames(selects))
            out.emplace_back(section, plat::profile::keyNames(section, selects));
        return out;
    }
    static constexpr std::uint16_t kSelIntelligentBatchFlag = 0x8000;
    using Sectioned = std::vector<std::pair<std::string, std::vector<std::string>>>;

    std::string selects;
    UnionSelCondition batch;
    SelStockRequest request;
    ProbeDialog dialog;
};

TEST_F(IntelligentBatchTest, EachScreeningOnceItsStocksPerSectionOthersKeptThenTheDialogShows)
{
    // The user's own screening and an earlier result of one the batch runs again.
    plat::profile::writeString("MINE", "H600009", "", selects);
    plat::profile::writeString("HIGHER", "H600001", "", selects);
    // As the dialog lists them: a screening in two groups, a blank key and a missing formula.
    List({"LOWER", "HIGHER", " ", "GONE", "lower", "NONE"});
    EXPECT_EQ(Ask(compile::kIntelligentBatch, &request), 0);
    EXPECT_TRUE(IntelligentBatchRunning());
    EXPECT_EQ(dialog.shows, 0);  // the screenings go on the timer
    RunOut();
    EXPECT_EQ(Sections(), (Sectioned{{"MINE", {"H600009"}},
                                     {"LOWER", {"H600001"}},
                                     {"HIGHER", {"H600000", "H600002"}},
                                     {"GONE", {}},
                                     {"NONE", {}}}));
    EXPECT_EQ(dialog.shows, 1);
}

TEST_F(IntelligentBatchTest, TheTestBarIsTheLastOneUpToTheRequestsEndDate)
{
    List({"HIGHER"});
    struct Case {
        int endBar;
        std::vector<std::string> stocks;
    };
    for (const Case& c : {Case{29, {"H600000", "H600002"}}, Case{28, {"H600002"}}}) {
        request.endDate = std::int32_t(screeningtest::DateOf(c.endBar));
        Ask(compile::kIntelligentBatch, &request);
        RunOut();
        EXPECT_EQ(Sections(), (Sectioned{{"HIGHER", c.stocks}})) << c.endBar;
    }
}

TEST_F(IntelligentBatchTest, TheDialogGoingStopsTheBatchKeepingTheScreeningsThatRanWhole)
{
    List({"LOWER", "HIGHER", "NONE"});
    Ask(compile::kIntelligentBatch, &request);
    // The first screening runs out and the second one starts; then the dialog goes.
    const SelStockCalculator* first = SelStockCalculator::Current();
    ASSERT_NE(first, nullptr);
    for (int slice = 0; slice < 1000 && SelStockCalculator::Current() == first; ++slice)
        plat::test::advanceSimulatedTime(1);
    ASSERT_TRUE(IntelligentBatchRunning());
    ASSERT_NE(SelStockCalculator::Current(), nullptr);
    EXPECT_EQ(Ask(compile::kSelDialogGone, nullptr), 0);
    EXPECT_FALSE(IntelligentBatchRunning());
    EXPECT_FALSE(SelStockCalculator::IsRunning());
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(Sections(), (Sectioned{{"LOWER", {"H600001"}}}));
    EXPECT_EQ(dialog.shows, 0);
}

TEST_F(IntelligentBatchTest, ARequestWithoutScreeningsStartsNothingAndWritesNothing)
{
    List({" ", ""});
    EXPECT_EQ(Ask(compile::kIntelligentBatch, &request), 0);
    EXPECT_FALSE(IntelligentBatchRunning());
    EXPECT_EQ(Ask(compile::kIntelligentBatch, nullptr), 0);
    EXPECT_FALSE(IntelligentBatchRunning());
    EXPECT_FALSE(std::filesystem::exists(selects));
    EXPECT_EQ(dialog.shows, 0);
}

} // namespace intelligentbatchtest_local
