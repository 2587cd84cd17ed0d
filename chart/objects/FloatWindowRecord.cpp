#include "chart/objects/FloatWindowRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Text.h"
#include "platform/ui/Window.h"

namespace {

std::string FloatRecordText(const std::uint8_t* p, int size)
{
    const void* nul = std::memchr(p, 0, std::size_t(size));
    const std::size_t n = nul ? std::size_t(static_cast<const std::uint8_t*>(nul) - p) : std::size_t(size);
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(p), n));
}

} // namespace

std::int32_t FloatWindowRecord::ReadInt(int offset) const
{
    const std::uint8_t* p = bytes.data() + offset;
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

void FloatWindowRecord::WriteInt(int offset, std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(offset + i)] = std::uint8_t(v >> (8 * i));
}

std::string FloatWindowRecord::GetName() const
{
    return FloatRecordText(bytes.data() + kNameOffset, kNameSize);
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
    return FloatRecordText(bytes.data() + kTextOffset, kTextSize);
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
