#include "chart/objects/FloatWindowRecord.h"

#include <algorithm>
#include <cstring>

#include "chart/objects/LayoutRecordBytes.h"
#include "platform/base/Text.h"
#include "platform/ui/Window.h"

std::int32_t FloatWindowRecord::ReadInt(int offset) const
{
    return LayoutRecordGetI32(bytes.data() + offset);
}

void FloatWindowRecord::WriteInt(int offset, std::int32_t value)
{
    LayoutRecordPutI32(bytes.data() + offset, value);
}

std::string FloatWindowRecord::GetName() const
{
    return LayoutRecordFieldText(bytes.data() + kNameOffset, kNameSize);
}

void FloatWindowRecord::SetName(const std::string& name)
{
    std::memset(bytes.data() + kNameOffset, 0, kNameSize);
    const std::string gbk = plat::toGbk(name);
    std::memcpy(bytes.data() + kNameOffset, gbk.data(), std::min<std::size_t>(gbk.size(), kNameSize));
}

void FloatWindowRecord::SetRect(int left, int top, int right, int bottom)
{
    WriteInt(kRectOffset, left);
    WriteInt(kRectOffset + 4, top);
    WriteInt(kRectOffset + 8, right);
    WriteInt(kRectOffset + 12, bottom);
}

void FloatWindowRecord::GetRect(int* left, int* top, int* right, int* bottom) const
{
    if (left)
        *left = ReadInt(kRectOffset);
    if (top)
        *top = ReadInt(kRectOffset + 4);
    if (right)
        *right = ReadInt(kRectOffset + 8);
    if (bottom)
        *bottom = ReadInt(kRectOffset + 12);
}

std::string FloatWindowRecord::GetText() const
{
    return LayoutRecordFieldText(bytes.data() + kTextOffset, kTextSize);
}

void FloatWindowRecord::Dock(plat::Window* window, bool framed)
{
    if (!window)
        return;
    constexpr std::uint32_t kDockStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS;
    if (IsDocked()) {
        const std::uint32_t style = kDockStyle | (framed ? plat::WS_DLGFRAME : 0u);
        window->modifyStyle(window->style() & ~style, style);
        plat::Rect r;
        GetRect(&r.left, &r.top, &r.right, &r.bottom);
        window->moveWindow(r);
        SetDocked(false);
        return;
    }
    window->modifyStyle(window->style() & ~kDockStyle, kDockStyle);
    const plat::Rect r = window->rectInParent();
    SetRect(r.left, r.top, r.right, r.bottom);
    if (plat::Window* frame = window->parent())
        window->moveWindow(frame->clientRect());
    SetDocked(true);
}
