// The linked A/B/H analysis: the lines file, the columns file, replacing and appending columns
// from the header menu, the cell rules, text sorting and the double click.
#include "formula/blockanalysis/BlockAnalysisFixture.h"

#include "formula/blockanalysis/DlgUniteAnalysis.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/manager/SharedObjects.h"
#include "platform/base/Archive.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"

#include <array>
#include <cstring>

using namespace formula;

namespace formulatest {
namespace {

// The library's own field source: the column id is the value.
class IdUnite : public CDlgUniteAnalysis {
public:
    using CDlgUniteAnalysis::CDlgUniteAnalysis;
    double GetFieldValue(const CodeInfo&, int id) override { return id; }
};

class DlgUniteAnalysisTest : public BlockAnalysisTest {
protected:
    void SetUp() override
    {
        BlockAnalysisTest::SetUp();
        a1 = main.Add(0x1101, "600000", "浦发银行");
        b1 = main.Add(0x1102, "900901", "浦发B");
        h1 = main.Add(0x2000, "00001", "长江");
        a2 = main.Add(0x1201, "000002", "万科A");
        main.fallback = main.Add(0x1101, "000001", "上证指数");
        static FieldDictionary dictionary;
        dictionary.groups.clear();
        auto& texts = dictionary.groups[kUniteFieldGroup];
        const char* names[] = {"代码", "名称", "最新价", "成交量", "流通盘", "流通盘比例", "涨幅",
                               "5日涨幅", "10涨幅", "20涨幅", "60涨幅", "市盈率", "换手率", "流通盘市值"};
        const char* shares[] = {"A股", "B股", "H股"};
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 14; ++i)
                texts[uint16_t(11223 + g * 14 + i)] = std::string(shares[g]) + names[i];
        texts[11265] = "A股/B股价格";
        texts[11266] = "A股/H股价格";
        texts[11267] = "总股本";
        texts[11271] = "删除...";
        static std::vector<void*> entries;
        SharedObjectTable table;
        table.formulas = formulas;
        table.variables = &variables;
        table.functions = &functions;
        table.support = &dictionary;
        entries = table.ToEntries();
        SetSystemFunctionBuilder(nullptr);
        ForgetSharedObjects();
        InitSharedObjects([](uintptr_t code, void*) -> void* { return code == 0 ? &entries : nullptr; });
        WriteSetting(kUniteLinesFile, "[0]\nA-Type=0x1101\nA-Code=600000\nB-Type=4354\nB-Code= 900901\n"
                                      "H-Type=8192\nH-Code=00001\n"
                                      "[1]\nA-Type=4609\nA-Code=000002\n"
                                      "[3]\nA-Type=4353\nA-Code=600000\n");
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        dialog.reset();
        ForgetSharedObjects();
        SetCompileDataSender(nullptr);
        SetSystemFunctionBuilder(BuildSystemFunctions);
        BlockAnalysisTest::TearDown();
    }
    void WriteColumns(std::vector<std::pair<uint16_t, std::string>> columns)
    {
        plat::Archive ar;
        ar.writeI32(int32_t(columns.size()));
        for (const auto& [id, name] : columns) {
            ar.writeU16(id);
            ar.writeString(name);
        }
        ASSERT_TRUE(ar.saveToFile(SettingFile(kUniteColumnsFile)));
    }
    IdUnite& Open()
    {
        dialog = std::make_unique<IdUnite>(&main, nullptr);
        EXPECT_TRUE(dialog->Create(&main));
        return *dialog;
    }
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < dialog->List().getItemCount(); ++r)
            out.push_back(dialog->List().getItemText(r, column));
        return out;
    }
    void Header(int column, uint32_t command)
    {
        dialog->send(plat::registerMessage(kMsgCompileData), 10, column);
        dialog->send(plat::WM_COMMAND, command, 0);
    }
    void ListNotify(int code, int item, int column)
    {
        plat::NmListView nm;
        nm.hdr.idFrom = kIdUniteList;
        nm.hdr.code = code;
        nm.iItem = item;
        nm.iSubItem = column;
        dialog->send(plat::WM_NOTIFY, kIdUniteList, reinterpret_cast<plat::LParam>(&nm));
    }

    StockUserInfo *a1 = nullptr, *b1 = nullptr, *h1 = nullptr, *a2 = nullptr;
    std::unique_ptr<IdUnite> dialog;
};

TEST_F(DlgUniteAnalysisTest, TheLinesEndAtTheFirstSectionWithoutAShare)
{
    WriteColumns({{11223, "A股代码"}, {11238, "B股名称"}, {11251, "H股代码"}});
    IdUnite& d = Open();
    ASSERT_EQ(d.Lines().size(), 2u);
    EXPECT_EQ(d.Lines()[0]->a, a1);
    EXPECT_EQ(d.Lines()[0]->b, b1);
    EXPECT_EQ(d.Lines()[0]->h, h1);
    EXPECT_EQ(d.Lines()[1]->a, a2);
    EXPECT_EQ(d.Lines()[1]->b, nullptr);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"600000", "000002"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"浦发B", ""}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"00001", ""}));
}

