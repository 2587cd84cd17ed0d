// The ex-rights and finance data dialog: adding (a taken date, four zeros, per-ten values, the
// order), the notices, the imports of *.PWR and *.FIN files (good, empty and damaged ones) and
// the enable flag of an instrument's records.
#include "dialogs/datamaint/DlgFinanceData.h"

#include "common/DateHelpers.h"
#include "common/instruments/FinanceData.h"
#include "common/settings/PublicData.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/FileDialog.h"
#include "tests/dialogs/datamaint/DataMaintTestSupport.h"

#include <gtest/gtest.h>

namespace financedatatest {

using D = CDlgFinanceData;

void Le32(std::string& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}

void F32(std::string& b, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Le32(b, v);
}

// A group: the 16-byte header with the code, its records (day, bonus, rights, price,
// dividend), the -1 that ends it.
void Group(std::string& file, const std::string& code, const std::vector<std::pair<int, float>>& bonuses)
{
    file += std::string(2, '\0');
    std::string c = code;
    c.resize(6, '\0');
    file += c + std::string(8, '\0');
    for (const auto& [date, bonus] : bonuses) {
        Le32(file, std::uint32_t(PackedDateToTime(std::uint32_t(date))));
        F32(file, bonus);
        F32(file, 0);
        F32(file, 0);
        F32(file, 0.1f);
    }
    Le32(file, 0xFFFFFFFFu);
}

class FinanceTest : public datamainttest::DataMaintTest {
protected:
    void SetUp() override
    {
        DataMaintTest::SetUp();
        LoadExRightData({});
        LoadCurFinance({});
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.className == "FileOpenDialog") {
                if (filePath.empty()) return int(plat::IDCANCEL);
                static_cast<plat::FileDialog*>(plat::CommonDialog::running())->setAnswer(filePath);
                return int(plat::IDOK);
            }
            return script(r);
        });
    }
    void TearDown() override
    {
        FreeExRights(false);
        DataMaintTest::TearDown();
    }
    // Runs the dialog for the share with the body as its first round.
    void Run(const std::function<void(D&)>& body)
    {
        script.dialogs[D::kDialogId] = [body](plat::Dialog& d, int round) {
            if (round == 0) body(dynamic_cast<D&>(d));
            return int(plat::IDCANCEL);
        };
        script.rounds.erase(D::kDialogId);
        D dialog(nullptr, nullptr, D::kModalMode);
        dialog.SetStock(Share(0));
        dialog.DoModal();
    }
    // The editor's next answer: the day and the four values as typed (per ten shares).
    void Editor(int date, const char* bonus, const char* rights = "", const char* price = "", const char* dividend = "")
    {
        script.rounds.erase(CDlgExRight::kDialogId);
        script.dialogs[CDlgExRight::kDialogId] = [=](plat::Dialog& d, int round) {
            if (round > 0) return int(plat::IDCANCEL);
            auto* picker = d.itemAs<plat::DateTimeCtrl>(CDlgExRight::kDateId);
            plat::DateTime t;
            t.year = date / 10000;
            t.month = date / 100 % 100;
            t.day = date % 100;
            if (picker) picker->setTime(t);
            d.setDlgItemText(CDlgExRight::kBonusId, bonus);
            d.setDlgItemText(CDlgExRight::kRightsId, rights);
            d.setDlgItemText(CDlgExRight::kRightsPriceId, price);
            d.setDlgItemText(CDlgExRight::kDividendId, dividend);
            return int(plat::IDOK);
        };
    }
    static void Press(D& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(id), plat::BN_CLICKED), 0); }
    static std::vector<std::string> Column(D& d, int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < d.m_exRightList.getItemCount(); ++r) out.push_back(d.m_exRightList.getItemText(r, column));
        return out;
    }
    std::vector<ChuQuanData*> Records()
    {
        std::vector<ChuQuanData*> out;
        GetExRightData(&Share(0)->key, out);
        return out;
    }
    int Updates() const
    {
        int n = 0;
        for (const auto& [w, l] : tasks->updates) n += w == plat::registerMessage(kMsgCompileUpdateData);
        return n;
    }
    std::string filePath;
};

TEST_F(FinanceTest, AddedRecordsKeepTheirDaysInOrderAndTellTheFrame)
{
    std::vector<std::string> dates, bonuses;
    Run([&](D& d) {
        Editor(20220101, "3");
        Press(d, D::kAddId);
        Editor(20200101, "1", "", "", "2");
        Press(d, D::kAddId);
        Editor(20210101, "5");
        Press(d, D::kAddId);
        Editor(20210101, "8");  // the day is taken
        Press(d, D::kAddId);
        Editor(20190101, "0", "0", "0", "0");  // four zeros
        Press(d, D::kAddId);
        dates = Column(d, 0);
        bonuses = Column(d, 1);
    });
    EXPECT_EQ(dates, (std::vector<std::string>{"2020/01/01", "2021/01/01", "2022/01/01"}));
    EXPECT_EQ(bonuses, (std::vector<std::string>{"1", "5", "3"}));
    const std::vector<ChuQuanData*> records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FLOAT_EQ(records[2]->bonus, 0.3f) << "per ten shares on the screen, per share in the table";
    EXPECT_FLOAT_EQ(records[2]->factor, 1.3f);
    EXPECT_FLOAT_EQ(records[0]->dividend, 0.2f);
    EXPECT_FLOAT_EQ(records[0]->offset, -0.2f);
    EXPECT_EQ(Updates(), 3);
}

