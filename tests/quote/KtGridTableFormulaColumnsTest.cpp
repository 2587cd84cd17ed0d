// Custom formula columns of the quote grid: columns from output lines and values into rows.
#include "tests/quote/GridTableTestSupport.h"

#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "controls/grid/TableColume.h"

namespace kt_grid_table_formula_columns_local {

using gridtabletest::GridTableFixture;

class KtGridTableFormulaColumnsTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kCode, quotecol::kName};
        grid.rawColumns = grid.layout;
        grid.Setup(kTableColumns);
    }
    formula::CLineProperty& Line(const std::string& name, std::uint32_t flags)
    {
        lines.push_back(std::make_unique<formula::CLineProperty>());
        lines.back()->name = name;
        lines.back()->lineFlags = flags;
        return *lines.back();
    }
    std::vector<formula::CLineProperty*> List()
    {
        std::vector<formula::CLineProperty*> out;
        for (auto& l : lines) out.push_back(l.get());
        return out;
    }
    std::vector<std::unique_ptr<formula::CLineProperty>> lines;
};

TEST_F(KtGridTableFormulaColumnsTest, OutputLinesBecomeColumns)
{
    Line("MA5", kFormulaOutputLine);
    Line("HIDDEN", 0);
    Line("收益率", kFormulaOutputLine);
    std::vector<formula::CLineProperty*> list = List();
    grid.SetCustomColumns(&list);
    int a = -1, b = -1;
    qzTableColume* first = grid.FindColumnById(11324, &a);
    qzTableColume* second = grid.FindColumnById(11325, &b);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(grid.FindColumnById(11326, nullptr), nullptr);
    EXPECT_EQ(first->text, "MA5");
    EXPECT_EQ(second->text, "收益率");
    EXPECT_EQ(first->measuredWidth, 4);
    EXPECT_EQ(second->measuredWidth, ColumnTextLength("收益率") + 1);
    EXPECT_EQ(first->GetMask() & 0x80000, 0x80000);
    EXPECT_EQ(first->GetMask() & 0x60000, 0);
    EXPECT_EQ(first->GetMask() & 0x1000, 0x1000);
    EXPECT_EQ(second->GetMask() & 0x1000, 0x1000);
    EXPECT_EQ(grid.GetItemText(0, a), "MA5");
    EXPECT_EQ(grid.GetItemText(0, b), "收益率");
}

TEST_F(KtGridTableFormulaColumnsTest, WithoutAListTheTableIsEmpty)
{
    ShowShares(3);
    grid.Setup(kTableColumns | kTableQuoteRows, 4);
    ASSERT_GT(grid.GetRowCount(), grid.GetFixedRowCount());
    grid.SetCustomColumns(nullptr);
    EXPECT_EQ(grid.GetRowCount(), grid.GetFixedRowCount());
    EXPECT_TRUE(grid.rowStocks.empty());
}

TEST_F(KtGridTableFormulaColumnsTest, ValuesFillRowsForwardsAndBackwards)
{
    formula::CLineProperty& line = Line("MA5", kFormulaOutputLine);
    std::vector<formula::CLineProperty*> list = List();
    grid.SetCustomColumns(&list);
    grid.SetRowCount(grid.GetFixedRowCount() + 4);
    ASSERT_TRUE(line.AllocSeries(3));
    line.series[0] = 1.5;
    line.series[1] = 12345.25;
    line.series[2] = formula::kNoValue;
    StockUserInfo* share = Share(0);
    int col = -1;
    grid.FindColumnById(11324, &col);
    EXPECT_EQ(grid.FillFormulaResultRows(&line, share, 1, 0x10), 3);
    EXPECT_EQ(grid.GetItemText(1, col), "1.50");
    EXPECT_EQ(grid.GetItemText(2, col), "12345.25");
    EXPECT_EQ(grid.GetItemText(3, col), NoValueText());
    EXPECT_EQ(grid.GetItemText(1, grid.GetColumnIndexById(quotecol::kName)), share->GetName());
    EXPECT_FALSE(grid.GetItemText(2, grid.GetColumnIndexById(quotecol::kCode)).empty());
    ASSERT_FALSE(grid.rowStocks.empty());
    EXPECT_EQ(grid.rowStocks.back(), share);
    EXPECT_EQ(grid.GetFormulaColumnWidths()[11324], 8);
    // Backwards from row 4; rows before the data stop it.
    EXPECT_EQ(grid.FillFormulaResultRows(&line, share, 2, 1), 2);
    EXPECT_EQ(grid.GetItemText(2, col), "1.50");
    EXPECT_EQ(grid.GetItemText(1, col), "12345.25");
}

} // namespace kt_grid_table_formula_columns_local

