// The wizard's step strip: a row of step labels, the current one red and the hovered one blue,
// that offers a clicked step to its owner's callback.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formula {

inline constexpr uint8_t kStepNormal = 0;
inline constexpr uint8_t kStepCurrent = 1;
inline constexpr uint8_t kStepHot = 2;

class CTabCtrlExch : public plat::Window {
public:
    struct tabItem {
        std::string text;
        uint8_t state = kStepNormal;
        plat::Rect rect{};
        int key = 0;
        plat::Window* window = nullptr;
    };
    // (userData, index, key): 0 accepts the step, nonzero refuses it.
    using Callback = std::function<int(intptr_t userData, int index, int key)>;

    CTabCtrlExch();
    ~CTabCtrlExch() override;

    bool Create(plat::Window& parent, uint32_t id, int itemCount);
    // An empty text keeps the old one; false for a bad index.
    bool SetItem(int index, const std::string& text, int key, plat::Window* window);
    void SetCallback(Callback fn, intptr_t userData);
    void SelectIndex(int index);
    void SelectKey(int key);
    // An empty rectangle lays out in the client area, any other resizes the strip to its size.
    void Layout(const plat::Rect& rect);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const tabItem* GetItem(int index) const;
    int HitTest(plat::Point p) const;

    plat::Color m_crBack;
    plat::Color m_crNormal = plat::rgb(0, 0, 0);
    plat::Color m_crCurrent = plat::rgb(255, 0, 0);
    plat::Color m_crHot = plat::rgb(0, 0, 255);

protected:
    void onPaint(plat::Dc& dc) override;
    void onMouseMove(uint32_t flags, plat::Point p) override;
    void onLButtonUp(uint32_t flags, plat::Point p) override;
    void onLButtonDown(uint32_t, plat::Point) override {}
    void onSize(uint32_t type, int cx, int cy) override;

private:
    std::vector<std::unique_ptr<tabItem>> m_items;
    Callback m_fn;
    intptr_t m_userData = 0;
    plat::Rect m_rcLast{};
};

} // namespace formula
