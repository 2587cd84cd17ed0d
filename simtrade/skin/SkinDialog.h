// The base of the client's skinned windows: a plain window that paints only through the derived
// window's frame-drawing hook (nothing is erased first, the hook covers the client area).
#pragma once

#include <cstdint>

#include "platform/ui/Window.h"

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

protected:
    // Draws the whole client area; called at every paint with the client width and height.
    virtual void DrawFrame(plat::Dc& dc, int width, int height) {}

    // Drags the window as a press on its caption would (p in client coordinates): the skinned
    // windows have no caption of the window system's.
    void DragByBody(plat::Point p);

    // Final: a derived window draws in DrawFrame, so every skinned window paints one way.
    void onPaint(plat::Dc& dc) final;
    bool onEraseBkgnd(plat::Dc&) override { return true; }

private:
    std::uint32_t m_templateId;
    plat::Window* m_parentWindow;
};
