#include "info/htmledit/HtmlBrowserView.h"

#include "common/InfoPaths.h"
#include "platform/base/Text.h"
#include "platform/web/Browser.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace htmlbrowser_detail {

// The selection's ends travel inside the page's text as two private-use characters.
constexpr const char* kStartMark = "\xEE\x80\x80"; // U+E000
constexpr const char* kEndMark = "\xEE\x80\x81";   // U+E001
constexpr int kScriptTimeoutMs = 5000;
constexpr std::uint32_t kUpdateTimer = 1;
constexpr std::uint32_t kUpdateDelayMs = 100;
constexpr plat::MsgId kFlushMessage = plat::WM_USER + 0x184;
constexpr std::size_t kMaxUndoSteps = 100;

// The page without the selection's marks: a step that only moved the selection is no step.
std::string WithoutMarks(const std::string& html)
{
    return ReplaceAllText(ReplaceAllText(html, kStartMark, ""), kEndMark, "");
}

// Marks the selection's ends, reads the document, takes the marks out again.
constexpr const char* kPullScript = R"JS((function(){
var S='\uE000',E='\uE001',sel=document.getSelection(),undo=[];
function mark(c,o,m){if(c.nodeType==3){c.insertData(o,m);undo.push(function(){c.deleteData(o,m.length);});}
else{var t=document.createTextNode(m);c.insertBefore(t,c.childNodes[o]||null);undo.push(function(){t.remove();});}}
var r=sel&&sel.rangeCount?sel.getRangeAt(0):null;
if(r&&document.documentElement&&document.documentElement.contains(r.startContainer)){
var sc=r.startContainer,so=r.startOffset,ec=r.endContainer,eo=r.endOffset;
if(!r.collapsed)mark(ec,eo,E);mark(sc,so,S);}
var h=document.documentElement?document.documentElement.outerHTML:'';
for(var i=undo.length-1;i>=0;--i)undo[i]();
if(r){var n=sel.rangeCount?sel.getRangeAt(0):null;
if(!n||n.startContainer!==sc||n.startOffset!==so||n.endContainer!==ec||n.endOffset!==eo){
try{var k=document.createRange();k.setStart(sc,so);k.setEnd(ec,eo);sel.removeAllRanges();sel.addRange(k);}catch(e){}}}
return h;})())JS";

// Puts a marked document in and the selection between its marks.
constexpr const char* kPushScript = R"JS((function(html,design){
var d=document.documentElement;d.innerHTML=html;
document.designMode=design?'on':'off';
var S='\uE000',E='\uE001',s=null,e=null;
var w=document.createTreeWalker(d,NodeFilter.SHOW_TEXT,null),t,list=[];
while((t=w.nextNode()))list.push(t);
list.forEach(function(n){var i=n.data.indexOf(S);if(i>=0){n.deleteData(i,1);s=[n,i];}
i=n.data.indexOf(E);if(i>=0){n.deleteData(i,1);e=[n,i];}});
if(s){var r=document.createRange();r.setStart(s[0],s[1]);if(e)r.setEnd(e[0],e[1]);else r.collapse(true);
var sel=document.getSelection();sel.removeAllRanges();sel.addRange(r);}
return d.outerHTML;}))JS";

// The HTML element's content of a page the mirror writes.
std::string InnerOfHtmlElement(const std::string& html)
{
    std::size_t open = html.find("<HTML");
    if (open == std::string::npos) open = html.find("<html");
    if (open == std::string::npos) return html;
    const std::size_t from = html.find('>', open);
    std::size_t to = html.rfind("</HTML>");
    if (to == std::string::npos) to = html.rfind("</html>");
    if (from == std::string::npos || to == std::string::npos || to <= from) return html.substr(open);
    return html.substr(from + 1, to - from - 1);
}

class BrowserEditView;

// The mirror: the in-memory page whose changes go back to the browser.
class MirrorDom : public HtmlMemoryDom {
public:
    explicit MirrorDom(BrowserEditView* view) : m_pView(view) {}
    HtmlNodeRef DocumentNode() override;
    HtmlCollection GetElementsByTagName(const std::string& tag) override;
    HtmlNodeRef CreateElement(const std::string& tag) override;
    std::vector<HtmlSheetRef> StyleSheets() override;
    bool SetDesignMode(const std::string& mode) override;
    bool Load(const std::string& bytes) override;
    HtmlRangeRef CreateSelectionRange() override;
    bool ExecCommand(int command, bool prompt, const HtmlVariant* in, HtmlVariant* out) override;
    std::uint32_t QueryCommandStatus(int command) override;

