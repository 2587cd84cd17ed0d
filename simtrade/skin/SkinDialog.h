// The base of the client's skinned windows: a plain window that paints only through the derived
// window's frame-drawing hook (nothing is erased first, the hook covers the client area).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/ui/Window.h"

namespace plat {
class LocalLoop;
}

class CSkinDialog : public plat::Window {
public:
    // templateId names the window as the ids of its controls do; parent is the window it is
    // created over (null: none).
    explicit CSkinDialog(std::uint32_t templateId, plat::Window* parent = nullptr)
        : m_templateId(templateId), m_parentWindow(parent)
    {
    }

    std::uint32_t TemplateId() const { return m_templateId; }
    plat::Window* ParentWindow() const { return m_parentWindow; }
    void SetParentWindow(plat::Window* parent) { m_parentWindow = parent; }

    // Runs the created window modally (shown, the whole application waiting) until EndDialog,
    // then hides it. An answer a test has waiting presses that command id. Returns the result
    // given to EndDialog (cancelled when the window goes during the run), or -1 when the window
    // does not exist or already runs.
    int DoModal();
    // Ends the modal run with result; outside a run it hides the window.
    void EndDialog(int result);
    bool InModalRun() const { return m_modal; }

    // Where the window's notices go (a message box over it by default).
    std::function<void(const std::string&)> showNotice;

protected:
    // A notice with an OK button (through showNotice when set).
    void Notice(const std::string& text);
    // A question with yes and no buttons: true for yes.
    bool AskYesNo(const std::string& text);
    // Called by DoModal just before the run, to set the fields up for it.
    virtual void OnInitModal() {}
    // A window that goes while it runs ends the run as cancelled.
    void onDestroy() override;

    // Draws the whole client area; called at every paint with the client width and height.
    virtual void DrawFrame(plat::Dc& dc, int width, int height) {}

    // Drags the window as a press on its caption would (p in client coordinates): the skinned
    // windows have no caption of the window system's.
    void DragByBody(plat::Point p);
    // Whether a key press in one of the fields is refused by the fields' rule (the window then
    // swallows it before the field sees it).
    static bool RefusedFieldKey(const plat::Msg& msg, std::initializer_list<const plat::Window*> fields,
                                bool (*passes)(std::uint32_t vk));
    // Escape pressed anywhere in the dialog runs its cancel command, as a click on that button
    // would, before a filter further up (the trading window's) swallows it. Whether it did.
    bool EscapeCancels(const plat::Msg& msg, std::uint32_t cancelCommand);
    // A press on the body drags the window; a window that must not move overrides it.
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { DragByBody(p); }

    // Final: a derived window draws in DrawFrame, so every skinned window paints one way.
    void onPaint(plat::Dc& dc) final;
    bool onEraseBkgnd(plat::Dc&) override { return true; }

private:
    std::uint32_t m_templateId;
    plat::Window* m_parentWindow;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = -1;
    plat::LocalLoop* m_loop = nullptr;
};
