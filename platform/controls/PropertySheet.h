// Property sheets: pages chosen by tabs or by a tree, with OK, Cancel and Apply, or a wizard
// with Back, Next and Finish.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/PropertyPage.h"
#include "platform/ui/Window.h"

namespace plat {

class Button;
class TabCtrl;
class TreeView;

inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;
inline constexpr std::uint32_t PSWIZB_BACK = 0x1;
inline constexpr std::uint32_t PSWIZB_NEXT = 0x2;
inline constexpr std::uint32_t PSWIZB_FINISH = 0x4;
inline constexpr std::uint32_t PSWIZB_DISABLEDFINISH = 0x8;
inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;

class PropertySheet : public Window {
 public:
  enum class Style { Tabs, Tree, Wizard };

  explicit PropertySheet(const std::string& caption = {}, Window* parent = nullptr, int startPage = 0);
  ~PropertySheet() override;

  void setStyle(Style s) { style_ = s; }
  Style sheetStyle() const { return style_; }
  void setWizardMode() { style_ = Style::Wizard; }
  void setCaption(const std::string& c);
  void setTreeWidth(int px) { treeWidth_ = px; }
  // PSH_NOAPPLYNOW: only OK and Cancel (set before the sheet is shown).
  void setNoApplyButton(bool on) { noApply_ = on; }

  // Pages stay owned by the caller. Tree style: a page can go under another page.
  void addPage(PropertyPage& page, PropertyPage* parentPage = nullptr);
  bool removePage(int index);
  // A page going away before the sheet leaves it through here.
  void forgetPage(PropertyPage* page);
  int getPageCount() const { return int(pages_.size()); }
  PropertyPage* getPage(int index) const;
  int getPageIndex(const PropertyPage* page) const;
  PropertyPage* getActivePage() const { return getPage(active_); }
  int getActiveIndex() const { return active_; }
  // Leaves the active page (which may refuse) and shows the other one.
  bool setActivePage(int index);
  bool setActivePage(PropertyPage& page) { return setActivePage(getPageIndex(&page)); }

  // IDOK / IDCANCEL, or ID_WIZFINISH for a finished wizard. The modal hook's answer is pressed
  // as a button id (IDOK, IDCANCEL, ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH).
  int doModal();
  bool createModeless(Window* parent = nullptr);
  bool pressButton(int psbtn);
  void setWizardButtons(std::uint32_t flags);
  void setFinishText(const std::string& text);
  void pageChanged();  // a page's modified flag changed
  void endSheet(int result);
  bool hasEnded() const { return ended_; }
  int result() const { return result_; }
  Window* button(int id) const;
  TreeView* tree() const { return tree_.get(); }
  TabCtrl* tabs() const { return tab_.get(); }

 protected:
  // After the sheet has made its selector, its buttons and its first page, before it shows.
  virtual bool onInitDialog() { return true; }
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override;
  bool onNotify(WParam w, NotifyHeader* header, LParam* result) override;
  bool preTranslateMessage(Msg& msg) override;
  void onClose() override;

 private:
  struct Entry {
    PropertyPage* page;
    PropertyPage* parent;
    std::uintptr_t treeItem;
  };
  bool build(WindowId owner, bool visible);
  void layout();
  Rect pageRect() const;
  bool activate(int index);
  bool apply();
  void pressId(int id);
  void wizardStep(bool next);

  std::string caption_;
  WindowId parentId_ = 0;
  int start_ = 0;
  Style style_ = Style::Tabs;
  bool noApply_ = false;
  std::vector<Entry> pages_;
  int active_ = -1;
  int treeWidth_ = 150;
  Size pageSize_{};
  std::unique_ptr<TabCtrl> tab_;
  std::unique_ptr<TreeView> tree_;
  std::vector<std::unique_ptr<Button>> buttons_;
  bool ended_ = false;
  bool modal_ = false;
  int result_ = 0;
  bool syncingSelection_ = false;
  class LocalLoop* loop_ = nullptr;
};

}  // namespace plat
