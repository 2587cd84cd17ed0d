// The editor tool bar: its places and lists, the states it follows on 5001, the page defaults
// on 5003, the address on 5004, the size list's delay, colours and the refusals it shows.
#include "HtmlEditorTestSupport.h"

#include "controls/FOPopupColorPaletteWnd.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

namespace htmltoolbar_test {

using htmledittest::Boxes;
using htmledittest::EditorRig;

TEST(HyperToolBar, PlacesListsAndOfferedFaces)
{
    EditorRig rig;
    ASSERT_EQ(rig.bar->GetItems().size(), 37u);
    EXPECT_EQ(rig.bar->GetItems()[16].command, 33384u);
    EXPECT_EQ(rig.bar->GetItems()[0].image, 150);
    EXPECT_EQ(rig.bar->buttonCount(), 37);
    plat::ComboBox* sizes = rig.bar->GetSizeList();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->getCount(), 1 + 14 + 9 + 2);
    EXPECT_EQ(sizes->getLBText(0), " ");
    EXPECT_EQ(sizes->getLBText(sizes->getCount() - 1), "45");
    EXPECT_EQ(sizes->getLBText(sizes->getCurSel()), "16");
    // Only the eight faces, of those the system has.
    const std::vector<std::string> faces = CHyperToolBar::OfferedFaces();
    EXPECT_EQ(rig.bar->GetFontList()->getCount(), int(faces.size()));
    for (const std::string& face : faces) EXPECT_GE(rig.bar->GetFontList()->findStringExact(-1, face), 0) << face;
    for (const std::string& family : plat::Font::installedFamilies())
        if (std::find(faces.begin(), faces.end(), family) == faces.end()) {
            EXPECT_LT(rig.bar->GetFontList()->findStringExact(-1, family), 0) << family;
        }
    EXPECT_FALSE(rig.bar->CreateToolBar(469, rig.editor.get(), &rig.placeholder));
}

TEST(HyperToolBar, StatesFollowTheEditor)
{
    EditorRig rig;
    rig.Tick();
    rig.Dom().states = [](int command) -> std::uint32_t { return command == 52 ? 7 : 3; };
    rig.bar->OnEditorNotify(5001);
    EXPECT_TRUE(rig.bar->isButtonChecked(33375));
    EXPECT_FALSE(rig.bar->isButtonChecked(33376));
    EXPECT_TRUE(rig.bar->isButtonChecked(33393));
    EXPECT_TRUE(rig.bar->isButtonEnabled(33375));
    EXPECT_TRUE(rig.bar->GetFontList()->isEnabled());
    const std::uint32_t never[] = {33374, 33386, 33394, 33395};
    for (std::uint32_t c : never) EXPECT_FALSE(rig.bar->isButtonEnabled(c)) << c;
    // Browse mode: the 5001 that the mode change posts.
    rig.editor->SetViewMode(false, false);
    rig.Pump();
    EXPECT_FALSE(rig.bar->isButtonChecked(33375));
    EXPECT_FALSE(rig.bar->isButtonChecked(33393));
    EXPECT_FALSE(rig.bar->GetFontList()->isEnabled());
    EXPECT_FALSE(rig.bar->GetSizeList()->isEnabled());
    for (std::uint32_t c = 33374; c <= 33392; ++c) EXPECT_FALSE(rig.bar->isButtonEnabled(c)) << c;
    for (std::uint32_t c = 33396; c <= 33402; ++c) EXPECT_FALSE(rig.bar->isButtonEnabled(c)) << c;
    EXPECT_TRUE(rig.bar->isButtonEnabled(33393));
    for (std::uint32_t c : never) EXPECT_FALSE(rig.bar->isButtonEnabled(c)) << c;
    // The source view: the design button goes too.
    rig.editor->SetViewMode(true, false);
    rig.Pump();
    EXPECT_FALSE(rig.bar->isButtonEnabled(33393));
    for (std::uint32_t c : never) EXPECT_FALSE(rig.bar->isButtonEnabled(c)) << c;
}

