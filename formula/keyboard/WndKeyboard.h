// The keyboard lookup window the exports create once (kind 0x500) and place and show with the
// typed text (kind 0x600). Its list and edit keep what they were handed.
#pragma once

#include "common/bindings/ExpressRequest.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

namespace formula {

struct ExpressRequest;

inline constexpr plat::MsgId kMsgKeyboardChar = plat::WM_USER + 10; // 0x40A
inline constexpr uint32_t kKeyboardWindowFlags = 0x220;
inline constexpr uint32_t kKeyboardKeepPlace = 0x400;

// The lookup's list: the show command and request kind of its last call, its selection value.
class CKeyboardDataList {
public:
    void TakeCall(int show, int32_t kind)
    {
        lastShow = show;
        lastKind = kind;
        ++calls;
    }
    int lastShow = 0;
    int32_t lastKind = 0;
    int calls = 0;
    uint16_t selection = 0;
};

class CWndKeyboard : public plat::Window {
public:
    // Hidden, as a child of the main window, with the lookup's window flags.
    bool CreateHidden(plat::Window& main);
    // Kind 0x600: keeps the place record, takes the first typed character, moves and shows.
    plat::WindowId ShowLookup(int show, const char* text, const KeyboardLookupRecord* place, int32_t extra1);

    CKeyboardDataList& List() { return m_list; }
    uint32_t Flags() const { return m_flags; }
    const std::string& Typed() const { return m_typed; }
    uint32_t LastChar() const { return m_lastChar; }
    plat::WindowId ReturnWindow() const { return m_return; }
    const KeyboardLookupRecord& Place() const { return m_place; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    CKeyboardDataList m_list;
    uint32_t m_flags = 0;
    std::string m_typed;
    uint32_t m_lastChar = 0;
    plat::WindowId m_return = 0;
    KeyboardLookupRecord m_place;
};

} // namespace formula