TEST_F(FinanceTest, AModifiedRecordKeepsItsDayAndADeletedOneGoes)
{
    std::vector<std::string> afterModify;
    std::size_t afterDelete = 99;
    Run([&](D& d) {
        Editor(20220101, "3");
        Press(d, D::kAddId);
        d.m_exRightList.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        Editor(20230505, "6");  // the picker is off in this mode: the day stays
        Press(d, D::kModifyId);
        afterModify = {d.m_exRightList.getItemText(0, 0), d.m_exRightList.getItemText(0, 1)};
        script.boxAnswer = plat::IDOK;
        Press(d, D::kDeleteId);
        afterDelete = Records().size();
    });
    EXPECT_EQ(afterModify, (std::vector<std::string>{"2022/01/01", "6"}));
    EXPECT_EQ(afterDelete, 0u);
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_EQ(script.boxes.back(), "您确认要删除该项数据吗(Y/N)？");
    EXPECT_EQ(Updates(), 3);
}

TEST_F(FinanceTest, AnExRightsFileReplacesTheTableOnlyWhenItGivesCodes)
{
    std::string file(12, '\0');
    Group(file, "600000", {{20050610, 0.3f}, {20060301, 0.1f}});
    Group(file, "000002", {});
    filePath = (dir / "import.PWR").string();
    frametest::WriteFile(dir / "import.PWR", file);
    Run([&](D& d) { Press(d, D::kImportExRightsId); });
    ASSERT_FALSE(script.boxes.empty());
    EXPECT_EQ(script.boxes.back(), "导入了 2 组除权数据!");
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[1]->date, 20060301);
    EXPECT_EQ(plat::profile::readString("LastUpdated", "exright.dat", "", CPublicData::MainProfilePath()), "20060301");
    const std::string saved = instrtest::ReadAll(ExRightPath());
    EXPECT_EQ(saved, file);
    const CodeInfo empty(0x1201, "000002");
    ASSERT_NE(FindExRightData(&empty), nullptr);
    EXPECT_TRUE(FindExRightData(&empty)->empty());

    // An empty or damaged file imports nothing and leaves the table and default.PWR alone.
    for (const std::string& bad : {std::string(), std::string("short"), std::string(12, '\0')}) {
        frametest::WriteFile(dir / "import.PWR", bad);
        Run([&](D& d) { Press(d, D::kImportExRightsId); });
        EXPECT_EQ(script.boxes.back(), "导入了 0 组除权数据!") << bad.size();
        EXPECT_EQ(Records().size(), 2u) << bad.size();
        EXPECT_EQ(instrtest::ReadAll(ExRightPath()), file) << bad.size();
    }
}

TEST_F(FinanceTest, AFinanceFileOfTwoRecordsLoadsTwoCodes)
{
    std::string file(8, '\0');
    for (const char* code : {"600000", "000002"}) {
        std::string record(4, '\0');
        record += std::string(code, 6);
        for (int i = 0; i < 39; ++i) F32(record, float(i + 1));
        file += record;
    }
    ASSERT_EQ(file.size(), 8u + 2 * 166);
    filePath = (dir / "import.FIN").string();
    frametest::WriteFile(dir / "import.FIN", file);
    Run([&](D& d) { Press(d, D::kImportFinanceId); });
    EXPECT_EQ(script.boxes.back(), "导入了 2 组财务数据!");
    EXPECT_NE(FindFinanceData(&Share(0)->key), nullptr);
    frametest::WriteFile(dir / "import.FIN", "");
    Run([&](D& d) { Press(d, D::kImportFinanceId); });
    EXPECT_EQ(script.boxes.back(), "导入了 0 组财务数据!");
    EXPECT_NE(FindFinanceData(&Share(0)->key), nullptr) << "an empty file clears nothing";
}

TEST_F(FinanceTest, TheEnableFlagOfAnInstrumentsRecords)
{
    EXPECT_EQ(ApplyExRightFlag(nullptr, Share(0), 1), 3);
    EXPECT_EQ(ApplyExRightFlag(taskPage.get(), nullptr, 1), -1);
    EXPECT_EQ(ApplyExRightFlag(taskPage.get(), Share(0), 1), -2);
    Run([&](D& d) {
        Editor(20220101, "3");
        Press(d, D::kAddId);
    });
    EXPECT_EQ(ApplyExRightFlag(taskPage.get(), Share(0), 0), 0);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->flag, 0);
    EXPECT_EQ(ApplyExRightFlag(taskPage.get(), Share(0), 1), 0);
    EXPECT_EQ(Records()[0]->flag, 1);
}

// Every day and value of the list shows whole in its column, the widest digits too: the
// widths of another font are only where the columns start.
TEST_F(FinanceTest, TheListsDaysAndValuesShowWhole)
{
    std::vector<std::string> cut;
    Run([&](D& d) {
        Editor(20260608, "10.125", "8.888", "48.888", "10.888");
        Press(d, D::kAddId);
        Editor(20081208, "1");
        Press(d, D::kAddId);
        for (int row = 0; row < d.m_exRightList.getItemCount(); ++row)
            for (int col = 0; col < 5; ++col) {
                const std::string text = d.m_exRightList.getItemText(row, col);
                if (d.m_exRightList.textCellWidth(col, text) > d.m_exRightList.getColumnWidth(col))
                    cut.push_back(text);
            }
        EXPECT_EQ(d.m_exRightList.getItemCount(), 2);
    });
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

TEST_F(FinanceTest, ValuesShowWithoutTrailingZeros)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, "3"}, {0.5, "0.5"}, {1.25, "1.25"}, {2.0004, "2"}, {10.1234, "10.123"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(ExRightValueText(c.value), c.text) << c.value;
}

} // namespace financedatatest
