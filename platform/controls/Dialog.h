// Dialogs from templates declared in code, modal or modeless, with dialog units from the
// dialog font, default and cancel buttons, tab order and data exchange.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/CmdTarget.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/paint/Font.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/Window.h"

namespace plat {

class Button;
class DataExchange;
class LocalLoop;
class Menu;

class Dialog : public Window, public CmdTarget {
 public:
  Dialog() = default;
  explicit Dialog(DialogTemplate tpl, Window* parent = nullptr);
  ~Dialog() override;

  void setTemplate(DialogTemplate tpl) { tpl_ = std::move(tpl); }
  const DialogTemplate& dialogTemplate() const { return tpl_; }
  void setParentWindow(Window* parent) { parentId_ = parent ? parent->id() : 0; }

  // Runs the dialog modally and returns the code given to endDialog (-1 when it could not
  // be made). A test's modal hook answers it: the answer is pressed as a button id, so
  // IDOK runs onOK and its data exchange.
  int doModal();
  // A modeless dialog (parent null: a top-level window of its own).
  bool createModeless(Window* parent = nullptr);
  // A dialog as a child window (property pages, dialog bars).
  bool createAsChild(Window& parent, const Rect& rect);
  void endDialog(int result);
  bool isModal() const { return modal_; }
  bool hasEnded() const { return ended_; }
  int result() const { return result_; }

  // A menu bar above the client area, as a dialog template's menu gives one. Set before the
  // dialog is made, the window grows by the bar and the template's client size stays; set
  // later, the client area shrinks. A chosen item posts WM_COMMAND to the dialog; each pop-up
  // gets WM_INITMENUPOPUP and the dialog's command updates as it opens.
  void setMenu(const Menu& menu);
  const Menu* menu() const { return menu_.get(); }
  // The bar in the window's own coordinates (the client area starts below it); empty without.
  Rect menuBarRect() const;

  // Controls made from the template bind to these objects instead of plain ones (a class of
  // its own for a control, as the system's dialogs subclass theirs).
  void bindControl(int id, Window& control);
  // Whether the control is an object bound with bindControl (not one the dialog made).
  bool isBoundControl(const Window& control) const;
  Window* item(int id) const;
  template <class T>
  T* itemAs(int id) const { return dynamic_cast<T*>(item(id)); }
  std::vector<Window*> items() const;

  void setDlgItemText(int id, const std::string& text);
  std::string getDlgItemText(int id) const;
  void setDlgItemInt(int id, long value, bool isSigned = true);
  long getDlgItemInt(int id, bool* ok = nullptr, bool isSigned = true) const;
  void checkDlgButton(int id, int check);
  int isDlgButtonChecked(int id) const;
  void checkRadioButton(int firstId, int lastId, int checkId);
  int getCheckedRadioButton(int firstId, int lastId) const;  // 0 when none
  void gotoDlgCtrl(Window* control);
  void nextDlgCtrl(bool previous = false);
  // Gives the keyboard to the control of this dialog that had it last, else to the first tab
  // stop, else to the dialog itself, as a dialog taking the focus does on the desktop.
  void focusControl();
  void setDefId(int id);
  int getDefId() const { return defId_; }

  // The template's client size in pixels (works before the window exists).
  Size templatePixelSize();
  // Dialog units of the template font to pixels.
  Rect mapDialogRect(const DluRect& r) const;
  Size baseUnits() const { return base_; }
  const Font& dialogFont() const { return font_; }
  // Tests: the template fonts measured since the start, by every dialog.
  static std::size_t fontMeasurementsForTests();

  // Data exchange between the controls and the members: save reads the controls.
  bool updateData(bool save = true);
  // What a button press does (the modal hook presses its answer through this).
  void pressButton(int id);

  // Handles IDOK / IDCANCEL and routes other ids to the handler tables.
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override;
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 protected:
  // After the controls exist; true lets the dialog focus the first tab stop.
  virtual bool onInitDialog();
  virtual void doDataExchange(DataExchange& dx) {}
  virtual void onOK();
  virtual void onCancel();
  bool preTranslateMessage(Msg& msg) override;
  void onClose() override;
  // What the modal hook is told about this dialog (message boxes say more).
  virtual void describeModal(ModalRequest& req) const {}
  // Creates the window and the template's controls.
  bool build(const CreateParams& params);
  // A dialog with a modal loop of its own runs it here (the window exists, not shown yet) and
  // returns the modal result; false keeps the standard loop.
  virtual bool hasOwnModalLoop() const { return false; }
  virtual int runOwnModalLoop() { return -1; }
  // Runs a loop as the dialog's modal loop: endDialog ends it.
  int execModalLoop(LocalLoop& loop);

 private:
  std::unique_ptr<Window> makeControl(const DlgItem& it, const Rect& px);
  bool buildControls();
  void computeBaseUnits();
  Window* firstTabStop() const;
  // The visible, enabled push button whose text underlines the upper-case key, or none.
  Button* mnemonicButton(char key) const;
  // Alt and a label's underlined letter: the keyboard goes to the first control after the label
  // that takes it; false when no label underlines the key.
  bool focusAfterLabel(std::uint32_t vk);
  // Makes or refills the bar of menu_; grow keeps the client size by growing the window.
  void attachMenuBar(bool grow);
  void placeMenuBar();

  DialogTemplate tpl_;
  WindowId parentId_ = 0;
  Font font_;  // the template font base_ was measured with
  Size base_{6, 12};
  std::vector<std::unique_ptr<Window>> owned_;
  std::unordered_map<int, Window*> bound_;
  std::vector<Window*> order_;  // controls in template order
  int defId_ = 1;
  bool modal_ = false;
  bool ended_ = false;
  int result_ = 0;
  LocalLoop* loop_ = nullptr;
  std::shared_ptr<Menu> menu_;
};

}  // namespace plat