// Selecting a formula of the library: parameters into the selection, lines per variable, the
// output lines as columns; "refline" is drawn but never a column.
namespace kt_grid_table_set_formula_local {

class LibraryFormula : public formula::CExpValue {
public:
    explicit LibraryFormula(formula::CExpression* formula) { SetFormula(formula); }
    ~LibraryFormula() override { SetFormula(nullptr); }
};

class KtGridTableSetFormulaTest : public kt_grid_table_formula_columns_local::KtGridTableFormulaColumnsTest {
};

TEST_F(KtGridTableSetFormulaTest, FormulaOutputLinesBecomeColumns)
{
    CPublicData* pd = GetPublicData();
    BuildSharedObjectTable(pd, {});
    formula::CExpression expression;
    expression.SetKind(formula::kKindTech);
    expression.SetName("MYMA");
    expression.AddParam("N", new formula::CNumericValue(12.5));
    expression.AddParam("M", new formula::CNumericValue(3));
    ASSERT_EQ(expression.Compile("DIF:1;refline:2;TMP:=3;DEA:4;"), 0);
    LibraryFormula value(&expression);
    const std::string key = formula::TypedKey("MYMA", formula::kKindTech);
    pd->GetVarMap1()->SetAt(key, &value);
    struct Unlist {
        formula::CMapVariabile* map;
        const std::string& key;
        formula::CValue* value;
        ~Unlist()
        {
            map->RemoveKey(key);
            map->RemoveFromOrder(value);
        }
    } unlist{pd->GetVarMap1(), key, &value};

    grid.SetFormula("myma", formula::kKindTech, 0x1000);
    EXPECT_EQ(grid.GetCalcSelection().paramText, "(12.5,3)");
    EXPECT_EQ(grid.GetCalcSelection().secondName, "myma");
    EXPECT_EQ(grid.GetCalcSelection().FormulaKind(), formula::kKindTech);
    ASSERT_EQ(grid.GetOutputLines().size(), 4u);
    EXPECT_EQ(grid.GetOutputLines()[0]->name, "DIF");
    EXPECT_EQ(grid.GetOutputLines()[1]->lineFlags & kFormulaOutputLine, 0u);
    EXPECT_EQ(grid.GetOutputLines()[2]->lineFlags & kFormulaOutputLine, 0u);
    // Colours in turn from the settings, skipping the reference line.
    ASSERT_GE(pd->GetIndicatorLineCount(), 2);
    EXPECT_EQ(grid.GetOutputLines()[0]->colour, pd->GetIndicatorLineColor(0)->crColor);
    EXPECT_EQ(grid.GetOutputLines()[2]->colour, pd->GetIndicatorLineColor(1)->crColor);
    qzTableColume* first = grid.FindColumnById(11324, nullptr);
    qzTableColume* second = grid.FindColumnById(11325, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text, "DIF");
    EXPECT_EQ(second->text, "DEA");
    EXPECT_EQ(grid.FindColumnById(11326, nullptr), nullptr);

    // A second selection replaces the columns; a formula the library lacks leaves none.
    grid.SetFormula("MYMA", formula::kKindTech, 0);
    EXPECT_EQ(grid.FindColumnById(11324, nullptr)->text, "DIF");
    EXPECT_EQ(grid.FindColumnById(11326, nullptr), nullptr);
    EXPECT_EQ(grid.GetOutputLines().size(), 4u);
    grid.SetFormula("nothing", formula::kKindTech, 0);
    EXPECT_EQ(grid.FindColumnById(11324, nullptr), nullptr);
}

} // namespace kt_grid_table_set_formula_local