TEST_F(DlgUniteAnalysisTest, AnHOnlyLineLeavesTheOtherSharesCellsEmptyAndAnUnknownShareStaysEmpty)
{
    WriteSetting(kUniteLinesFile, "[0]\nH-Type=8192\nH-Code=00001\n[1]\nA-Type=SH\nA-Code=600000\n");
    WriteColumns({{11223, "A股代码"}, {11237, "B股代码"}, {11225, "A股最新价"}, {11253, "H股最新价"}, {11266, "A股/H股价格"}});
    IdUnite& d = Open();
    ASSERT_EQ(d.Lines().size(), 2u);
    EXPECT_EQ(d.Lines()[0]->a, nullptr);
    EXPECT_EQ(d.Lines()[0]->h, h1);
    // "SH" is no market word: the main program's default record means no share.
    EXPECT_EQ(d.Lines()[1]->a, nullptr);
    const std::vector<std::string> row = {d.List().getItemText(0, 0), d.List().getItemText(0, 1),
                                          d.List().getItemText(0, 2), d.List().getItemText(0, 3),
                                          d.List().getItemText(0, 4)};
    EXPECT_EQ(row, (std::vector<std::string>{"", "", "", "11253", ""}));
}

TEST_F(DlgUniteAnalysisTest, CellRulesOfFieldsRatiosAndCompanyFigures)
{
    WriteColumns({{11225, "A股最新价"}, {11265, "A股/B股价格"}, {11266, "A股/H股价格"}, {11267, "总股本"}});
    Open();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"11225", "11225"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1.00", ""}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"11267.00", "11267.00"}));
}

TEST_F(DlgUniteAnalysisTest, TheColumnsFileRoundTripsThroughTheArchive)
{
    WriteColumns({{11223, "A股代码"}, {11271 - 1, "净资产收益率%"}});
    IdUnite& d = Open();
    ASSERT_EQ(d.Columns().size(), 2u);
    EXPECT_EQ(d.Columns()[1].id, 11270);
    EXPECT_EQ(d.Columns()[1].name, "净资产收益率%");
    d.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_FALSE(d.exists());
    const std::string bytes = ReadSetting(kUniteColumnsFile);
    const std::string gbk = plat::toGbk("A股代码");
    std::string expected("\x02\x00\x00\x00\xD7\x2B", 6);
    expected += char(gbk.size()) + gbk;
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    std::vector<UniteColData> back;
    ASSERT_TRUE(ReadUniteColumns(SettingFile(kUniteColumnsFile), back));
    EXPECT_EQ(back.size(), 2u);
    // A truncated file is refused, not read past.
    WriteSetting(kUniteColumnsFile, bytes.substr(0, bytes.size() - 2));
    EXPECT_FALSE(ReadUniteColumns(SettingFile(kUniteColumnsFile), back));
    EXPECT_TRUE(back.empty());
}

TEST_F(DlgUniteAnalysisTest, AnEmptyColumnsFileGivesNoRowsAndAMissingLinesFileIsTold)
{
    WriteSetting(kUniteColumnsFile, "");
    IdUnite& d = Open();
    EXPECT_TRUE(d.Columns().empty());
    EXPECT_TRUE(d.Rows().empty());
    dialog.reset();
    std::filesystem::remove(SettingFile(kUniteLinesFile));
    auto told = NextBox();
    Open();
    EXPECT_EQ(*told, "文件" + SettingFile(kUniteLinesFile) + "不存在!");
    EXPECT_TRUE(dialog->Lines().empty());
}

TEST_F(DlgUniteAnalysisTest, AChosenColumnReplacesTheOneUnderTheCursorOrIsAppended)
{
    WriteColumns({{11223, "A股代码"}, {11224, "A股名称"}, {11225, "A股最新价"}});
    IdUnite& d = Open();
    Header(2, 11238);
    ASSERT_EQ(d.Columns().size(), 3u);
    EXPECT_EQ(d.Columns()[2].name, "B股名称");
    EXPECT_EQ(Column(2), (std::vector<std::string>{"浦发B", ""}));
    Header(3, 11251);
    ASSERT_EQ(d.Columns().size(), 4u);
    EXPECT_EQ(d.List().columnCount(), 4);
    EXPECT_EQ(d.Columns()[3].name, "H股代码");
    Header(0, kUniteDeleteId);
    EXPECT_EQ(d.Columns().size(), 3u);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"浦发银行", "万科A"}));
    Header(7, kUniteDeleteId);
    EXPECT_EQ(d.Columns().size(), 3u);
}

