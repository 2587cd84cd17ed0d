#include "chart/DrawBitBut.h"

#include "common/TextUtils.h"
#include "platform/paint/Dc.h"

#include <cstdlib>

namespace {

constexpr int kSpecFields = 6;
constexpr int kButtonSize = 16;
constexpr int kDrawnExtra = 5;

} // namespace

DrawBitButton* CDrawBitBut::AddBitmapButton(const std::string& spec)
{
    // Empty fields count: the fifth one is always empty.
    std::vector<std::string> fields;
    SplitStringToArray(spec, ",", fields);
    if (static_cast<int>(fields.size()) < kSpecFields || fields[0].empty()) return nullptr;
    const int command = std::atoi(fields[2].c_str());
    if (command == 0) return nullptr;
    auto button = std::make_unique<DrawBitButton>();
    button->bitmapFile = fields[0];
    button->state = std::atoi(fields[1].c_str());
    button->commandId = command;
    button->flag = fields[3];
    button->tip = fields[5];
    m_buttons.push_back(std::move(button));
    return m_buttons.back().get();
}

DrawBitButton* CDrawBitBut::GetButton(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_buttons[index].get();
}

int CDrawBitBut::HitTestTip(int x, int y, plat::Window* view)
{
    for (const auto& b : m_buttons)
        if (b->rect.contains({x, y})) return b->commandId;
    return 0;
}

int CDrawBitBut::DrawBitmapButtons(plat::Dc& dc, const plat::Rect& rect)
{
    int right = rect.right;
    for (const auto& b : m_buttons) {
        b->rect = {right - kButtonSize, rect.top, right, rect.top + kButtonSize};
        if (!b->bitmap.isNull())
            dc.drawBitmap(b->rect.left, b->rect.top, b->bitmap);
        else
            dc.draw3dRect(b->rect, 0xFFFFFF, 0x808080);  // drawn in code when no picture is present
        right -= kButtonSize;
    }
    return rect.right - right + kDrawnExtra;
}
