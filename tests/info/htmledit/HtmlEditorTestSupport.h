// The HTML editor with its tool bar over a page held in memory, in a host window that hears its
// notifications (message 867) and routes the tool bar's commands, on the simulated timers.
#pragma once

#include "HtmlEditTestSupport.h"

#include "controls/OstBaseDialog.h"
#include "info/htmledit/HtmlEditView.h"
#include "info/htmledit/HtmlEditor.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace htmledittest {

class EditorHost : public plat::Window {
public:
    std::vector<int> codes;
    CHyperToolBar* bar = nullptr;

    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == CHyperToolBar::kToolBarMessage) {
            codes.push_back(int(w));
            if (bar) bar->OnToolMessage(msg, w, l);
            return 0;
        }
        return plat::Window::windowProc(msg, w, l);
    }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        if (bar && bar->OnToolCommand(id)) return true;
        return plat::Window::onCommand(id, code, from);
    }
};

struct EditorRig {
    EditorHost host;
    plat::Window placeholder;
    HtmlMemoryEditView* view = nullptr;
    std::unique_ptr<CHtmlEditor> editor;
    std::unique_ptr<CHyperToolBar> bar;
    bool created = false;

    explicit EditorRig(bool withBar = true, bool bodyOnly = false)
    {
        newstest::EnsureApp();
        plat::test::useSimulatedTimers(true);
        plat::CreateParams params;
        params.style = plat::WS_VISIBLE;
        params.rect = {0, 0, 800, 600};
        host.create(params);
        placeholder.createChild(host, plat::Rect{10, 40, 710, 540}, 10415);
        CHtmlEditor::SetViewFactoryForTests([this] {
            auto v = std::make_unique<HtmlMemoryEditView>();
            view = v.get();
            return v;
        });
        editor = std::make_unique<CHtmlEditor>();
        created = editor->CreateEditor(&placeholder, &host, &host, bodyOnly, true, true);
        if (withBar) {
            bar = std::make_unique<CHyperToolBar>();
            bar->Create(host, plat::WS_VISIBLE, 0xE800);
            bar->CreateToolBar(468, editor.get(), &placeholder);
            host.bar = bar.get();
        }
    }
    ~EditorRig()
    {
        CHtmlEditor::SetViewFactoryForTests(nullptr);
        CHyperToolBar::SetMenuChoiceForTests(nullptr);
        host.bar = nullptr;
        bar.reset();
        editor.reset();
        plat::test::useSimulatedTimers(false);
    }
    EditorRig(const EditorRig&) = delete;
    EditorRig& operator=(const EditorRig&) = delete;

    void Pump()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents();
    }
    // The ready timer's next round, and what it posted.
    void Tick(std::uint64_t ms = CHtmlEditor::kReadyTimerMs)
    {
        plat::test::advanceSimulatedTime(ms);
        Pump();
    }
    // A page loaded and ready.
    void Load(const std::string& html)
    {
        Doc().SetHtml(html);
        Tick();
    }
    // A page put straight in, without the load's cleaning.
    void Raw(const std::string& html)
    {
        Dom().Load(html);
    }
    HtmlScriptedDom& Dom() { return view->Dom(); }
    CHtmlEditor::cHtmlDocument& Doc() { return editor->GetDocument(); }
    std::string Body()
    {
        const CHtmlEditor::cHtmlElement body = Doc().GetBodyElement(false);
        return body.IsValid() ? body.GetInnerHtml() : "<no body>";
    }
};

// Answers the next modal dialog of the editor: fill sets its boxes, the answer ends it.
inline void AnswerDialog(std::function<void(COstBaseDialog&)> fill, int answer = 1)
{
    plat::pushModalAnswer([fill, answer](const plat::ModalRequest& r) {
        if (auto* dialog = dynamic_cast<COstBaseDialog*>(plat::Window::fromId(r.window))) fill(*dialog);
        return answer;
    });
}

} // namespace htmledittest
