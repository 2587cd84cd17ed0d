#include "host/DialogKeyLookup.h"

#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <string>

bool KeyboardModifierHeld()
{
    for (std::uint32_t vk : {plat::VK_MENU, plat::VK_SHIFT, plat::VK_CONTROL})
        if (plat::getKeyState(vk) < 0) return true;
    return false;
}

namespace {

constexpr std::uint32_t kSpiritAnchorFlags = 0x4 | 0x8;
constexpr std::uint32_t kKeypadFirst = plat::VK_NUMPAD0;
constexpr std::uint32_t kKeypadLast = plat::VK_NUMPAD9;
constexpr std::uint32_t kFunctionFirst = plat::VK_F1;
constexpr std::uint32_t kFunctionLast = plat::VK_F1 + 23; // F24

// Codes that never open the lookup, for characters and key-downs alike.
bool SpiritRefusesCode(std::uint32_t code)
{
    return code == 8 || code == 9 || (code >= 12 && code <= 20) || code == 27 || (code >= 33 && code <= 47) ||
           code == 91 || code == 92;
}

// The lookup reads the text after the call; it stays until the next key.
std::string& SpiritKeyText()
{
    static std::string text;
    return text;
}

std::intptr_t ForwardSpiritKey(plat::Window* dialog, plat::Msg* msg, bool hasValue, int value)
{
    if (!dialog || !msg) return 0;
    const bool isChar = msg->message == plat::WM_CHAR;
    if (!isChar && msg->message != plat::WM_KEYDOWN) return 0;
    if (KeyboardModifierHeld()) return 0;
    auto code = std::uint32_t(msg->wParam);
    if (SpiritRefusesCode(code)) return 0;
    if (!isChar && code >= kFunctionFirst && code <= kFunctionLast) return 0;
    CApiCompile* api = ApiCompileInstance();
    if (!api || !api->TryLoadCompiler()) return 0;
    KeyboardLookupRecord lookup;
    plat::Rect rect = dialog->windowRect();
    rect.top = rect.bottom;
    lookup.rect = rect;
    lookup.target = dialog->id();
    lookup.flags = kSpiritAnchorFlags;
    if (!isChar && code >= kKeypadFirst && code <= kKeypadLast) {
        code -= 48;
        msg->wParam = code;
    }
    SpiritKeyText() = plat::utf8OfCodePoint(code);
    ExpressRequest request;
    request.text = SpiritKeyText().c_str();
    request.data = &lookup;
    request.kind = kExpressKindKeyboardLookup;
    if (hasValue) request.value = value;
    return api->OpenExpress(kExpressCodeLookup, &request);
}

} // namespace

std::intptr_t ForwardKeyToKeyboardSpirit(plat::Window* dialog, plat::Msg* msg)
{
    return ForwardSpiritKey(dialog, msg, false, 0);
}

std::intptr_t ForwardKeyToKeyboardSpiritEx(plat::Window* dialog, plat::Msg* msg, int value)
{
    return ForwardSpiritKey(dialog, msg, true, value);
}

int OpenExpressIfBound(int a, void* request)
{
    CApiCompile* api = ApiCompileInstance();
    return api ? int(api->OpenExpressIfBound(a, request)) : 0;
}