TEST(HyperToolBar, ListsShowTheSelectionsFontAndSize)
{
    EditorRig rig;
    rig.Load("<html><body><p><font style=\"font-size: 24px\">big</font></p></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("big", 1));
    rig.Dom().commands = [](int command, const HtmlVariant*, HtmlVariant* out) {
        if (command != 18 || !out) return false;
        *out = HtmlVariant::String("宋体");
        return true;
    };
    rig.bar->OnEditorNotify(5001);
    EXPECT_EQ(rig.bar->GetSizeList()->text(), "24");
    // The font list selects the face the page reports, when the system offers it.
    const std::vector<std::string> faces = CHyperToolBar::OfferedFaces();
    const auto other = std::find_if(faces.begin(), faces.end(), [](const std::string& f) { return f != "宋体"; });
    if (other == faces.end()) return;
    const std::string face = *other;
    rig.Dom().commands = [face](int command, const HtmlVariant*, HtmlVariant* out) {
        if (command != 18 || !out) return false;
        *out = HtmlVariant::String(face);
        return true;
    };
    rig.bar->OnEditorNotify(5001);
    plat::ComboBox* fonts = rig.bar->GetFontList();
    EXPECT_EQ(fonts->getLBText(fonts->getCurSel()), face);
}

TEST(HyperToolBar, ButtonsRunTheirCommands)
{
    EditorRig rig;
    rig.Load("<html><body><p>text</p></body></html>");
    ASSERT_TRUE(rig.Dom().SelectText("text"));
    std::vector<std::pair<int, HtmlVariant>> runs;
    rig.Dom().commands = [&runs](int command, const HtmlVariant* in, HtmlVariant* out) {
        if (!in || out) return false;
        runs.emplace_back(command, *in);
        return true;
    };
    const std::pair<std::uint32_t, int> buttons[] = {
        {33375, 52},  {33376, 56},  {33377, 63},  {33378, 91},   {33382, 2230}, {33387, 60},
        {33388, 57},  {33389, 59},  {33390, 2184}, {33391, 2185}, {33396, 43},   {33397, 29},
    };
    for (const auto& [button, command] : buttons) {
        runs.clear();
        EXPECT_TRUE(rig.bar->OnToolCommand(button));
        ASSERT_EQ(runs.size(), 1u) << button;
        EXPECT_EQ(runs[0].first, command) << button;
        EXPECT_EQ(runs[0].second.type, HtmlVariant::Type::Int) << button;
        EXPECT_EQ(runs[0].second.intValue, 0) << button;
    }
    // Codes without a button of their own, and the two colour commands with their texts.
    const std::pair<int, int> codes[] = {{24, 2150}, {4096, 2150}, {21, 59}, {20, 57}, {19, 60}};
    for (const auto& [code, command] : codes) {
        runs.clear();
        rig.bar->ExecuteCode(code);
        ASSERT_EQ(runs.size(), 1u) << code;
        EXPECT_EQ(runs[0].first, command) << code;
    }
    const std::tuple<int, int, const char*> colours[] = {{9, 55, "red"}, {10, 51, "#AAFFBB"}};
    for (const auto& [code, command, text] : colours) {
        runs.clear();
        rig.bar->ExecuteCode(code);
        ASSERT_EQ(runs.size(), 1u) << code;
        EXPECT_EQ(runs[0].first, command) << code;
        EXPECT_EQ(runs[0].second.type, HtmlVariant::Type::String) << code;
        EXPECT_EQ(runs[0].second.text, text) << code;
    }
    // Codes that do nothing run nothing.
    runs.clear();
    for (int code : {13, 17, 18, 25, 28, 29, 4110, 4111}) rig.bar->ExecuteCode(code);
    EXPECT_TRUE(runs.empty());
}

TEST(HyperToolBar, TableCodesWorkOnTheCurrentCell)
{
    // A 2 x 2 table with the caret in the cell "a" (row 0, column 0).
    struct Case {
        int code;
        int rows;
        int columns;
        int rowOfA; // -1: the cell is gone
        int columnOfA;
    } cases[] = {{4100, 3, 2, 1, 0}, {4101, 3, 2, 0, 0}, {4102, 2, 3, 0, 1}, {4103, 2, 3, 0, 0},
                 {4104, 1, 2, -1, -1}, {4105, 2, 1, -1, -1}, {4106, 2, 3, 0, 0}};
    for (const Case& c : cases) {
        EditorRig rig;
        rig.Load("<html><body><table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table></body></html>");
        ASSERT_TRUE(rig.Dom().PlaceCaret("a", 0)) << c.code;
        rig.bar->ExecuteCode(c.code);
        const HtmlCollection tables = rig.Dom().GetElementsByTagName("TABLE");
        ASSERT_EQ(tables.size(), 1u) << c.code;
        const CHtmlEditor::cHtmlTable table(tables[0]);
        EXPECT_EQ(table.GetRowCount(), c.rows) << c.code;
        EXPECT_EQ(table.GetColumnCount(), c.columns) << c.code;
        int rowOfA = -1;
        int columnOfA = -1;
        for (int r = 0; r < table.GetRowCount(); ++r)
            for (int i = 0; i < table.GetRow(r).GetCellCount(); ++i)
                if (table.GetRow(r).GetCell(i).GetInnerText() == "a") {
                    rowOfA = r;
                    columnOfA = table.GetRow(r).GetCell(i).GetColumnPos();
                }
        EXPECT_EQ(rowOfA, c.rowOfA) << c.code;
        EXPECT_EQ(columnOfA, c.columnOfA) << c.code;
    }
}

TEST(HyperToolBar, BackAndForwardGoToTheView)
{
    EditorRig rig;
    rig.Tick();
    rig.editor->SetViewMode(false, false);
    rig.bar->ExecuteCode(4113);
    EXPECT_EQ(rig.view->BackCount(), 1);
    EXPECT_EQ(rig.view->ForwardCount(), 0);
    rig.bar->ExecuteCode(4114);
    EXPECT_EQ(rig.view->BackCount(), 1);
    EXPECT_EQ(rig.view->ForwardCount(), 1);
}

TEST(HyperToolBar, MenusOfferTheirEntriesInOrder)
{
    EditorRig rig;
    rig.Tick();
    std::vector<CHyperToolBar::MenuEntries> menus;
    CHyperToolBar::SetMenuChoiceForTests([&menus](const CHyperToolBar::MenuEntries& entries) {
        menus.push_back(entries);
        return 0u;
    });
    using E = CHyperToolBar::MenuEntries;
    const E table = {{4098, "插入表格\tCtrl + T"}, {4099, "表格属性"}, {0, ""}, {4100, "向上添加行"},
                     {4101, "向下添加行"}, {4102, "向左添加列"}, {4103, "向右添加列"}, {0, ""},
                     {4104, "删除当前行"}, {4105, "删除当前列"}, {0, ""}, {4106, "拆分单元格"},
                     {4107, "合并单元格"}, {0, ""}, {4108, "表格背景色"}};
    const E page = {{32, "打开"}, {4110, "加载"}, {33, "保存"}, {4109, "清空"}, {0, ""}, {34, "剪切"},
                    {35, "复制"}, {36, "粘贴"}, {0, ""}, {31, "恢复"}, {30, "撤销"}, {0, ""},
                    {4111, "颜色设置"}};
    rig.bar->OnToolCommand(33374);
    rig.bar->OnToolCommand(33384);
    rig.bar->OnToolCommand(33392);
    rig.bar->OnToolCommand(33395);
    rig.editor->SetViewMode(false, false);
    rig.bar->OnToolCommand(33395);
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0], (E{{4115, "段落"}}));
    EXPECT_EQ(menus[1], table);
    EXPECT_EQ(menus[2], (E{{4096, "插入分割线"}, {4097, "分割线属性"}}));
    EXPECT_EQ(menus[3], page);
    EXPECT_EQ(menus[4], (E{{4113, "向后"}, {4114, "向前"}}));
}