    // The mirror as the page gets it, and a pulled page into the mirror.
    std::string Marked() { return MarkedHtml(kStartMark, kEndMark); }
    void TakePulled(const std::string& html)
    {
        HtmlMemoryDom::Load(html);
        TakeSelectionMarks(kStartMark, kEndMark);
    }

private:
    BrowserEditView* m_pView;
};

class BrowserEditView : public plat::Browser, public HtmlEditView {
public:
    BrowserEditView() : m_pDom(std::make_shared<MirrorDom>(this))
    {
        setPageScriptsEnabled(false);
        setEditEventsEnabled(true);
        // Put in by the model, the space would reach the page after keys typed behind it.
        setKeyInsertsHtml(" ", "&nbsp;");
        setContextMenuOffered(true);
        setSilent(true);
    }

    bool CreateView(plat::Window& parent, const plat::Rect& rect, std::uint32_t id) override
    {
        return createBrowser(parent, rect, id);
    }
    plat::Window* GetWindow() override { return this; }
    std::shared_ptr<HtmlDom> GetDom() override { return m_pDom; }
    void NavigateBlank() override
    {
        // The page is loaded once; the mirror holds the model's page from the start, so the
        // editor sees the first navigation complete at once.
        m_bLoading = true;
        loadHtml("<html><head></head><body></body></html>", "about:blank");
        m_pDom->SetUrl("about:blank");
        if (GetEvents().navigateComplete) GetEvents().navigateComplete();
    }
    // Busy too while the mirror's changes wait to go out.
    bool IsBusy() const override { return m_bLoading || isBusy() || *m_pPending > 0 || m_bFlushPosted; }
    void GoBack() override
    {
        if (!m_bDesign) goBack();
    }
    void GoForward() override
    {
        if (!m_bDesign) goForward();
    }

