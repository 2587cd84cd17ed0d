// Tables as grids of columns: inserting tables, rows and columns, deleting them, merging and
// splitting cells, the span matrix and its refusals, and the table's attributes.
#include "HtmlEditTestSupport.h"

#include <gtest/gtest.h>

namespace {

using htmledittest::Boxes;
using htmledittest::Page;
using Cell = CHtmlEditor::cHtmlTableCell;
using Row = CHtmlEditor::cHtmlTableRow;
using Table = CHtmlEditor::cHtmlTable;

Table TableOf(const Page& page, std::size_t n = 0) { return Table(page.Nth("TABLE", n).GetNode()); }

// The spans of a row, "1,2,1".
std::string Spans(const Row& row)
{
    std::string out;
    for (int i = 0; i < row.GetCellCount(); ++i) out += (i ? "," : "") + std::to_string(row.GetCell(i).GetColSpan());
    return out;
}

TEST(HtmlTableTest, InsertTableAtTheCaret)
{
    Page page("<body><p>x</p></body>");
    ASSERT_TRUE(page.dom->PlaceCaret("x", 1));
    EXPECT_FALSE(page.doc.InsertTable(0, 3));
    EXPECT_FALSE(page.doc.InsertTable(2, 0));
    EXPECT_EQ(page.Body(), "<P>x</P>");
    ASSERT_TRUE(page.doc.InsertTable(2, 3));
    const std::string cells = "<TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD>";
    EXPECT_EQ(page.Body(), "<P>x<TABLE border=1 cellpadding=3><TR>" + cells + "</TR><TR>" + cells + "</TR></TABLE></P>");
    Table table = TableOf(page);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 3);
}

TEST(HtmlTableTest, ColumnsInARowOfSpans121)
{
    const char* html = "<body><table><tr><td>a</td><td colspan=2>b</td><td>c</td></tr></table></body>";
    struct Case {
        int position;
        const char* spans;
        const char* texts; // the cell holding b
    } inserts[] = {{2, "1,3,1", "b"}, {1, "1,1,2,1", "b"}, {4, "1,2,1,1", "b"}, {0, "1,1,2,1", "b"}};
    for (const Case& c : inserts) {
        Page page(html);
        Row row = TableOf(page).GetRow(0);
        const Cell cell = row.InsertColumn(c.position);
        ASSERT_TRUE(cell.IsValid()) << c.position;
        EXPECT_EQ(Spans(row), c.spans) << c.position;
    }
    // Position 1 puts the new cell before b, position 4 after c.
    {
        Page page(html);
        Row row = TableOf(page).GetRow(0);
        row.InsertColumn(1);
        EXPECT_EQ(row.GetCell(1).GetInnerHtml(), "<P>&nbsp;</P>");
        EXPECT_EQ(row.GetCell(2).GetInnerHtml(), "b");
        row.InsertColumn(5);
        EXPECT_EQ(row.GetCell(4).GetInnerHtml(), "<P>&nbsp;</P>");
    }
    struct Delete {
        int position;
        bool ok;
        const char* spans;
    } deletes[] = {{2, true, "1,1,1"}, {1, true, "1,1,1"}, {3, true, "1,2"}, {0, true, "2,1"}, {4, false, "1,2,1"}};
    for (const Delete& d : deletes) {
        Page page(html);
        Row row = TableOf(page).GetRow(0);
        EXPECT_EQ(row.DeleteColumn(d.position), d.ok) << d.position;
        EXPECT_EQ(Spans(row), d.spans) << d.position;
    }
    Page page(html);
    Row row = TableOf(page).GetRow(0);
    EXPECT_EQ(row.GetCellAtColumn(1, false).IsValid(), true);
    EXPECT_EQ(row.GetCellAtColumn(2, false).IsValid(), false);
    EXPECT_EQ(row.GetCellAtColumn(2, true).GetInnerHtml(), "b");
    EXPECT_EQ(row.GetCellAtColumn(9, true).GetInnerHtml(), "c");
    EXPECT_EQ(row.GetCell(2).GetColumnPos(), 3);
}

