// Menus declared in code: command items, separators, sub-menus, check and radio marks,
// enabling, column breaks, owner-drawn items, and tracking a pop-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Color.h"
#include "platform/ui/Window.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace plat {

class CmdTarget;

// Item flags (combined in one word as the original platform's were).
inline constexpr std::uint32_t MF_STRING = 0x0000;
inline constexpr std::uint32_t MF_ENABLED = 0x0000;
inline constexpr std::uint32_t MF_UNCHECKED = 0x0000;
inline constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_BITMAP = 0x0004;
inline constexpr std::uint32_t MF_CHECKED = 0x0008;
inline constexpr std::uint32_t MF_POPUP = 0x0010;
inline constexpr std::uint32_t MF_MENUBARBREAK = 0x0020;
inline constexpr std::uint32_t MF_MENUBREAK = 0x0040;
inline constexpr std::uint32_t MF_HILITE = 0x0080;
inline constexpr std::uint32_t MF_OWNERDRAW = 0x0100;
inline constexpr std::uint32_t MFT_RADIOCHECK = 0x0200;
inline constexpr std::uint32_t MF_BYPOSITION = 0x0400;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;
inline constexpr std::uint32_t MF_DEFAULT = 0x1000;
inline constexpr std::uint32_t MF_SYSMENU = 0x2000;
inline constexpr std::uint32_t kMenuStateError = 0xFFFFFFFF;

// trackPopupMenu flags.
inline constexpr std::uint32_t TPM_LEFTBUTTON = 0x0000;
inline constexpr std::uint32_t TPM_RIGHTBUTTON = 0x0002;
inline constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
inline constexpr std::uint32_t TPM_CENTERALIGN = 0x0004;
inline constexpr std::uint32_t TPM_RIGHTALIGN = 0x0008;
inline constexpr std::uint32_t TPM_TOPALIGN = 0x0000;
inline constexpr std::uint32_t TPM_VCENTERALIGN = 0x0010;
inline constexpr std::uint32_t TPM_BOTTOMALIGN = 0x0020;
inline constexpr std::uint32_t TPM_NONOTIFY = 0x0080;
inline constexpr std::uint32_t TPM_RETURNCMD = 0x0100;

// Answers to WM_MENUCHAR (high word; the low word is an item position). The message comes to
// the owner when a character key is typed in an open pop-up that holds owner-drawn items:
// wParam = the character (low word) and MF_POPUP (high word), lParam = the Menu*.
inline constexpr std::uint32_t MNC_IGNORE = 0;
inline constexpr std::uint32_t MNC_CLOSE = 1;
inline constexpr std::uint32_t MNC_EXECUTE = 2;
inline constexpr std::uint32_t MNC_SELECT = 3;

class Menu {
 public:
  struct Item {
    std::uint32_t id = 0;  // 0 for separators and sub-menus
    std::string text;      // "&" marks the mnemonic, "\t" starts the accelerator text
    std::uint32_t flags = 0;
    std::shared_ptr<Menu> popup;
    std::uintptr_t data = 0;  // owner-draw item data
  };

  Menu();
  ~Menu();
  Menu(const Menu& o);
  Menu& operator=(const Menu& o);
  Menu(Menu&& o) noexcept;
  Menu& operator=(Menu&&) = default;

  // --- building ---
  bool appendMenu(std::uint32_t flags, std::uint32_t id = 0, const std::string& text = {});
  void appendSeparator() { appendMenu(MF_SEPARATOR); }
  // Appends a sub-menu (a copy of sub); returns the copy kept in this menu.
  Menu* appendPopup(const std::string& text, const Menu& sub, std::uint32_t flags = 0);
  // position: by command id (MF_BYCOMMAND) or index (MF_BYPOSITION, -1 appends).
  bool insertMenu(std::uint32_t position, std::uint32_t flags, std::uint32_t id = 0, const std::string& text = {});
  bool insertPopup(std::uint32_t position, std::uint32_t flags, const std::string& text, const Menu& sub);
  bool modifyMenu(std::uint32_t position, std::uint32_t flags, std::uint32_t newId, const std::string& text);
  // Removes the item; deleteMenu and removeMenu are the same here (sub-menus are values).
  bool deleteMenu(std::uint32_t position, std::uint32_t flags);
  bool removeMenu(std::uint32_t position, std::uint32_t flags) { return deleteMenu(position, flags); }
  void clear() { items_.clear(); }

