// Command targets: command ids routed along a chain of targets, and the command-state updates
// (enable, check, radio, text) that menus, tool bars and idle processing ask for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Messages.h"

namespace plat {

class Menu;

// One command's state as a target sets it; the owner (a menu item, a tool-bar button) reads
// what was set. A handler that sets nothing leaves the item as it is.
class CmdUi {
 public:
  explicit CmdUi(std::uint32_t id = 0) : id_(id) {}
  virtual ~CmdUi() = default;

  std::uint32_t id() const { return id_; }
  void setId(std::uint32_t id) { id_ = id; }
  // The menu and position being updated (null for tool bars and other owners).
  Menu* menu() const { return menu_; }
  int index() const { return index_; }
  void setMenuItem(Menu* menu, int index) { menu_ = menu; index_ = index; }
  // The item count that ends the menu's update loop. A handler that inserts or removes items
  // of the menu moves the index and the limit, so the loop goes on behind what it changed.
  int indexLimit() const { return indexLimit_; }
  void setIndex(int index) { index_ = index; }
  void setIndexLimit(int limit) { indexLimit_ = limit; }
  // The pop-up the item opens, when the update is for a pop-up item (null for a command item
  // and for tool bars); handlers that fill a menu in place test it.
  Menu* subMenu() const { return subMenu_; }
  void setSubMenu(Menu* sub) { subMenu_ = sub; }

  virtual void enable(bool on = true) { enabled_ = on; enableSet_ = true; }
  virtual void setCheck(int check = 1) { check_ = check; checkSet_ = true; }  // 0, 1, 2 (indeterminate)
  virtual void setRadio(bool on = true) { radio_ = on; radioSet_ = true; }
  virtual void setText(const std::string& text) { text_ = text; textSet_ = true; }
  // Lets the route go on after a handler updated the state.
  void continueRouting() { continueRouting_ = true; }

  bool enableSet() const { return enableSet_; }
  bool enabled() const { return enabled_; }
  bool checkSet() const { return checkSet_; }
  int check() const { return check_; }
  bool radioSet() const { return radioSet_; }
  bool radio() const { return radio_; }
  bool textSet() const { return textSet_; }
  const std::string& text() const { return text_; }
  bool anySet() const { return enableSet_ || checkSet_ || radioSet_ || textSet_; }
  bool routingContinues() const { return continueRouting_; }
  void resetState() {
    CmdUi fresh(id_);
    fresh.setMenuItem(menu_, index_);
    fresh.indexLimit_ = indexLimit_;
    fresh.subMenu_ = subMenu_;
    *this = fresh;
  }

 private:
  std::uint32_t id_ = 0;
  Menu* menu_ = nullptr;
  int index_ = -1;
  int indexLimit_ = 0;
  Menu* subMenu_ = nullptr;
  bool enabled_ = true, enableSet_ = false;
  int check_ = 0;
  bool checkSet_ = false;
  bool radio_ = false, radioSet_ = false;
  std::string text_;
  bool textSet_ = false;
  bool continueRouting_ = false;
};

// A receiver of commands. A window class that also derives from CmdTarget overrides
// onCommand once: the signature is the window's, so one override serves both.
class CmdTarget {
 public:
  virtual ~CmdTarget() = default;

  // Offers a command along the route; true when a target handled it.
  bool routeCommand(std::uint32_t id, std::uint32_t code = 0, WindowId from = 0);
  // Asks the route for a command's state; true when a target set it (a handler that sets the
  // state ends the search unless it calls continueRouting). Without a handler, an id that some
  // target handles stays enabled and one that none handles is disabled when disableIfNoHandler.
  bool routeUpdate(CmdUi& ui, bool disableIfNoHandler = true);

  // Handler tables for targets that prefer them to a switch in onCommand.
  void addCommand(std::uint32_t id, std::function<void()> fn);
  void addCommandRange(std::uint32_t first, std::uint32_t last, std::function<void(std::uint32_t)> fn);
  void addUpdate(std::uint32_t id, std::function<void(CmdUi&)> fn);
  void addUpdateRange(std::uint32_t first, std::uint32_t last, std::function<void(CmdUi&)> fn);

  // The targets asked, in order; the default is this target alone. Frames return the class
  // library's order: active view, its document, the child frame, the main frame, the app.
  virtual std::vector<CmdTarget*> commandRoute() { return {this}; }

  // This target's own handling (tables first, then the override).
  bool handleCommand(std::uint32_t id, std::uint32_t code, WindowId from);
  bool handleUpdate(CmdUi& ui);
  // Whether this target has a command handler for the id (tables only, or a yes from
  // hasCommandHandler).
  bool handlesCommand(std::uint32_t id);

 protected:
  virtual bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) { return false; }
  virtual bool onUpdateCommand(CmdUi& ui) { return false; }
  // Overridden by targets whose onCommand handles ids without a table entry.
  virtual bool hasCommandHandler(std::uint32_t id) { return false; }

 private:
  struct CommandEntry {
    std::uint32_t first, last;
    std::function<void(std::uint32_t)> fn;
  };
  struct UpdateEntry {
    std::uint32_t first, last;
    std::function<void(CmdUi&)> fn;
  };
  std::vector<CommandEntry> commands_;
  std::vector<UpdateEntry> updates_;
};

// Command-state updates on idle: owners of command items (tool bars, status panes) register
// an update here, and the application's idle handler calls runIdleCommandUpdates.
using IdleUpdateToken = int;
IdleUpdateToken addIdleCommandUpdate(std::function<void()> update);
void removeIdleCommandUpdate(IdleUpdateToken token);
void runIdleCommandUpdates();

}  // namespace plat
