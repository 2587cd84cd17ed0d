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

// The page's own undo stack empties whenever the mirror goes in; undo and redo walk every change,
// the page's and the model's, and a new change drops what redo had.
TEST(HtmlBrowserBridge, UndoAndRedoWalkThePagesAndTheModelsChanges)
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
    auto& doc = editor.GetDocument();
    auto idle = [&] { return newstest::WaitFor([&] { return !editor.IsCleanAfterLoad() && !editor.GetView()->IsBusy(); }, 20000); };
    auto pageBody = [&] {
        std::string body;
        browser->runScriptAndWait("document.body.innerHTML.toLowerCase()", &body, 5000, plat::Browser::ScriptWorld::Program);
        return body;
    };
    auto pageScript = [&](const std::string& script) {
        std::string answer;
        return browser->runScriptAndWait(script, &answer, 5000, plat::Browser::ScriptWorld::Program) ? answer : "failed";
    };
    constexpr int kBold = 52;

    doc.SetHtml("<html><body><p>one two</p></body></html>");
    ASSERT_TRUE(idle());
    const std::string loaded = doc.GetHtml();
    EXPECT_EQ(editor.GetCommandState(kHtmlCmdUndo) & kHtmlCmdEnabled, 0u) << "the load and its cleaning are no step";

    // The page's command.
    ASSERT_EQ(pageScript("(function(){var t=document.body.querySelector('p').firstChild,r=document.createRange();"
                         "r.setStart(t,4);r.setEnd(t,7);var s=document.getSelection();s.removeAllRanges();"
                         "s.addRange(r);return s.toString();})()"),
              "two");
    ASSERT_TRUE(editor.RunCommand(kBold, HtmlVariant::Int(0), true));
    const std::string bold = doc.GetHtml();
    ASSERT_NE(bold.find("<B>two</B>"), std::string::npos) << bold;
    // The model's change, pushed into the page.
    HtmlCollection paragraphs;
    ASSERT_EQ(doc.GetElementsByTagName("P", paragraphs), 1);
    ASSERT_TRUE(CHtmlEditor::cHtmlElement(paragraphs.front()).InsertAdjacentHtml("<I>model</I>", false, true));
    ASSERT_TRUE(idle());
    ASSERT_NE(pageBody().find("<i>model</i>"), std::string::npos) << pageBody();
    const std::string model = doc.GetHtml();
    // The user's typing, pulled from the page.
    ASSERT_EQ(pageScript("(function(){var p=document.body.querySelector('p'),r=document.createRange();"
                         "r.selectNodeContents(p);r.collapse(false);var s=document.getSelection();"
                         "s.removeAllRanges();s.addRange(r);return document.execCommand('insertText',false,'typed')?1:0;})()"),
              "1");
    ASSERT_TRUE(newstest::WaitFor([&] { return doc.GetHtml().find("typed") != std::string::npos; }, 20000));
    const std::string typed = doc.GetHtml();

    struct Step {
        int command;
        bool done;
        std::string expected;
        const char* pageHas;
        const char* pageLacks;
    };
    const Step steps[] = {
        {kHtmlCmdUndo, true, model, "<i>model</i>", "typed"},
        {kHtmlCmdUndo, true, bold, "<b>two</b>", "model"},
        {kHtmlCmdUndo, true, loaded, "one two", "<b>"},
        {kHtmlCmdUndo, false, loaded, "one two", "<b>"},
        {kHtmlCmdRedo, true, bold, "<b>two</b>", "model"},
        {kHtmlCmdRedo, true, model, "<i>model</i>", "typed"},
        {kHtmlCmdRedo, true, typed, "typed", "xyz"},
        {kHtmlCmdRedo, false, typed, "typed", "xyz"},
        {kHtmlCmdUndo, true, model, "<i>model</i>", "typed"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.command == kHtmlCmdUndo ? "undo to " : "redo to ") + step.expected);
        EXPECT_EQ(editor.RunCommand(step.command, HtmlVariant::Int(0), true), step.done);
        EXPECT_EQ(doc.GetHtml(), step.expected);
        ASSERT_TRUE(idle());
        const std::string body = pageBody();
        EXPECT_NE(body.find(step.pageHas), std::string::npos) << body;
        EXPECT_EQ(body.find(step.pageLacks), std::string::npos) << body;
    }
    EXPECT_EQ(editor.GetCommandState(kHtmlCmdRedo) & kHtmlCmdEnabled, kHtmlCmdEnabled);
    // A new change after an undo: nothing left to redo, and its undo comes back to where it began.
    ASSERT_EQ(doc.GetElementsByTagName("P", paragraphs), 1);
    ASSERT_TRUE(CHtmlEditor::cHtmlElement(paragraphs.front()).InsertAdjacentHtml("<U>again</U>", false, true));
    ASSERT_TRUE(idle());
    EXPECT_EQ(editor.GetCommandState(kHtmlCmdRedo) & kHtmlCmdEnabled, 0u);
    EXPECT_FALSE(editor.RunCommand(kHtmlCmdRedo, HtmlVariant::Int(0), true));
    EXPECT_TRUE(editor.RunCommand(kHtmlCmdUndo, HtmlVariant::Int(0), true));
    EXPECT_EQ(doc.GetHtml(), model);
}

} // namespace htmlbridge_test
