// The editor view over a page held in memory: the shortcuts, the space bar and the context menu
// while editing, the source view, design mode, the ready timer and its notifications, moving
// before the first ready, the stream reader, saving and the link and picture prompts.
#include "HtmlEditorTestSupport.h"

#include "controls/OstBaseDialog.h"
#include "info/AskInputText.h"
#include "platform/base/Path.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/FileDialog.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace htmleditorview_test {

using htmledittest::Boxes;
using htmledittest::EditorRig;

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(HtmlEditorView, FirstReadySendsReadyAndDefaultsOnceAndEveryLoadPostsLoaded)
{
    EditorRig rig(false);
    ASSERT_TRUE(rig.created);
    EXPECT_TRUE(rig.editor->IsEditorReady());
    EXPECT_EQ(rig.editor->GetEditMode(), CHtmlEditor::kModeDesign);
    EXPECT_EQ(rig.editor->controlId(), CHtmlEditor::kEditorIdBase + rig.editor->GetInstanceNumber());
    EXPECT_EQ(rig.editor->GetSourceView()->controlId(), CHtmlEditor::kSourceViewIdBase + rig.editor->GetInstanceNumber());
    EXPECT_EQ(plat::test::simulatedTimerInterval(rig.editor->id(), rig.editor->ReadyTimerId()), 100u);
    EXPECT_FALSE(rig.placeholder.isVisible());
    // Busy: the timer goes on polling and nothing is told.
    rig.view->SetBusy(true);
    rig.Tick();
    rig.Tick();
    EXPECT_TRUE(rig.host.codes.empty());
    EXPECT_TRUE(plat::test::hasSimulatedTimer(rig.editor->id(), rig.editor->ReadyTimerId()));
    rig.view->SetBusy(false);
    rig.Tick();
    // The defaults once: the cleaning's own, after it changed the page.
    EXPECT_EQ(rig.host.codes, (std::vector<int>{5000, 5003, 5004}));
    EXPECT_FALSE(plat::test::hasSimulatedTimer(rig.editor->id(), rig.editor->ReadyTimerId()));
    EXPECT_EQ(rig.Doc().GetBodyElement(false).GetInnerText(), "");
    rig.host.codes.clear();
    rig.Load("<html><body><p>two</p></body></html>");
    EXPECT_EQ(rig.host.codes, (std::vector<int>{5003, 5004}));
    EXPECT_FALSE(rig.editor->IsCleanAfterLoad());
}

TEST(HtmlEditorView, LoadsAreCleanedOnceReady)
{
    EditorRig rig(false);
    rig.Tick();
    Boxes boxes;
    rig.Doc().SetHtml("<html><body><p onclick=\"x()\">a</p><script>y()</script></body></html>");
    EXPECT_TRUE(rig.editor->IsCleanAfterLoad());
    rig.Tick();
    EXPECT_EQ(rig.Doc().GetBodyElement(false).GetInnerText(), "a");
    EXPECT_EQ(rig.Body().find("onclick"), std::string::npos);
    EXPECT_EQ(rig.Body().find("SCRIPT"), std::string::npos);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("SCRIPT"), std::string::npos);
}