TEST_F(DlgUniteAnalysisTest, TheHeaderMenuGroupsTheTextsTheMainProgramHas)
{
    WriteColumns({{11223, "A股代码"}});
    IdUnite& d = Open();
    std::vector<std::string> top;
    std::vector<int> subCounts;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            top.push_back(menu.getMenuString(uint32_t(i), plat::MF_BYPOSITION));
            if (plat::Menu* sub = menu.getSubMenu(i))
                subCounts.push_back(sub->getMenuItemCount());
        }
        return 0u;
    });
    d.List().GetHeader()->OnRButtonDown(plat::Point{500, 5});
    EXPECT_EQ(d.CurrentColumn(), 1);
    EXPECT_EQ(top, (std::vector<std::string>{"删除...", "A股", "B股", "H股", "其他"}));
    EXPECT_EQ(subCounts, (std::vector<int>{14, 14, 14, 3}));
}

TEST_F(DlgUniteAnalysisTest, TextSortingReversesOnASecondClickAndTheDoubleClickFollowsTheRow)
{
    WriteSetting(kUniteLinesFile, "[0]\nA-Type=4609\nA-Code=000002\n[1]\nA-Type=4353\nA-Code=600000\nB-Type=4354\n"
                                  "B-Code=900901\nH-Type=8192\nH-Code=00001\n");
    WriteColumns({{11223, "A股代码"}});
    IdUnite& d = Open();
    ListNotify(plat::LVN_COLUMNCLICK, -1, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"600000", "000002"}));
    ListNotify(plat::LVN_COLUMNCLICK, -1, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"000002", "600000"}));
    main.sent.clear();
    ListNotify(plat::NM_DBLCLK, 1, 0);
    ASSERT_EQ(main.drags.size(), 1u);
    EXPECT_EQ(main.drags[0].first, plat::WParam(plat::registerMessage(kMsgCompileDragData)));
    EXPECT_EQ(CodeInfo::fromBytes(main.drags[0].second.code), a1->key);
    EXPECT_EQ(main.ArgumentsOf(0x14), (std::vector<plat::LParam>{reinterpret_cast<plat::LParam>(h1),
                                                                 reinterpret_cast<plat::LParam>(b1)}));
    (void)d;
}

TEST_F(DlgUniteAnalysisTest, FieldValuesComeFromTheDayBarsAndTheFinanceRecord)
{
    // Three day bars closing at 10.00, 11.00 and 12.10 (price unit 100), the last with 5000 traded;
    // total shares 1000, float 500, earnings 0.5, net assets 3, return on equity 12.5.
    static std::vector<uint8_t> bars(3 * 40, 0);
    const int32_t closes[] = {1000, 1100, 1210};
    for (int i = 0; i < 3; ++i) {
        const uint32_t date = 20260101 + uint32_t(i);
        std::memcpy(bars.data() + i * 40, &date, 4);
        std::memcpy(bars.data() + i * 40 + 16, &closes[i], 4);
    }
    const uint32_t volume = 5000;
    std::memcpy(bars.data() + 2 * 40 + 24, &volume, 4);
    static CompileBarsAnswer answer;
    answer.records = bars.data();
    answer.count = 3;
    static std::array<uint8_t, kFinanceRecordSize> finance{};
    const uint32_t loaded = 1;
    std::memcpy(finance.data(), &loaded, 4);
    const std::pair<int, float> fields[] = {{12, 1000.0f}, {36, 500.0f}, {140, 0.5f}, {144, 3.0f}, {156, 12.5f}};
    for (const auto& [at, v] : fields)
        std::memcpy(finance.data() + at, &v, 4);
    SetCompileDataSender([](uintptr_t code, void*) -> void* {
        switch (code) {
        case kRequestBars: return &answer;
        case kRequestPriceUnit: return reinterpret_cast<void*>(intptr_t(100));
        case kRequestFinance: return finance.data();
        default: return nullptr;
        }
    });
    WriteColumns({{11225, "A股最新价"}, {11226, "A股成交量"}, {11227, "A股流通盘"}, {11229, "A股涨幅"},
                  {11230, "A股5日涨幅"}, {11234, "A股市盈率"}, {11235, "A股换手率"}, {11236, "A股流通盘市值"},
                  {11267, "总股本"}, {11268, "每股收益"}, {11269, "每股净资产"}, {11270, "净资产收益率%"}});
    auto real = std::make_unique<CDlgUniteAnalysis>(&main, nullptr);
    ASSERT_TRUE(real->Create(&main));
    std::vector<std::string> row;
    for (int c = 0; c < 12; ++c)
        row.push_back(real->List().getItemText(0, c));
    EXPECT_EQ(row, (std::vector<std::string>{"12", "5000", "500", "10", "0.00", "24", "10", "6050", "1000.00", "0.50",
                                             "3.00", "12.50"}));
}

TEST(UniteMarketOfType, NumbersAreMarketWordsAndTextTakesItsFirstCharacter)
{
    const struct {
        const char* type;
        uint16_t market;
    } cases[] = {{"4353", 0x1101}, {"0x1201", 0x1201}, {" 0X2000 ", 0x2000}, {"S", 'S'}, {"SH", 'S'}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UniteMarketOfType(c.type), c.market) << c.type;
    EXPECT_EQ(UniteMarketOfType("\xE4\xB8\x8A"), 0xFFE4);
}

} // namespace
} // namespace formulatest
