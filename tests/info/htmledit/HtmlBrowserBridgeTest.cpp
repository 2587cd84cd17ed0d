// The browser view's mirror: the selection carried inside the page's text both ways, and the
// real bridge offscreen (skipped where the web engine cannot start).
#include "HtmlEditorTestSupport.h"

#include "info/htmledit/HtmlBrowserView.h"
#include "platform/web/Browser.h"

#include <gtest/gtest.h>

namespace htmlbridge_test {

using htmledittest::Boxes;

constexpr const char* kS = "\xEE\x80\x80";
constexpr const char* kE = "\xEE\x80\x81";

TEST(HtmlBrowserBridge, SelectionTravelsAsMarksInTheText)
{
    HtmlMemoryDom page;
    page.Load("<html><body><p>ab<b>cd</b>ef</p></body></html>");
    ASSERT_TRUE(page.SelectBetween("b", "c"));
    const std::string marked = page.MarkedHtml(kS, kE);
    EXPECT_EQ(marked, std::string("<HTML><BODY><P>a") + kS + "b<B>c" + kE + "d</B>ef</P></BODY></HTML>");
    // The page itself is as it was.
    EXPECT_EQ(page.DocumentNode()->ChildNodes().front()->OuterHtml(), "<HTML><BODY><P>ab<B>cd</B>ef</P></BODY></HTML>");
    EXPECT_EQ(page.CreateSelectionRange()->Text(), "bc");

    HtmlMemoryDom other;
    other.Load(marked);
    ASSERT_TRUE(other.TakeSelectionMarks(kS, kE));
    EXPECT_EQ(other.CreateSelectionRange()->Text(), "bc");
    EXPECT_EQ(other.DocumentNode()->ChildNodes().front()->OuterHtml(), "<HTML><BODY><P>ab<B>cd</B>ef</P></BODY></HTML>");
    // A caret travels as the start mark alone, also at an element's edge.
    ASSERT_TRUE(page.PlaceCaret("ef", 1));
    other.Load(page.MarkedHtml(kS, kE));
    ASSERT_TRUE(other.TakeSelectionMarks(kS, kE));
    EXPECT_EQ(other.CreateSelectionRange()->Text(), "");
    EXPECT_TRUE(other.CreateSelectionRange()->PasteHtml("X"));
    EXPECT_EQ(other.DocumentNode()->ChildNodes().front()->OuterHtml(), "<HTML><BODY><P>ab<B>cd</B>eXf</P></BODY></HTML>");
    const HtmlNodeRef bold = page.GetElementsByTagName("B").front();
    ASSERT_TRUE(page.PlaceCaretIn(bold));
    EXPECT_EQ(page.MarkedHtml(kS, kE), std::string("<HTML><BODY><P>ab<B>") + kS + "cd</B>ef</P></BODY></HTML>");
    EXPECT_EQ(bold->ChildNodes().size(), 1u);
    // No marks: no selection.
    other.Load("<html><body><p>x</p></body></html>");
    EXPECT_FALSE(other.TakeSelectionMarks(kS, kE));
    EXPECT_EQ(other.CreateSelectionRange(), nullptr);
}

TEST(HtmlBrowserBridge, CommandNames)
{
    EXPECT_STREQ(HtmlBrowserCommandName(52), "bold");
    EXPECT_STREQ(HtmlBrowserCommandName(2185), "insertUnorderedList");
    EXPECT_EQ(HtmlBrowserCommandName(5005), nullptr);
}

TEST(HtmlBrowserBridge, BoldOnTheLivePageKeepsTheChineseText)
{
    newstest::EnsureApp();
    if (!newstest::EngineWorks()) GTEST_SKIP() << "the web engine does not start here";
    plat::test::useSimulatedTimers(false);
    htmledittest::EditorHost host;
    plat::CreateParams params;
    params.style = plat::WS_VISIBLE;
    params.rect = {0, 0, 640, 480};
    host.create(params);
    plat::Window placeholder;
    placeholder.createChild(host, plat::Rect{0, 30, 600, 430}, 10415);
    CHtmlEditor::SetViewFactoryForTests(nullptr);
    CHtmlEditor editor;
    ASSERT_TRUE(editor.CreateEditor(&placeholder, &host, &host, false, true, true));
    auto* browser = dynamic_cast<plat::Browser*>(editor.GetView()->GetWindow());
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(newstest::WaitFor([&] { return editor.IsReadySeen(); }, 20000));

    Boxes boxes;
    editor.GetDocument().SetHtml(
        "<html><body><p>中文内容 word 结束</p><script>document.title='ran'</script></body></html>");
    ASSERT_TRUE(newstest::WaitFor([&] { return !editor.IsCleanAfterLoad() && !editor.GetView()->IsBusy(); }, 20000));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("SCRIPT"), std::string::npos);
    std::string answer;
    ASSERT_TRUE(browser->runScriptAndWait(
        "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT,null),t;"
        "while((t=w.nextNode())){var i=t.data.indexOf('word');if(i>=0){var r=document.createRange();"
        "r.setStart(t,i);r.setEnd(t,i+4);var s=document.getSelection();s.removeAllRanges();s.addRange(r);"
        "return document.designMode+' '+s.toString();}}return 'none';})()",
        &answer, 5000, plat::Browser::ScriptWorld::Program));
    EXPECT_EQ(answer, "on word");
    EXPECT_TRUE(editor.RunCommand(52, HtmlVariant::Int(0), true));
    const std::string html = editor.GetDocument().GetHtml();
    EXPECT_NE(html.find("<B>word</B>"), std::string::npos) << html;
    EXPECT_NE(html.find("中文内容"), std::string::npos) << html;
    EXPECT_NE(html.find("结束"), std::string::npos) << html;
    EXPECT_EQ(html.find("SCRIPT"), std::string::npos) << html;
    EXPECT_EQ(editor.GetCommandState(52) & kHtmlCmdLatched, kHtmlCmdLatched);
}

} // namespace htmlbridge_test