TEST(HyperToolBar, PageDefaultsAndAddress)
{
    EditorRig rig;
    rig.Tick();
    CHtmlEditor::cHtmlStyleSheet sheet = rig.Doc().GetStyleSheet();
    for (const char* selector : {"BODY", "TABLE"}) {
        EXPECT_EQ(sheet.FindRuleStyle(selector).Get(5), "16") << selector;
        EXPECT_EQ(sheet.FindRuleStyle(selector).Get(6), "宋体") << selector;
    }
    const CHtmlEditor::cHtmlElement body = rig.Doc().GetBodyElement(false);
    EXPECT_EQ(body.GetAttribute("topMargin"), "2");
    EXPECT_EQ(body.GetAttribute("leftMargin"), "3");
    EXPECT_EQ(rig.placeholder.text(), "about:blank");
}

TEST(HyperToolBar, SizeFollowsTheLastKeyOnce)
{
    EditorRig rig;
    rig.Load("<html><body><p>sized text</p></body></html>");
    ASSERT_TRUE(rig.Dom().SelectText("sized"));
    int runs = 0;
    rig.Dom().commands = [&runs](int command, const HtmlVariant* in, HtmlVariant*) {
        if (command == kHtmlCmdFontSize && in) ++runs;
        return false; // the in-memory page does it
    };
    plat::ComboBox* sizes = rig.bar->GetSizeList();
    sizes->setText("2");
    rig.bar->OnSizeListChange();
    rig.Tick(100);
    sizes->setText("24");
    rig.bar->OnSizeListChange();
    rig.Tick(199);
    EXPECT_EQ(runs, 0);
    rig.Tick(1);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(rig.Body().find("24px"), std::string::npos) << rig.Body();
    rig.Tick(1000);
    EXPECT_EQ(runs, 1);
    for (const char* text : {" ", "2", "100", "x"}) {
        sizes->setText(text);
        rig.bar->OnSizeListChange();
        rig.Tick(200);
    }
    EXPECT_EQ(runs, 1);
}