TEST(HtmlTableTest, TheLastColumnOrRowTakesTheTable)
{
    Page column("<body><p>before</p><table><tr><td>a</td></tr><tr><td>b</td></tr></table></body>");
    EXPECT_TRUE(TableOf(column).DeleteColumn(0));
    EXPECT_EQ(column.Body(), "<P>before</P>");

    Page row("<body><table><tr><td>a</td><td>b</td></tr></table></body>");
    Table table = TableOf(row);
    EXPECT_TRUE(table.DeleteRow(0));
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(row.Body(), "");
    EXPECT_FALSE(TableOf(row).DeleteRow(0));
}

TEST(HtmlTableTest, RowsAreInsertedWithTheTablesWidth)
{
    Page page("<body><table><tbody><tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>"
              "</tbody></table></body>");
    Table table = TableOf(page);
    Row added = table.InsertRow(1, -1);
    ASSERT_TRUE(added.IsValid());
    EXPECT_EQ(added.GetCellCount(), 3);
    EXPECT_EQ(added.GetRowIndex(), 1);
    EXPECT_EQ(table.GetRow(2).GetCell(0).GetInnerHtml(), "c");
    Row last = table.InsertRow(3, 2);
    EXPECT_EQ(last.GetRowIndex(), 3);
    EXPECT_EQ(last.GetCellCount(), 2);
    EXPECT_FALSE(table.InsertRow(9, 1).IsValid());

    // The document's commands work from the caret's cell.
    ASSERT_TRUE(page.dom->PlaceCaret("d"));
    page.doc.InsertRow(true);
    EXPECT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(table.GetRow(3).GetCellCount(), 3);
    EXPECT_EQ(table.GetRow(3).GetCell(0).GetInnerHtml(), "<P>&nbsp;</P>");
    ASSERT_TRUE(page.dom->PlaceCaret("d"));
    page.doc.InsertColumn(true); // behind d: a new cell in every row at position 2
    EXPECT_EQ(Spans(table.GetRow(0)), "1,3");
    EXPECT_EQ(Spans(table.GetRow(2)), "1,1,1,1");
    EXPECT_EQ(table.GetRow(2).GetCell(2).GetInnerHtml(), "<P>&nbsp;</P>");
}

TEST(HtmlTableTest, MergeRightJoinsContentAndSpans)
{
    Page page("<body><table><tr><td><p>A&nbsp;</p></td><td colspan=2><p>&nbsp;B</p></td></tr>"
              "<tr><td>1</td><td>2</td><td>3</td></tr></table></body>");
    Table table = TableOf(page);
    Cell first = table.GetRow(0).GetCell(0);
    ASSERT_TRUE(first.MergeRight());
    EXPECT_EQ(first.GetInnerHtml(), "<P>A&nbsp;B</P>");
    EXPECT_EQ(first.GetColSpan(), 3);
    EXPECT_EQ(table.GetRow(0).GetCellCount(), 1);
    EXPECT_EQ(Spans(table.GetRow(1)), "1,1,1"); // every column still starts a cell in row 1

    const std::string before = page.Body();
    EXPECT_FALSE(first.MergeRight()); // the last cell of its row
    EXPECT_EQ(page.Body(), before);

    // Merged alike in every row, the column that no cell starts goes.
    Page twice("<body><table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table></body>");
    Table t = TableOf(twice);
    t.GetRow(0).GetCell(0).MergeRight();
    t.GetRow(1).GetCell(0).MergeRight();
    EXPECT_EQ(Spans(t.GetRow(0)), "1");
    EXPECT_EQ(Spans(t.GetRow(1)), "1");
}

TEST(HtmlTableTest, SplitKeepsEveryRowsWidth)
{
    Page wide("<body><table><tr><td colspan=3>x</td></tr><tr><td>1</td><td>2</td><td>3</td></tr></table></body>");
    Table t = TableOf(wide);
    t.GetRow(0).GetCell(0).Split();
    EXPECT_EQ(Spans(t.GetRow(0)), "1,2");
    EXPECT_EQ(Spans(t.GetRow(1)), "1,1,1");

    Page narrow("<body><table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr><tr><td colspan=2>e</td></tr>"
                "</table></body>");
    Table n = TableOf(narrow);
    n.GetRow(0).GetCell(1).Split();
    EXPECT_EQ(Spans(n.GetRow(0)), "1,1,1");
    EXPECT_EQ(Spans(n.GetRow(1)), "1,2");
    EXPECT_EQ(Spans(n.GetRow(2)), "3");
}