    // Before the model reads the mirror: the page's edits since the last pull come in, unless
    // the model changed the mirror since (then the mirror goes out).
    void Refresh()
    {
        PostFlush();
        if (!m_bStale || m_bLoading) return;
        m_bStale = false;
        if (m_pDom->Marked() != m_strSynced) {
            Push();
            return;
        }
        Pull();
    }
    // After the model may have changed the mirror: the page follows once the message is done.
    void PostFlush()
    {
        if (m_bFlushPosted || !exists()) return;
        m_bFlushPosted = post(kFlushMessage);
    }
    void Push(bool wait = false)
    {
        const std::string marked = m_pDom->Marked();
        if (marked == m_strSynced && !m_bForcePush) return;
        m_bForcePush = false;
        Remember(marked);
        m_strSynced = marked;
        if (m_bLoading) {
            m_bForcePush = true; // after the load
            return;
        }
        ++*m_pPending;
        const std::string script = std::string(kPushScript) + "(" + scriptString(InnerOfHtmlElement(marked)) + "," +
                                   (m_bDesign ? "true" : "false") + ")";
        if (wait) {
            std::string page;
            const bool answered = runScriptAndWait(script, &page, kScriptTimeoutMs, ScriptWorld::Program);
            --*m_pPending;
            if (answered) *m_pEcho = page;
            return;
        }
        // The engine may answer while the view is being destroyed: the count goes with the view.
        // The answer is the page as it holds what went in, in its own form.
        runScript(script, [pending = std::weak_ptr<int>(m_pPending), echo = std::weak_ptr<std::string>(m_pEcho)](
                              const std::string& page) {
            if (auto count = pending.lock()) --*count;
            if (auto held = echo.lock()) *held = page;
        }, ScriptWorld::Program);
    }
    void SyncBeforeInput() override
    {
        if (m_bLoading || !exists()) return;
        if (m_pDom->Marked() != m_strSynced || m_bForcePush) {
            Push(true);
        } else if (*m_pPending > 0) {
            // The page runs scripts in order: once this answers, the pushes before it are in.
            std::string ignored;
            runScriptAndWait("1", &ignored, kScriptTimeoutMs, ScriptWorld::Program);
        }
    }
    bool PageTypesNoBreakSpace() const override { return true; }
    void Pull()
    {
        std::string html;
        if (!runScriptAndWait(kPullScript, &html, kScriptTimeoutMs, ScriptWorld::Program) || html.empty()) return;
        m_pDom->TakePulled(html);
        const std::string marked = m_pDom->Marked();
        // Without an edit the page only gives back its own form of what went in: no step. An
        // edit event that comes late (the engine tells them apart from the scripts' answers)
        // makes none either while the page still holds exactly what went in last.
        const bool asPushed = !m_pEcho->empty() && WithoutMarks(html) == *m_pEcho;
        if (m_bPageEdited && !asPushed) Remember(marked);
        m_bPageEdited = false;
        m_strSynced = marked;
    }
    // The page's own undo stack empties whenever the mirror goes in, so the view keeps the
    // history itself: one step per change that reached or came from the page.
    bool StepHistory(bool back)
    {
        if (m_bLoading) return false;
        Settle();
        std::vector<std::string>& from = back ? m_undo : m_redo;
        std::vector<std::string>& to = back ? m_redo : m_undo;
        if (from.empty()) return false;
        to.push_back(m_strSynced);
        std::string target = std::move(from.back());
        from.pop_back();
        m_pDom->TakePulled(target);
        m_bReplaying = true;
        Push();
        m_bReplaying = false;
        return true;
    }
    std::uint32_t HistoryState(bool back)
    {
        if (!m_bLoading) Settle();
        const bool can = back ? !m_undo.empty() : !m_redo.empty();
        return kHtmlCmdSupported | (can ? kHtmlCmdEnabled : 0);
    }
    void FoldIntoLastStep() override
    {
        if (m_bLoading || m_pDom->Marked() == m_strSynced) return;
        m_bReplaying = true;
        Push();
        m_bReplaying = false;
    }
    // Runs a script of the page's editing after the mirror went out; the page comes back.
    bool RunPageScript(const std::string& script, std::string* result)
    {
        if (m_bLoading && !waitForDocument(kScriptTimeoutMs)) return false;
        Push();
        std::string answer;
        if (!runScriptAndWait(script, &answer, kScriptTimeoutMs, ScriptWorld::Program)) return false;
        if (result) *result = answer;
        return true;
    }
    void AfterCommand()
    {
        m_bStale = true;
        m_bPageEdited = true;
        Pull();
        m_bStale = false;
    }
    void SetDesign(bool on)
    {
        m_bDesign = on;
        if (!m_bLoading)
            runScript(std::string("document.designMode='") + (on ? "on" : "off") + "';", {}, ScriptWorld::Program);
    }
    bool IsDesign() const { return m_bDesign; }
    void MirrorLoaded()
    {
        m_bForcePush = true;
        // A new page starts its own history.
        m_undo.clear();
        m_redo.clear();
        m_strSynced.clear();
        PostFlush();
    }

protected:
    void onDocumentComplete(const std::string& url) override
    {
        plat::Browser::onDocumentComplete(url);
        if (!m_bLoading) return;
        m_bLoading = false;
        m_bForcePush = true;
        Push();
    }
    void onPageEvent(const std::string& name, const std::string& data) override
    {
        plat::Browser::onPageEvent(name, data);
        if (name != "input" && name != "selection") return;
        if (name == "input") m_bPageEdited = true;
        m_bStale = true;
        setTimer(kUpdateTimer, kUpdateDelayMs, true);
    }
    bool onPageContextMenu(const plat::Point&) override
    {
        return GetEvents().contextMenu && GetEvents().contextMenu();
    }
    void onTimer(std::uint32_t timerId) override
    {
        if (timerId != kUpdateTimer) {
            plat::Browser::onTimer(timerId);
            return;
        }
        killTimer(kUpdateTimer);
        const std::string before = m_strSynced;
        Refresh();
        if (m_strSynced != before && GetEvents().updateUi) GetEvents().updateUi();
    }
    void onKillFocus(plat::WindowId next) override
    {
        plat::Browser::onKillFocus(next);
        if (GetEvents().focusLost) GetEvents().focusLost();
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != kFlushMessage) return plat::Browser::onMessage(msg, w, l);
        m_bFlushPosted = false;
        if (!m_bStale) Push();
        return 0;
    }

private:
    // The page's edits and the model's changes made so far become steps.
    void Settle()
    {
        Refresh();
        if (m_pDom->Marked() != m_strSynced) Push();
    }
    void Remember(const std::string& next)
    {
        if (m_bReplaying || m_strSynced.empty() || WithoutMarks(m_strSynced) == WithoutMarks(next)) return;
        m_undo.push_back(m_strSynced);
        if (m_undo.size() > kMaxUndoSteps) m_undo.erase(m_undo.begin());
        m_redo.clear();
    }

    std::shared_ptr<MirrorDom> m_pDom;
    std::string m_strSynced;
    std::vector<std::string> m_undo;
    std::vector<std::string> m_redo;
    bool m_bReplaying = false;
    bool m_bPageEdited = false;
    bool m_bStale = false;
    bool m_bLoading = false;
    bool m_bForcePush = false;
    bool m_bFlushPosted = false;
    bool m_bDesign = false;
    std::shared_ptr<int> m_pPending = std::make_shared<int>(0);
    std::shared_ptr<std::string> m_pEcho = std::make_shared<std::string>();
};