TEST(HyperToolBar, ColourTexts)
{
    EXPECT_EQ(CHyperToolBar::ColourToText(plat::rgb(5, 10, 255)), "#050AFF");
    EXPECT_EQ(CHyperToolBar::ColourToText(plat::rgb(0, 0, 0)), "#000000");
    EditorRig rig;
    rig.Load("<html><body><p>text</p></body></html>");
    rig.bar->OnToolCommand(33381);
    EXPECT_EQ(rig.bar->GetPendingColourCode(), 11);
    ASSERT_NE(rig.bar->GetPalette(), nullptr);
    rig.bar->send(CHyperToolBar::kPaletteChosen, plat::WParam(plat::rgb(5, 10, 255)));
    EXPECT_EQ(rig.bar->GetColourText(2), "#050AFF");
    EXPECT_EQ(rig.Doc().GetBodyElement(false).GetAttribute("bgcolor"), "#050AFF");
}

TEST(HyperToolBar, CellColourOutsideATableAppliesNothing)
{
    EditorRig rig;
    rig.Load("<html><body><p>text</p></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("text", 1));
    CHyperToolBar::SetMenuChoiceForTests([](const CHyperToolBar::MenuEntries& entries) {
        return entries.back().second == "表格背景色" ? entries.back().first : 0u;
    });
    rig.bar->OnToolCommand(33384);
    EXPECT_EQ(rig.bar->GetPendingColourCode(), 4108);
    const std::string before = rig.Doc().GetHtml();
    Boxes boxes;
    rig.bar->send(CHyperToolBar::kPaletteChosen, plat::WParam(plat::rgb(1, 2, 3)));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please set the cursor into a table cell!");
    EXPECT_EQ(rig.Doc().GetHtml(), before);
}

TEST(HyperToolBar, RefusalsAreShown)
{
    EditorRig rig;
    rig.Load("<html><body><table><tr><td>a</td><td>b</td></tr></table><p>x</p></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("b", 0));
    Boxes boxes;
    rig.bar->ExecuteCode(4107);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "You can only combine cells which have a right neighbour.");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    boxes.shown.clear();
    rig.Dom().SetRefuseCommands(true);
    rig.bar->OnToolCommand(33375);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CHyperToolBar::kCommandFailed);
    boxes.shown.clear();
    rig.bar->ApplyFontName();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CHyperToolBar::kFontFailed);
    // Merging with a right neighbour works.
    rig.Dom().SetRefuseCommands(false);
    ASSERT_TRUE(rig.Dom().PlaceCaret("a", 0));
    boxes.shown.clear();
    rig.bar->ExecuteCode(4107);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(rig.Dom().GetElementsByTagName("TD").size(), 1u);
}

TEST(HyperToolBar, PageMenuByMode)
{
    EditorRig rig;
    rig.Tick();
    std::vector<std::string> seen;
    CHyperToolBar::SetMenuChoiceForTests([&seen](const CHyperToolBar::MenuEntries& entries) {
        seen.push_back(entries.empty() ? "" : entries.front().second);
        return entries.size() > 3 ? 4109u : 0u;
    });
    rig.Load("<html><body><p>full</p></body></html>");
    rig.bar->OnToolCommand(33395);
    EXPECT_EQ(rig.Body(), "<P></P>"); // 清空
    rig.editor->SetViewMode(false, false);
    rig.bar->OnToolCommand(33395);
    rig.editor->SetViewMode(true, false);
    rig.bar->OnToolCommand(33395);
    EXPECT_EQ(seen, (std::vector<std::string>{"打开", "向后", ""}));
}

} // namespace htmltoolbar_test
