// XP-style owner-drawn menus: windows opt in, their pop-ups are converted to owner-drawn items
// as they open, then measured and painted with an icon strip, tinted selection and mnemonics.
#pragma once

#include "controls/XpMenuItem.h"
#include "platform/controls/Menu.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

// The window property that marks an opted-in window.
inline constexpr const char* kMenuXpProperty = "XPWndProp_MenuXP";
// Item geometry.
inline constexpr int kMenuXpIconStrip = 22;     // the icon strip's right edge
inline constexpr int kMenuXpTextLeft = 30;      // captions start here
inline constexpr int kMenuXpExtraWidth = 42;    // added to the widest caption and shortcut
inline constexpr int kMenuXpShortcutRight = 12; // shortcuts end this far from the right

void MenuXpEnableWindow(plat::Window* window, bool enable);
bool MenuXpIsEnabled(const plat::Window* window);
// Converts the items of a menu to owner-drawn ones and writes their sizes; nothing when not
// enabled.
void MenuXpInitPopup(plat::Window* window, plat::Menu* menu, bool enabled, bool menuBar);
void MeasureMenuItem(plat::MeasureItemStruct& mis);
// FALSE when the record is not of a menu item of a live menu.
bool DrawMenuItem(plat::DrawItemStruct& dis, plat::Window* owner);
bool MenuXpIsOwnerDrawn(const plat::Menu* menu);
// The WM_MENUCHAR answer: MNC_EXECUTE in the high word and the position in the low, or 0.
plat::LParam MenuXpOnMenuChar(const plat::Menu* menu, std::uint32_t ch, std::uint32_t flags);

// The four messages of an opted-in window, after its base handling of WM_INITMENUPOPUP; true
// when the message was used up (*result is the answer).
bool MenuXpRouteMessage(plat::Window* window, plat::MsgId msg, plat::WParam w, plat::LParam l,
                        plat::LParam* result);

// The caption and image kept for an item (by its sub-menu, else by its command id).
std::string MenuXpFindCaption(const plat::Menu::Item& item);
CImgDesc MenuXpFindImage(const plat::Menu::Item& item);
