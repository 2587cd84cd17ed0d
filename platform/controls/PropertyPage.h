// A page of a property sheet: a child dialog from a template, told when it becomes active,
// loses the focus of the sheet, and when the sheet applies, resets or steps through a wizard.
#pragma once

#include "platform/controls/Dialog.h"

namespace plat {

class PropertySheet;

class PropertyPage : public Dialog {
 public:
  PropertyPage() = default;
  explicit PropertyPage(DialogTemplate tpl) : Dialog(std::move(tpl)) {}
  ~PropertyPage() override;

  // The tab or tree text: the template's caption unless set.
  const std::string& title() const { return title_.empty() ? dialogTemplate().caption : title_; }
  void setTitle(const std::string& t) { title_ = t; }
  PropertySheet* sheet() const { return sheet_; }
  // Marks the page changed, which enables the sheet's Apply button.
  void setModified(bool changed = true);
  bool isModified() const { return modified_; }

  // --- what the sheet calls ---
  virtual bool onSetActive();    // true lets the page show; wizard pages set their buttons here
  virtual bool onKillActive();   // false keeps the page (default: the data exchange)
  virtual bool onApply();        // false keeps the sheet open on this page
  virtual void onReset() {}      // cancel
  virtual int onWizardBack() { return 0; }  // 0: the previous page, -1: stay, else a page's template id
  virtual int onWizardNext() { return 0; }  // 0: the next page, -1: stay, else a page's template id
  virtual bool onWizardFinish() { return onKillActive(); }

 protected:
  // Keys go to the sheet: Enter and Escape are its buttons'.
  bool preTranslateMessage(Msg&) override { return false; }
  void onOK() override {}
  void onCancel() override {}

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
  std::string title_;
  bool modified_ = false;
};

}  // namespace plat