TEST(HtmlEditorView, ShortcutsWhileEditing)
{
    EditorRig rig(false);
    rig.Tick();
    rig.Raw("<html><body><p>ab</p></body></html>");
    CHtmlEditor::CMsieWnd& hook = rig.editor->GetHook();
    ASSERT_TRUE(rig.Dom().PlaceCaret("ab", 1));
    EXPECT_FALSE(hook.OnKeyDown('T', true, true, false)); // Ctrl+Shift+T goes on to the page
    EXPECT_EQ(rig.Body(), "<P>ab</P>");
    EXPECT_TRUE(hook.OnKeyDown('N', true, false, false));
    EXPECT_EQ(rig.Body(), "<P>ab</P>");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hook.OnKeyDown(plat::VK_SPACE, false, false, false));
    EXPECT_EQ(Count(rig.Body(), "&nbsp;"), 3u) << rig.Body();
    // With any modifier the space bar still inserts one.
    EXPECT_TRUE(hook.OnKeyDown(plat::VK_SPACE, true, false, false));
    EXPECT_TRUE(hook.OnKeyDown(plat::VK_SPACE, false, true, false));
    EXPECT_TRUE(hook.OnKeyDown(plat::VK_SPACE, false, false, true));
    EXPECT_EQ(Count(rig.Body(), "&nbsp;"), 6u) << rig.Body();
    EXPECT_TRUE(hook.OnKeyDown('T', true, false, false));
    const HtmlCollection tables = rig.Dom().GetElementsByTagName("TABLE");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(CHtmlEditor::cHtmlTable(tables[0]).GetRowCount(), 2);
    EXPECT_EQ(CHtmlEditor::cHtmlTable(tables[0]).GetColumnCount(), 2);
    // Other keys, and every key in browse mode, go to the page.
    EXPECT_FALSE(hook.OnKeyDown('A', false, false, false));
    rig.editor->SetViewMode(false, false);
    EXPECT_FALSE(hook.OnKeyDown(plat::VK_SPACE, false, false, false));
    EXPECT_FALSE(hook.OnKeyDown('T', true, false, false));
    EXPECT_EQ(rig.Dom().GetElementsByTagName("TABLE").size(), 1u);
}

TEST(HtmlEditorView, CtrlShortcutsRunTheirCommands)
{
    EditorRig rig(false);
    rig.Tick();
    rig.Raw("<html><body><table><tr><td>a</td></tr></table></body></html>");
    CHtmlEditor::CMsieWnd& hook = rig.editor->GetHook();
    std::vector<int> runs;
    bool refuse = false;
    // A refused command falls to the in-memory page, which runs none of these.
    rig.Dom().commands = [&](int command, const HtmlVariant* in, HtmlVariant* out) {
        if (!in || out) return false;
        runs.push_back(command);
        return !refuse;
    };
    const std::pair<std::uint32_t, int> keys[] = {{'H', 2150}, {'Y', 29}, {'Z', 43}};
    for (const auto& [key, command] : keys) {
        runs.clear();
        EXPECT_TRUE(hook.OnKeyDown(key, true, false, false)) << char(key);
        EXPECT_EQ(runs, std::vector<int>{command}) << char(key);
    }
    // A refused command lets the key go on to the page, but for undo and redo: the page's own
    // history knows none of the model's changes.
    refuse = true;
    EXPECT_FALSE(hook.OnKeyDown('H', true, false, false));
    EXPECT_TRUE(hook.OnKeyDown('Z', true, false, false));
    EXPECT_TRUE(hook.OnKeyDown('Y', true, false, false));
    refuse = false;

    // Ctrl+O and Ctrl+R add a column and a row behind the caret's cell.
    ASSERT_TRUE(rig.Dom().PlaceCaret("a", 0));
    EXPECT_TRUE(hook.OnKeyDown('O', true, false, false));
    EXPECT_TRUE(hook.OnKeyDown('R', true, false, false));
    const HtmlCollection tables = rig.Dom().GetElementsByTagName("TABLE");
    ASSERT_EQ(tables.size(), 1u);
    const CHtmlEditor::cHtmlTable table(tables[0]);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetCellAt(0, 0, false).GetInnerText(), "a");
}

TEST(HtmlEditorView, ContextMenuOnlyOutsideDesignMode)
{
    EditorRig rig(false);
    rig.Tick();
    const plat::Point at = rig.view->clientToScreen(plat::Point{5, 5});
    rig.view->send(plat::WM_CONTEXTMENU, plat::WParam(rig.view->id()), plat::makeLParam(at.x, at.y));
    EXPECT_EQ(rig.view->MenusShown(), 0);
    rig.editor->SetViewMode(false, false);
    rig.view->send(plat::WM_CONTEXTMENU, plat::WParam(rig.view->id()), plat::makeLParam(at.x, at.y));
    EXPECT_EQ(rig.view->MenusShown(), 1);
}

