// What the HTML editor shows its page in: the embedded browser editing the live page
// (HtmlBrowserView.h), or a view that holds the page in memory where no web engine runs (and
// for tests, whose command executor stands in for the browser's editing commands).
#pragma once

#include "info/htmledit/HtmlMemoryDom.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HtmlEditView {
public:
    // What the view tells the editor; any member may be empty.
    struct Events {
        std::function<void()> navigateComplete;
        // Command states may have changed (the page's content or selection moved).
        std::function<void()> updateUi;
        std::function<void()> focusLost;
        // A context menu asked for: true swallows it.
        std::function<bool()> contextMenu;
    };
    virtual ~HtmlEditView() = default;

    virtual bool CreateView(plat::Window& parent, const plat::Rect& rect, std::uint32_t id) = 0;
    virtual plat::Window* GetWindow() = 0;
    virtual std::shared_ptr<HtmlDom> GetDom() = 0;
    // Goes to about:blank; navigateComplete follows.
    virtual void NavigateBlank() = 0;
    virtual bool IsBusy() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    // The page's change made since the last undo step goes out as part of that step.
    virtual void FoldIntoLastStep() {}
    // Before a key goes to the page: the model's changes the page lacks go in first, and the key
    // waits for them; else they would land after the key and overwrite it.
    virtual void SyncBeforeInput() {}
    // The page itself puts the editor's no-break space in for the space bar, in turn with the
    // other keys; else the editor does it in the model.
    virtual bool PageTypesNoBreakSpace() const { return false; }
    void SetEvents(Events events) { m_events = std::move(events); }
    const Events& GetEvents() const { return m_events; }

private:
    Events m_events;
};

// The in-memory page with the browser's editing commands handed to an executor.
class HtmlScriptedDom : public HtmlMemoryDom {
public:
    // A command run (in set) or its value asked (out set); false: refused.
    std::function<bool(int command, const HtmlVariant* in, HtmlVariant* out)> commands;
    // The command's state bits; null: the in-memory page's own answer.
    std::function<std::uint32_t(int command)> states;

    bool ExecCommand(int command, bool prompt, const HtmlVariant* in, HtmlVariant* out) override
    {
        if (commands && commands(command, in, out)) return true;
        return HtmlMemoryDom::ExecCommand(command, prompt, in, out);
    }
    std::uint32_t QueryCommandStatus(int command) override
    {
        return states ? states(command) : HtmlMemoryDom::QueryCommandStatus(command);
    }
};

class HtmlMemoryEditView : public plat::Window, public HtmlEditView {
public:
    HtmlMemoryEditView() : m_pDom(std::make_shared<HtmlScriptedDom>()) {}
    bool CreateView(plat::Window& parent, const plat::Rect& rect, std::uint32_t id) override
    {
        return createChild(parent, rect, id, plat::WS_VISIBLE | plat::WS_TABSTOP);
    }
    plat::Window* GetWindow() override { return this; }
    std::shared_ptr<HtmlDom> GetDom() override { return m_pDom; }
    HtmlScriptedDom& Dom() { return *m_pDom; }
    void NavigateBlank() override
    {
        m_pDom->SetUrl("about:blank");
        m_pDom->Load("<html><body></body></html>");
        if (GetEvents().navigateComplete) GetEvents().navigateComplete();
    }
    bool IsBusy() const override { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    void GoBack() override { ++m_nBack; }
    void GoForward() override { ++m_nForward; }
    int BackCount() const { return m_nBack; }
    int ForwardCount() const { return m_nForward; }

protected:
    void onKillFocus(plat::WindowId) override
    {
        if (GetEvents().focusLost) GetEvents().focusLost();
    }
    void onContextMenu(plat::WindowId, plat::Point) override
    {
        if (GetEvents().contextMenu && GetEvents().contextMenu()) return;
        ++m_nMenus;
    }

public:
    // Context menus the page would have shown itself.
    int MenusShown() const { return m_nMenus; }

private:
    std::shared_ptr<HtmlScriptedDom> m_pDom;
    bool m_bBusy = false;
    int m_nBack = 0;
    int m_nForward = 0;
    int m_nMenus = 0;
};
