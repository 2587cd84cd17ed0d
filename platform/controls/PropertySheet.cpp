// Property sheets: page area, tab or tree selector, the buttons and the wizard steps.
#include "platform/controls/PropertySheet.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/controls/Button.h"
#include "platform/controls/ModalRun.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/ScreenPlace.h"

namespace plat {

namespace {
constexpr int kMargin = 7;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kGap = 6;
constexpr int kTabH = 24;
constexpr int kSelectorId = 0x3020;
}  // namespace

// A page that goes before its sheet leaves it, so the sheet never reaches a freed page.
PropertyPage::~PropertyPage() {
  if (sheet_) sheet_->forgetPage(this);
}

void PropertyPage::setModified(bool changed) {
  modified_ = changed;
  if (sheet_) sheet_->pageChanged();
}

bool PropertyPage::onSetActive() { return true; }
bool PropertyPage::onKillActive() { return updateData(true); }
bool PropertyPage::onApply() {
  modified_ = false;
  return true;
}

PropertySheet::PropertySheet(const std::string& caption, Window* parent, int startPage)
    : caption_(caption), parentId_(parent ? parent->id() : 0), start_(startPage) {}

PropertySheet::~PropertySheet() {
  destroy();
  for (Entry& e : pages_) e.page->sheet_ = nullptr;
}

void PropertySheet::setCaption(const std::string& c) {
  caption_ = c;
  if (exists()) setText(c);
}

void PropertySheet::addPage(PropertyPage& page, PropertyPage* parentPage) {
  page.sheet_ = this;
  pages_.push_back({&page, parentPage, 0});
  if (!exists()) return;
  // Added to a running sheet: it shows in the selector and is made when first shown.
  const int i = int(pages_.size()) - 1;
  if (tab_) tab_->insertItem(i, page.title());
  if (tree_) {
    TreeItem parent = TVI_ROOT;
    if (parentPage)
      for (const Entry& e : pages_)
        if (e.page == parentPage) parent = e.treeItem;
    pages_[i].treeItem = tree_->insertItem(page.title(), parent);
    tree_->setItemData(pages_[i].treeItem, std::uintptr_t(i));
  }
}

bool PropertySheet::removePage(int index) {
  if (index < 0 || index >= int(pages_.size())) return false;
  PropertyPage* p = pages_[index].page;
  if (index == active_) {
    active_ = -1;
    if (p->exists()) p->show(SW_HIDE);
  } else if (index < active_) {
    --active_;
  }
  if (p->exists()) p->destroy();
  p->sheet_ = nullptr;
  if (tab_) tab_->deleteItem(index);
  if (tree_ && pages_[index].treeItem) tree_->deleteItem(pages_[index].treeItem);
  pages_.erase(pages_.begin() + index);
  if (tree_)
    for (int i = 0; i < int(pages_.size()); ++i) tree_->setItemData(pages_[i].treeItem, std::uintptr_t(i));
  if (active_ < 0 && !pages_.empty() && exists()) activate(std::min(index, int(pages_.size()) - 1));
  return true;
}

void PropertySheet::forgetPage(PropertyPage* page) {
  const int index = getPageIndex(page);
  if (index < 0) return;
  // A running sheet takes the page out of its selector; a closed one only drops the entry.
  if (exists()) {
    removePage(index);
    return;
  }
  page->sheet_ = nullptr;
  pages_.erase(pages_.begin() + index);
  if (active_ == index) active_ = -1;
  else if (index < active_) --active_;
}

PropertyPage* PropertySheet::getPage(int index) const {
  return index >= 0 && index < int(pages_.size()) ? pages_[index].page : nullptr;
}

int PropertySheet::getPageIndex(const PropertyPage* page) const {
  for (int i = 0; i < int(pages_.size()); ++i)
    if (pages_[i].page == page) return i;
  return -1;
}

Window* PropertySheet::button(int id) const {
  for (auto& b : buttons_)
    if (int(b->controlId()) == id) return b.get();
  return nullptr;
}

Rect PropertySheet::pageRect() const {
  int left = kMargin, top = kMargin;
  if (style_ == Style::Tree) left += treeWidth_ + kGap;
  if (style_ == Style::Tabs) top += kTabH;
  return Rect{left, top, left + pageSize_.cx, top + pageSize_.cy};
}

bool PropertySheet::build(WindowId owner, bool visible) {
  pageSize_ = Size{200, 120};
  for (Entry& e : pages_) {
    Size s = e.page->templatePixelSize();
    pageSize_.cx = std::max(pageSize_.cx, s.cx);
    pageSize_.cy = std::max(pageSize_.cy, s.cy);
  }
  const Rect pr = pageRect();
  const int clientW = pr.right + kMargin;
  const int clientH = pr.bottom + kGap + kButtonH + kMargin;
  CreateParams p;
  p.className = "PropertySheet";
  p.text = caption_;
  p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  p.owner = owner;
  p.rect = centredOnOwner(Window::fromId(owner), clientW, clientH);
  if (!create(p)) return false;
  setBackgroundColor(rgb(240, 240, 240));
  ended_ = false;
  result_ = 0;

  if (style_ == Style::Tabs) {
    tab_ = std::make_unique<TabCtrl>();
    tab_->create(WS_VISIBLE, Rect{kMargin, kMargin, pr.right, pr.top}, *this, kSelectorId);
    for (int i = 0; i < int(pages_.size()); ++i) tab_->insertItem(i, pages_[i].page->title());
  } else if (style_ == Style::Tree) {
    tree_ = std::make_unique<TreeView>();
    tree_->create(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_VISIBLE,
                  Rect{kMargin, kMargin, kMargin + treeWidth_, pr.bottom}, *this, kSelectorId);
    for (int i = 0; i < int(pages_.size()); ++i) {
      TreeItem parent = TVI_ROOT;
      if (pages_[i].parent)
        for (int k = 0; k < i; ++k)
          if (pages_[k].page == pages_[i].parent) parent = pages_[k].treeItem;
      pages_[i].treeItem = tree_->insertItem(pages_[i].page->title(), parent);
      tree_->setItemData(pages_[i].treeItem, std::uintptr_t(i));
    }
    for (Entry& e : pages_) tree_->expand(e.treeItem, TVE_EXPAND);
  }

  struct Def {
    int id;
    const char* text;
  };
  std::vector<Def> defs;
  if (style_ == Style::Wizard) defs = {{ID_WIZBACK, "< 上一步(&B)"}, {ID_WIZNEXT, "下一步(&N) >"}, {ID_WIZFINISH, "完成"}, {IDCANCEL, "取消"}};
  else if (noApply_) defs = {{IDOK, "确定"}, {IDCANCEL, "取消"}};
  else defs = {{IDOK, "确定"}, {IDCANCEL, "取消"}, {ID_APPLY_NOW, "应用(&A)"}};
  int bx = clientW - kMargin - int(defs.size()) * kButtonW - (int(defs.size()) - 1) * kGap;
  const int by = clientH - kMargin - kButtonH;
  buttons_.clear();
  for (const Def& d : defs) {
    auto b = std::make_unique<Button>();
    std::uint32_t style = WS_VISIBLE | WS_TABSTOP | ((d.id == IDOK || d.id == ID_WIZNEXT) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b->create(d.text, style, Rect{bx, by, bx + kButtonW, by + kButtonH}, *this, std::uint32_t(d.id));
    bx += kButtonW + kGap;
    buttons_.push_back(std::move(b));
  }
  if (Window* apply = button(ID_APPLY_NOW)) apply->enable(false);
  if (style_ == Style::Wizard) {
    // Finish shares Next's place until a page asks for it.
    if (Window* fin = button(ID_WIZFINISH)) {
      fin->moveWindow(button(ID_WIZNEXT)->rectInParent());
      fin->show(SW_HIDE);
    }
  }
  active_ = -1;
  if (!pages_.empty()) activate(std::clamp(start_, 0, int(pages_.size()) - 1));
  if (exists()) onInitDialog();
  if (visible && exists()) show(SW_SHOW);
  return exists();
}

bool PropertySheet::activate(int index) {
  if (index < 0 || index >= int(pages_.size())) return false;
  PropertyPage* page = pages_[index].page;
  if (!page->exists() && !page->createAsChild(*this, pageRect())) return false;
  if (!page->onSetActive()) return false;
  if (active_ >= 0 && active_ != index) {
    if (PropertyPage* old = getPage(active_); old && old->exists()) old->show(SW_HIDE);
  }
  active_ = index;
  page->moveWindow(pageRect());
  page->show(SW_SHOW);
  syncingSelection_ = true;
  if (tab_) tab_->setCurSel(index);
  if (tree_) tree_->selectItem(pages_[index].treeItem);
  syncingSelection_ = false;
  return true;
}

bool PropertySheet::setActivePage(int index) {
  if (index < 0 || index >= int(pages_.size())) return false;
  if (!exists()) {
    start_ = index;
    return true;
  }
  if (index == active_) return true;
  if (PropertyPage* cur = getActivePage(); cur && cur->exists() && !cur->onKillActive()) return false;
  return activate(index);
}

void PropertySheet::pageChanged() {
  bool any = false;
  for (const Entry& e : pages_) any = any || e.page->isModified();
  if (Window* apply = button(ID_APPLY_NOW)) apply->enable(any);
}

bool PropertySheet::apply() {
  if (PropertyPage* cur = getActivePage(); cur && cur->exists() && !cur->onKillActive()) return false;
  for (int i = 0; i < int(pages_.size()); ++i) {
    PropertyPage* p = pages_[i].page;
    if (!p->exists()) continue;
    if (!p->onApply()) {
      if (i != active_) activate(i);
      return false;
    }
  }
  pageChanged();
  return true;
}

void PropertySheet::wizardStep(bool next) {
  PropertyPage* cur = getActivePage();
  if (!cur) return;
  int target = next ? cur->onWizardNext() : cur->onWizardBack();
  if (target == -1) return;
  int index = next ? active_ + 1 : active_ - 1;
  if (target != 0) {
    index = -1;
    for (int i = 0; i < int(pages_.size()); ++i)
      if (int(pages_[i].page->dialogTemplate().id) == target) index = i;
  }
  if (index < 0 || index >= int(pages_.size())) return;
  if (next && !cur->onKillActive()) return;
  activate(index);
}

void PropertySheet::setWizardButtons(std::uint32_t flags) {
  if (Window* back = button(ID_WIZBACK)) back->enable(flags & PSWIZB_BACK);
  Window* next = button(ID_WIZNEXT);
  Window* fin = button(ID_WIZFINISH);
  if (!next || !fin) return;
  const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
  next->show(finish ? SW_HIDE : SW_SHOW);
  next->enable(flags & PSWIZB_NEXT);
  fin->show(finish ? SW_SHOW : SW_HIDE);
  fin->enable(flags & PSWIZB_FINISH);
}

void PropertySheet::setFinishText(const std::string& text) {
  if (auto* fin = dynamic_cast<Button*>(button(ID_WIZFINISH))) fin->setText(text);
  setWizardButtons(PSWIZB_FINISH | PSWIZB_BACK);
}

void PropertySheet::endSheet(int result) {
  result_ = result;
  ended_ = true;
  if (loop_) loop_->exit(result);
  if (!modal_ && exists()) show(SW_HIDE);
}

void PropertySheet::pressId(int id) {
  if (Window* b = button(id); b && (!b->isEnabled() || !(b->style() & WS_VISIBLE))) return;
  switch (id) {
    case IDOK:
      if (apply()) endSheet(IDOK);
      break;
    case ID_APPLY_NOW: apply(); break;
    case IDCANCEL:
      for (Entry& e : pages_)
        if (e.page->exists()) e.page->onReset();
      endSheet(IDCANCEL);
      break;
    case ID_WIZBACK: wizardStep(false); break;
    case ID_WIZNEXT: wizardStep(true); break;
    case ID_WIZFINISH:
      if (PropertyPage* cur = getActivePage(); cur && !cur->onWizardFinish()) break;
      endSheet(ID_WIZFINISH);
      break;
    default: endSheet(id); break;
  }
}

bool PropertySheet::pressButton(int psbtn) {
  static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
  if (psbtn < 0 || psbtn >= int(std::size(ids))) return false;
  pressId(ids[psbtn]);
  return true;
}

bool PropertySheet::onCommand(std::uint32_t id, std::uint32_t code, WindowId) {
  if (code != BN_CLICKED) return false;
  pressId(int(id));
  return true;
}

bool PropertySheet::onNotify(WParam, NotifyHeader* h, LParam* result) {
  if (!h || h->idFrom != std::uintptr_t(kSelectorId) || syncingSelection_) return false;
  switch (h->code) {
    case TCN_SELCHANGING:
    case TVN_SELCHANGING: {
      PropertyPage* cur = getActivePage();
      *result = (cur && cur->exists() && !cur->onKillActive()) ? 1 : 0;
      return true;
    }
    case TCN_SELCHANGE:
      activate(tab_->getCurSel());
      return true;
    case TVN_SELCHANGED: {
      auto* nm = reinterpret_cast<NmTreeView*>(h);
      if (nm->itemNew.hItem) activate(int(nm->itemNew.lParam));
      return true;
    }
    default: return false;
  }
}

bool PropertySheet::preTranslateMessage(Msg& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  // Tab walks the active page as a dialog's own controls are walked; from a self-drawn control
  // (the hot-key box) nothing else moves it on.
  if (msg.wParam == VK_TAB) {
    PropertyPage* page = getActivePage();
    if (!page || !page->exists()) return false;
    // Only a key from inside the page: the sheet's own buttons keep Qt's order.
    for (const Window* w = Window::fromId(msg.window); w; w = w->parent())
      if (w == page) return page->Dialog::preTranslateMessage(msg);
    return false;
  }
  if (msg.wParam == VK_ESCAPE) {
    pressId(IDCANCEL);
    return true;
  }
  if (msg.wParam == VK_RETURN) {
    Window* t = Window::fromId(msg.window);
    if (t && (t->style() & ES_MULTILINE) && (t->style() & ES_WANTRETURN)) return false;
    if (style_ != Style::Wizard) pressId(IDOK);
    else if (Window* fin = button(ID_WIZFINISH); fin && (fin->style() & WS_VISIBLE)) pressId(ID_WIZFINISH);
    else pressId(ID_WIZNEXT);
    return true;
  }
  return false;
}

void PropertySheet::onClose() { pressId(IDCANCEL); }

int PropertySheet::doModal() {
  if (exists()) return -1;
  Window* owner = Window::fromId(parentId_);
  modal_ = true;
  if (!build(owner ? owner->topLevel()->id() : 0, false)) {
    modal_ = false;
    return -1;
  }
  const WindowId me = id();
  ModalRequest req;
  req.kind = ModalRequest::Kind::Dialog;
  req.window = me;
  req.className = className();
  req.caption = caption_;
  runModal(*this, req, ended_, result_, loop_, [this](int answer) { pressId(answer); },
           [this](int code) { endSheet(code); });
  const int r = result_;
  // The pages' windows go with the sheet; the page objects stay with the caller.
  if (isWindow(me)) destroy();
  tab_.reset();
  tree_.reset();
  buttons_.clear();
  active_ = -1;
  modal_ = false;
  return r;
}

bool PropertySheet::createModeless(Window* parent) {
  if (exists()) return false;
  if (parent) parentId_ = parent->id();
  Window* owner = Window::fromId(parentId_);
  modal_ = false;
  return build(owner ? owner->topLevel()->id() : 0, true);
}

}  // namespace plat