TEST(HtmlEditorView, SourceViewAndDesignModeKeepThePage)
{
    EditorRig rig(false);
    rig.Tick();
    rig.Raw("<html><head></head><body><p>a<br>b<br>c</p></body></html>");
    rig.Doc().CleanUp(); // as the switch to the source does
    const std::string before = rig.Doc().GetHtml();
    rig.host.codes.clear();
    rig.editor->SetViewMode(true, true);
    EXPECT_EQ(rig.editor->GetEditMode(), CHtmlEditor::kModeSource);
    const std::string source = rig.editor->GetSourceView()->text();
    // The plain-text view keeps a line feed of the "\r\n" put before each <BR>.
    EXPECT_EQ(Count(source, "\n<BR>"), 2u) << source;
    EXPECT_EQ(Count(source, "<BR>"), 2u);
    EXPECT_TRUE(rig.editor->GetSourceView()->isVisible());
    EXPECT_FALSE(rig.editor->isVisible());
    rig.editor->SetViewMode(false, true);
    EXPECT_EQ(rig.Doc().GetHtml(), before);
    EXPECT_FALSE(rig.editor->GetSourceView()->isVisible());
    EXPECT_TRUE(rig.editor->isVisible());
    // Design off and on.
    rig.editor->SetViewMode(false, false);
    EXPECT_EQ(rig.editor->GetEditMode(), CHtmlEditor::kModeBrowse);
    EXPECT_EQ(rig.editor->GetCommandState(CHtmlEditor::kModeBrowse), kHtmlCmdLatched);
    EXPECT_EQ(rig.editor->GetCommandState(52), 0u);
    rig.editor->SetViewMode(false, true);
    EXPECT_EQ(rig.Doc().GetHtml(), before);
    rig.Pump();
    EXPECT_GE(std::count(rig.host.codes.begin(), rig.host.codes.end(), 5001), 4);
}

TEST(HtmlEditorView, BodyOnlySourceShowsTheBody)
{
    EditorRig rig(false, true);
    rig.Tick();
    rig.Raw("<html><body><p>x</p></body></html>");
    rig.editor->SetViewMode(true, true);
    const std::string source = rig.editor->GetSourceView()->text();
    EXPECT_EQ(source.rfind("<P", 0), 0u) << source;
    EXPECT_NE(source.find(">x</P>"), std::string::npos) << source;
    rig.editor->GetSourceView()->setText("<P>y</P>");
    rig.editor->SetViewMode(false, true);
    EXPECT_EQ(rig.Doc().GetBodyElement(false).GetInnerText(), "y");
}

TEST(HtmlEditorView, MoveEditorWaitsForTheFirstReady)
{
    EditorRig rig(false);
    const plat::Rect editorAt = rig.editor->rectInParent();
    const plat::Rect placeholderAt = rig.placeholder.rectInParent();
    rig.editor->MoveEditor(0, 0, 300, 200, 0);
    EXPECT_EQ(rig.editor->rectInParent(), editorAt);
    EXPECT_EQ(rig.editor->GetSourceView()->rectInParent(), editorAt);
    EXPECT_EQ(rig.placeholder.rectInParent(), placeholderAt);
    rig.Tick();
    rig.editor->MoveEditor(5, 6, 300, 200, 0);
    const plat::Rect moved{5, 6, 305, 206};
    EXPECT_EQ(rig.editor->rectInParent(), moved);
    EXPECT_EQ(rig.editor->GetSourceView()->rectInParent(), moved);
    EXPECT_EQ(rig.placeholder.rectInParent(), moved);
    EXPECT_EQ(rig.view->rectInParent(), (plat::Rect{0, 0, 300, 200}));
}