HtmlNodeRef MirrorDom::DocumentNode()
{
    m_pView->Refresh();
    return HtmlMemoryDom::DocumentNode();
}
HtmlCollection MirrorDom::GetElementsByTagName(const std::string& tag)
{
    m_pView->Refresh();
    return HtmlMemoryDom::GetElementsByTagName(tag);
}
HtmlNodeRef MirrorDom::CreateElement(const std::string& tag)
{
    m_pView->PostFlush();
    return HtmlMemoryDom::CreateElement(tag);
}
std::vector<HtmlSheetRef> MirrorDom::StyleSheets()
{
    m_pView->Refresh();
    return HtmlMemoryDom::StyleSheets();
}
bool MirrorDom::SetDesignMode(const std::string& mode)
{
    if (!HtmlMemoryDom::SetDesignMode(mode)) return false;
    m_pView->SetDesign(plat::equalsNoCase(GetDesignMode(), "On"));
    return true;
}
bool MirrorDom::Load(const std::string& bytes)
{
    HtmlMemoryDom::Load(bytes);
    m_pView->MirrorLoaded();
    return true;
}
HtmlRangeRef MirrorDom::CreateSelectionRange()
{
    m_pView->Refresh();
    return HtmlMemoryDom::CreateSelectionRange();
}

bool MirrorDom::ExecCommand(int command, bool prompt, const HtmlVariant* in, HtmlVariant* out)
{
    if ((command == kHtmlCmdUndo || command == kHtmlCmdRedo) && !out) return m_pView->StepHistory(command == kHtmlCmdUndo);
    const char* name = HtmlBrowserCommandName(command);
    if (!name) return command == 2410 || command == 2400 || HtmlMemoryDom::ExecCommand(command, prompt, in, out);
    std::string script;
    if (out) {
        script = std::string("document.queryCommandValue('") + name + "')";
        std::string value;
        if (!m_pView->RunPageScript(script, &value)) return false;
        // A face name comes quoted when it holds blanks.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        *out = HtmlVariant::String(value);
        return true;
    }
    std::string value = "null";
    if (in && in->type == HtmlVariant::Type::String) value = plat::Browser::scriptString(in->text);
    else if (in && in->type == HtmlVariant::Type::Int && command == kHtmlCmdFontSize)
        value = std::to_string(in->intValue);
    script = std::string("document.execCommand('") + name + "',false," + value + ")?1:0";
    std::string result;
    if (!m_pView->RunPageScript(script, &result)) return false;
    m_pView->AfterCommand();
    return result == "1" || result == "true";
}

std::uint32_t MirrorDom::QueryCommandStatus(int command)
{
    if (command == kHtmlCmdUndo || command == kHtmlCmdRedo) return m_pView->HistoryState(command == kHtmlCmdUndo);
    const char* name = HtmlBrowserCommandName(command);
    if (!name) return HtmlMemoryDom::QueryCommandStatus(command);
    const std::string script = std::string("(function(n){try{return (document.queryCommandSupported(n)?1:0)|") +
                               "(document.queryCommandEnabled(n)?2:0)|(document.queryCommandState(n)?4:0);}" +
                               "catch(e){return 0;}})('" + name + "')";
    std::string result;
    if (!m_pView->RunPageScript(script, &result)) return 0;
    return std::uint32_t(std::strtoul(result.c_str(), nullptr, 10));
}

} // namespace htmlbrowser_detail

const char* HtmlBrowserCommandName(int command)
{
    switch (command) {
    case 18: return "fontName";
    case 19: return "fontSize";
    case kHtmlCmdRedo: return "redo";
    case kHtmlCmdUndo: return "undo";
    case 51: return "backColor";
    case 52: return "bold";
    case 55: return "foreColor";
    case 56: return "italic";
    case 57: return "justifyCenter";
    case 59: return "justifyLeft";
    case 60: return "justifyRight";
    case 63: return "underline";
    case 91: return "strikeThrough";
    case 2150: return "insertHorizontalRule";
    case 2184: return "insertOrderedList";
    case 2185: return "insertUnorderedList";
    case 2230: return "removeFormat";
    default: return nullptr;
    }
}

std::unique_ptr<HtmlEditView> MakeBrowserEditView()
{
    if (!plat::Browser::engineReady()) return nullptr;
    return std::make_unique<htmlbrowser_detail::BrowserEditView>();
}