TEST(HtmlTableTest, TheSpanMatrixAndItsRefusals)
{
    Page page("<body><table><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table></body>");
    int rows = 0;
    int width = 0;
    std::vector<int> matrix;
    ASSERT_TRUE(TableOf(page).BuildSpanMatrix(rows, width, matrix));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(matrix, (std::vector<int>{2, 0, 1, 1, 1, 1}));

    struct Case {
        const char* html;
        const char* message;
    } cases[] = {
        {"<body><table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table></body>",
         "Cells which span over multiple rows are NOT supported !"},
        {"<body><table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table></body>",
         "All rows must contain the same amount of columns!"},
    };
    for (const Case& c : cases) {
        Page refused(c.html);
        const std::string before = refused.Body();
        Boxes boxes;
        TableOf(refused).RemoveEmptyColumns();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.html;
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(boxes.shown[0].type & 0xF0u, unsigned(plat::MB_ICONERROR));
        EXPECT_EQ(refused.Body(), before);
    }
}

TEST(HtmlTableTest, TheCurrentCellAndItsRefusals)
{
    Page page("<body><p>text</p><table><tr><td><b>in</b></td><td>two</td></tr></table></body>");
    Boxes boxes;
    ASSERT_TRUE(page.dom->PlaceCaret("in"));
    EXPECT_EQ(page.doc.GetCurrentCell().GetInnerHtml(), "<B>in</B>");
    EXPECT_TRUE(boxes.shown.empty());

    ASSERT_TRUE(page.dom->PlaceCaret("text"));
    EXPECT_FALSE(page.doc.GetCurrentCell().IsValid());
    ASSERT_TRUE(page.dom->SelectBetween("in", "two"));
    EXPECT_FALSE(page.doc.GetCurrentCell().IsValid());
    page.dom->ClearSelection();
    EXPECT_FALSE(page.doc.GetCurrentCell().IsValid());
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, "Please set the cursor into a table cell!");
    EXPECT_EQ(boxes.shown[1].text, "A selection spanning over multiple cells is not allowed.");
    EXPECT_EQ(boxes.shown[2].text, "Please set the cursor into a table cell!");
    EXPECT_EQ(boxes.shown[1].caption, "Error");

    // The commands do nothing then.
    const std::string before = page.Body();
    ASSERT_TRUE(page.dom->PlaceCaret("text"));
    page.doc.InsertColumn(false);
    page.doc.InsertRow(false);
    EXPECT_EQ(page.Body(), before);
}

TEST(HtmlTableTest, AttributesAndTheirDefaults)
{
    Page page("<body><table rules=ROWS bordercolor=#00ff00><tr><td>x</td></tr></table><table><tr><td>y</td></tr></table></body>");
    Table set = TableOf(page, 0);
    Table plain = TableOf(page, 1);
    EXPECT_EQ(set.GetRules(), Table::kRulesRows);
    EXPECT_EQ(plain.GetRules(), Table::kRulesAll);
    EXPECT_EQ(set.GetBorderColor(), "#00FF00");
    EXPECT_EQ(plain.GetCellSpacing(), "2");
    EXPECT_EQ(plain.GetCellPadding(), "1");
    EXPECT_EQ(plain.GetBorder(), "0");
    EXPECT_EQ(plain.GetBgColor(), "");
    EXPECT_TRUE(plain.SetRules(Table::kRulesNone));
    EXPECT_EQ(plain.GetRules(), Table::kRulesNone);
    EXPECT_FALSE(plain.SetRules(7));
    EXPECT_EQ(plain.GetRules(), Table::kRulesNone);
    EXPECT_TRUE(plain.SetCellSpacing("4"));
    EXPECT_EQ(plain.GetCellSpacing(), "4");
    Cell cell = plain.GetRow(0).GetCell(0);
    cell.SetCellBgColor("#FFFF00");
    EXPECT_EQ(cell.GetAttribute("bgcolor"), "#FFFF00");
    EXPECT_EQ(cell.GetRowSpan(), 1);
    EXPECT_EQ(cell.GetRow().GetRowIndex(), 0);
    EXPECT_EQ(cell.GetTable().GetNode(), plain.GetNode());
}

} // namespace
