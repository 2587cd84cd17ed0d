// Intelligent screening: the group tabs and screenings of its two files, the batch request made
// at opening, and the stocks of a chosen screening handed to the result grid.
#include "ScreeningFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/screening/DlgIntelligentSelStock.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabCtrl.h"

#include <filesystem>

using namespace formula;

namespace formulatest {
namespace {

class DlgIntelligentSelStockTest : public ScreeningTest {
protected:
    void SetUp() override
    {
        ScreeningTest::SetUp();
        Library() = LibraryState();
        AddFormula("a", 2);
        CValue* found = nullptr;
        AddFormula("b", 2);
        formulas->LookupTyped("b", 2, found);
        static_cast<CExpValue*>(found)->Formula()->SetNotes("b的用法");
        manager = std::make_unique<CDlgFormulaMan>(nullptr);
        ASSERT_TRUE(manager->Create(nullptr));
        Library().manager = manager.get();
        ASSERT_TRUE(main.Make());
        Library().mainWindow = main.id();
        known[0].key = CodeInfo(0x1101, "600000");
        known[1].key = CodeInfo(0x1201, "000001");
        fallback.key = CodeInfo(0x1101, "000001");
        main.answer = [this](plat::WParam w, plat::LParam l) -> plat::LParam {
            if (w == 48) {
                const auto* r = reinterpret_cast<const SelStockRequest*>(l);
                batchOptions = r->options;
                batchStart = r->startDate;
                batchEnd = r->endDate;
                if (r->combined)
                    for (const auto& group : r->combined->groups) {
                        batchGroups.push_back(group->title);
                        for (const auto& c : group->conditions)
                            batch.push_back(c->info);
                    }
            } else if (w == 19) {
                // The main program's lookup: an unknown code gets its default record.
                const auto* code = reinterpret_cast<const CodeInfo*>(l);
                asked.push_back(*code);
                for (StockUserInfo& s : known)
                    if (s.key.codeText() == code->codeText() && (code->market == 0 || code->market == (s.key.market & 0xFFF0)))
                        return reinterpret_cast<plat::LParam>(&s);
                return reinterpret_cast<plat::LParam>(&fallback);
            } else if (w == 21) {
                shown = *reinterpret_cast<const std::vector<StockUserInfo*>*>(l);
            }
            return 0;
        };
    }
    void TearDown() override
    {
        manager.reset();
        Library() = LibraryState();
        main.destroy();
        ScreeningTest::TearDown();
    }
    std::string SettingFile(const char* name) const { return (dir / "Setting" / name).string(); }
    int Run(std::function<int(plat::Dialog&)> script)
    {
        scripts[kDlgIntelligentSelStockId] = std::move(script);
        ExpressRequest request(0x930);
        CDlgIntelligentSelStock dialog(host.get(), &request);
        return dialog.DoModal();
    }
    std::vector<plat::WParam> Codes() const
    {
        std::vector<plat::WParam> codes;
        for (const auto& m : main.compileData)
            codes.push_back(m.first);
        return codes;
    }

    std::unique_ptr<CDlgFormulaMan> manager;
    StandInParent main;
    StockUserInfo known[2], fallback;
    std::vector<CodeInfo> asked;
    std::vector<StockUserInfo*> shown;
    std::vector<std::string> batchGroups;
    std::vector<SelConditionInfo> batch;
    uint16_t batchOptions = 0;
    int32_t batchStart = -1, batchEnd = 0;
};

TEST_F(DlgIntelligentSelStockTest, TabsScreeningsTheBatchAndTheChosenScreeningsStocks)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    const std::string groups = SettingFile("IntelligentGroup.ini");
    const std::string selects = SettingFile("IntelligentSelect.ini");
    plat::profile::writeString("短线", "a", "", groups);
    plat::profile::writeString("短线", "b", "", groups);
    plat::profile::writeString("中线", "b", "", groups);
    for (const char* key : {"H600000", "Z000001", "X999999", "600000"})
        plat::profile::writeString("b", key, "", selects);
    std::vector<std::string> tabs, items;
    std::vector<plat::WParam> openingCodes;
    std::string count, notes;
    Run([&](plat::Dialog& d) {
        openingCodes = Codes();
        auto* tabCtrl = d.itemAs<plat::TabCtrl>(kIdIntelligentTabs);
        for (int i = 0; tabCtrl && i < tabCtrl->getItemCount(); ++i)
            tabs.push_back(tabCtrl->getItemText(i));
        auto* list = d.itemAs<plat::ListView>(kIdIntelligentList);
        EXPECT_EQ(list->getItemCount(), 0); // until a tab is chosen
        d.send(plat::registerMessage(kMsgCompileData), 4, 0);
        for (int i = 0; i < list->getItemCount(); ++i)
            items.push_back(list->getItemText(i, 0));
        const uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        list->setItemState(0, 0, both);
        list->setItemState(1, both, both);
        count = d.getDlgItemText(kIdIntelligentCount);
        notes = d.getDlgItemText(kIdIntelligentNotes);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"短线", "中线"}));
    ASSERT_GE(openingCodes.size(), 2u);
    EXPECT_EQ(openingCodes[0], 37u);
    EXPECT_EQ(openingCodes[1], 48u);
    EXPECT_EQ(batchOptions, 0x8000);
    EXPECT_EQ(batchStart, 0);
    EXPECT_EQ(batchEnd, plat::packDate(plat::marketTime(plat::nowUtc())));
    EXPECT_EQ(batchGroups, std::vector<std::string>{"批量选股"});
    std::vector<std::string> names;
    for (const SelConditionInfo& c : batch) {
        names.push_back(c.name);
        EXPECT_EQ(c.kind, 2);
        EXPECT_EQ(c.compare.op, 8);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b"}));
    // A key's exchange letter gives the market class it is asked in; another first character
    // and a key of six characters ask in any market (0); the default record answering an
    // unknown code is listed and counted with the others.
    ASSERT_EQ(asked.size(), 4u);
    const std::vector<std::pair<std::string, uint16_t>> want = {
        {"600000", 0x1100}, {"000001", 0x1200}, {"999999", 0}, {"600000", 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(asked[i].codeText(), want[i].first) << i;
        EXPECT_EQ(asked[i].market, want[i].second) << i;
    }
    EXPECT_EQ(shown, (std::vector<StockUserInfo*>{&known[0], &known[1], &fallback, &known[0]}));
    EXPECT_EQ(count, "共选中4支股票！");
    EXPECT_EQ(notes, "b的用法");
}

TEST_F(DlgIntelligentSelStockTest, MissingFilesAreMadeEmptyAndGiveNoTabs)
{
    int tabs = -1;
    Run([&](plat::Dialog& d) {
        tabs = d.itemAs<plat::TabCtrl>(kIdIntelligentTabs)->getItemCount();
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(tabs, 0);
    EXPECT_TRUE(std::filesystem::exists(SettingFile("IntelligentGroup.ini")));
    EXPECT_EQ(std::filesystem::file_size(SettingFile("IntelligentGroup.ini")), 0u);
    EXPECT_EQ(batchOptions, 0x8000);
    EXPECT_TRUE(batch.empty());
}

} // namespace
} // namespace formulatest
