// The editor tool bar: its places and lists, the states it follows on 5001, the page defaults
// on 5003, the address on 5004, the size list's delay, colours and the refusals it shows.
#include "HtmlEditorTestSupport.h"

#include "controls/FOPopupColorPaletteWnd.h"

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
        if (std::find(faces.begin(), faces.end(), family) == faces.end())
            EXPECT_LT(rig.bar->GetFontList()->findStringExact(-1, family), 0) << family;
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