TEST(HtmlEditorView, StreamReader)
{
    CHtmlEditor::cStreamReader reader;
    reader.SetData("abcdef");
    char buffer[8] = {};
    std::uint32_t read = 99;
    EXPECT_EQ(reader.Read(nullptr, 3, &read), CHtmlEditor::cStreamReader::kPointer);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(reader.Read(buffer, 4, &read), CHtmlEditor::cStreamReader::kOk);
    EXPECT_EQ(std::string(buffer, read), "abcd");
    EXPECT_EQ(reader.Read(buffer, 0, &read), CHtmlEditor::cStreamReader::kFalse);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(reader.Read(buffer, 8, &read), CHtmlEditor::cStreamReader::kOk);
    EXPECT_EQ(std::string(buffer, read), "abcdef");
    EXPECT_EQ(reader.Read(buffer, 8, &read), CHtmlEditor::cStreamReader::kFalse);
}

TEST(HtmlEditorView, SaveWritesThePageOrSaysItFailed)
{
    EditorRig rig(false);
    rig.Load("<html><body><p>saved</p></body></html>");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("orvex-htmledit-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<plat::ModalRequest> shown;
    std::string proposed;
    auto answerWith = [&](const std::string& path) {
        plat::setModalHook([&, path](const plat::ModalRequest& r) {
            shown.push_back(r);
            if (auto* files = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running())) {
                proposed = files->fileName();
                files->setAnswer(path);
            }
            return 1;
        });
    };
    answerWith((dir / "page.htm").string());
    rig.editor->SaveAsFile();
    EXPECT_NE(proposed.find("/DhtmlEdit.htm"), std::string::npos);
    EXPECT_EQ(proposed.find("//"), std::string::npos);
    std::string written;
    ASSERT_TRUE(plat::readFile((dir / "page.htm").string(), written));
    EXPECT_NE(written.find(">saved</P>"), std::string::npos);
    shown.clear();
    answerWith((dir / "missing" / "page.htm").string());
    rig.editor->SaveAsFile();
    plat::setModalHook(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Error saving the file");
    EXPECT_EQ(shown[1].caption, "Error");
    std::filesystem::remove_all(dir);
}

TEST(HtmlEditorView, LinkAndPictureAddressesAreChecked)
{
    EditorRig rig(false);
    rig.Tick();
    rig.Raw("<html><body><p>go here</p></body></html>");
    auto answer = [](const std::string& text) {
        htmledittest::AnswerDialog([text](COstBaseDialog& d) { d.setDlgItemText(kAskInputTextEdit, text); });
    };
    Boxes refusals; // whatever the prompt refuses never waits
    ASSERT_TRUE(rig.Dom().SelectText("here"));
    answer("javascript:alert(1)");
    EXPECT_FALSE(rig.editor->RunCommand(2124, HtmlVariant::Int(0), true));
    EXPECT_EQ(rig.Body(), "<P>go here</P>");
    // A query string with "=", "[" and "]" passes the prompt.
    answer("HTTPS://example.com/a?x=1&y[0]=b\"c");
    EXPECT_TRUE(rig.editor->RunCommand(2124, HtmlVariant::Int(0), true));
    const HtmlCollection links = rig.Dom().GetElementsByTagName("A");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->InnerText(), "here");
    EXPECT_EQ(links[0]->GetAttribute("href").text, "HTTPS://example.com/a?x=1&y[0]=b\"c");
    ASSERT_TRUE(rig.Dom().PlaceCaret("go", 0));
    answer("file:///etc/passwd");
    EXPECT_FALSE(rig.editor->RunCommand(2168, HtmlVariant::Int(0), true));
    answer("http://example.com/p.png");
    EXPECT_TRUE(rig.editor->RunCommand(2168, HtmlVariant::Int(0), true));
    const HtmlCollection pictures = rig.Dom().GetElementsByTagName("IMG");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetAttribute("src").text, "http://example.com/p.png");
}

} // namespace htmleditorview_test