  // --- state (by command searches sub-menus too) ---
  // Return the previous state, or kMenuStateError when the item does not exist.
  std::uint32_t checkMenuItem(std::uint32_t position, std::uint32_t flags);
  std::uint32_t enableMenuItem(std::uint32_t position, std::uint32_t flags);
  // Radio mark on `check`, cleared on the other items of first..last.
  bool checkMenuRadioItem(std::uint32_t first, std::uint32_t last, std::uint32_t check, std::uint32_t flags);
  std::uint32_t getMenuState(std::uint32_t position, std::uint32_t flags) const;
  int getMenuItemCount() const { return int(items_.size()); }
  // The id at a position: -1 for a sub-menu (or out of range), 0 for a separator.
  int getMenuItemId(int pos) const;
  std::string getMenuString(std::uint32_t position, std::uint32_t flags) const;
  Menu* getSubMenu(int pos) const;
  bool setMenuItemData(std::uint32_t position, std::uint32_t flags, std::uintptr_t data);
  bool setDefaultItem(std::uint32_t position, std::uint32_t flags);
  const Item* item(std::uint32_t position, std::uint32_t flags) const;
  const std::vector<Item>& items() const { return items_; }

  // Owner-drawn items are measured and drawn by these, or by WM_MEASUREITEM/WM_DRAWITEM sent
  // to the owner window of the tracking when they are not set.
  void setOwnerDraw(std::function<void(MeasureItemStruct&)> measure, std::function<void(DrawItemStruct&)> draw);

  // Asks target's route for the state of every command item (sub-menus too) and applies it.
  void updateCommandUi(CmdTarget& target, bool disableIfNoHandler = true);

  // Shows the menu at a screen point. The owner gets WM_INITMENUPOPUP and, when it is a
  // CmdTarget, updates the items first (neither with TPM_NONOTIFY, unless updater is given). With TPM_RETURNCMD the chosen id (0 for none) is
  // returned; otherwise it is sent to the owner as WM_COMMAND and the result is nonzero when
  // an item was chosen.
  std::uint32_t trackPopupMenu(std::uint32_t flags, int x, int y, Window* owner, CmdTarget* updater = nullptr);

  // Builds a Qt menu with the items (the frame's menu bar uses it); chosen items call onChosen.
  // Sub-menus update through updater, when given, before they open.
  void fillQMenu(QMenu* menu, Window* owner, CmdTarget* updater, std::function<void(std::uint32_t)> onChosen) const;
  // The same for a menu bar: each top item's sub-menu updates and fills itself as it opens.
  void fillQMenuBar(QMenuBar* bar, Window* owner, CmdTarget* updater, std::function<void(std::uint32_t)> onChosen) const;

 private:
  Item* find(std::uint32_t position, std::uint32_t flags, Menu** where = nullptr);
  bool insertItem(std::uint32_t position, std::uint32_t flags, Item it);
  const Item* find(std::uint32_t position, std::uint32_t flags) const;
  std::vector<Item> items_;
  std::function<void(MeasureItemStruct&)> measure_;
  std::function<void(DrawItemStruct&)> draw_;

  // The pop-up's own background colour (kNoColor: the style's); copies keep it.
 public:
  void setPopupBackground(Color c) { popupBackground_ = c; }
  Color popupBackground() const { return popupBackground_; }
  // Gives a Qt menu built from this one its background colour, when one is set.
  void stylePopup(QMenu* menu) const;

 private:
  Color popupBackground_ = kNoColor;
};

// A test answers the next pop-up: it sees the menu as it would open (after the state update)
// and returns the chosen id (0: dismissed). A disabled, missing or separator id yields 0.
using MenuTrackHook = std::function<std::uint32_t(const Menu& menu)>;
void setMenuTrackHook(MenuTrackHook hook);

// Whether a menu object still exists (any thread), as a menu handle can be tested.
bool isMenu(const Menu* menu);

}  // namespace plat
