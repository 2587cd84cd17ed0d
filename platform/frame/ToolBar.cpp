#include "platform/frame/ToolBar.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/controls/CmdTarget.h"
#include "platform/frame/FrameWindow.h"

namespace plat {

struct ToolBar::Impl {
  QToolBar* bar = nullptr;
  ImageList images;
  std::vector<ToolButton> buttons;
  std::vector<QAction*> actions;
  IdleUpdateToken idle = 0;
  bool hasIdle = false;
};

ToolBar::ToolBar() : t_(std::make_unique<Impl>()) {}

ToolBar::~ToolBar() {
  if (t_->hasIdle) removeIdleCommandUpdate(t_->idle);
  destroy();
}

bool ToolBar::createBar(FrameWindow& frame, std::uint32_t barStyle, std::uint32_t id) {
  auto* bar = new QToolBar;
  bar->setMovable(false);
  t_->bar = bar;
  if (!createBarWidget(frame, id, "ToolBar", bar)) {
    t_->bar = nullptr;
    return false;
  }
  setBarStyle(barStyle);
  const WindowId me = this->id();
  t_->idle = addIdleCommandUpdate([me] {
    if (auto* tb = dynamic_cast<ToolBar*>(Window::fromId(me))) tb->updateCommandUi();
  });
  t_->hasIdle = true;
  const DockSide side = dockSideOfStyle(barStyle);
  frame.dockControlBar(*this, side == DockSide::Floating ? DockSide::Top : side);
  return true;
}

bool ToolBar::loadImageStrip(const Image& strip, int cx, Color mask) {
  ImageList list;
  if (!list.createFromStrip(strip, cx, mask)) return false;
  setImageList(list);
  return true;
}

void ToolBar::setImageList(const ImageList& images) {
  t_->images = images;
  if (!t_->buttons.empty()) setButtons(std::vector<ToolButton>(t_->buttons));
}

const ImageList& ToolBar::imageList() const { return t_->images; }

bool ToolBar::setButtons(const std::vector<ToolButton>& buttons) {
  if (!t_->bar) return false;
  t_->bar->clear();
  t_->actions.clear();
  t_->buttons = buttons;
  const Size is = t_->images.imageSize();
  if (is.cx > 0 && is.cy > 0) t_->bar->setIconSize(QSize(is.cx, is.cy));
  for (const ToolButton& b : t_->buttons) {
    if (b.style & TBSTYLE_SEP) {
      t_->actions.push_back(t_->bar->addSeparator());
      continue;
    }
    auto* a = new QAction(t_->bar);
    if (b.image >= 0 && b.image < t_->images.count()) {
      const Image img = t_->images.image(b.image);
      if (const QImage* q = img.bitmap().image()) a->setIcon(QIcon(QPixmap::fromImage(*q)));
    }
    if (!b.text.empty()) a->setText(QString::fromStdString(b.text));
    a->setToolTip(QString::fromStdString(b.tip));
    a->setCheckable((b.style & TBSTYLE_CHECK) != 0);
    const std::uint32_t cmd = b.id;
    QObject::connect(a, &QAction::triggered, t_->bar, [this, cmd] {
      if (FrameWindow* f = dockFrame(); f && f->exists())
        postMessage(f->id(), WM_COMMAND, makeWParam(cmd, 0), LParam(id()));
    });
    t_->bar->addAction(a);
    if (b.style & TBSTYLE_DROPDOWN) {
      if (auto* tb = qobject_cast<QToolButton*>(t_->bar->widgetForAction(a))) {
        // The arrow asks the owner for its menu instead of showing one of Qt's.
        auto* m = new QMenu(tb);
        tb->setMenu(m);
        tb->setPopupMode(QToolButton::MenuButtonPopup);
        QObject::connect(m, &QMenu::aboutToShow, tb, [this, cmd, m] {
          QTimer::singleShot(0, m, [m] { m->close(); });
          dropDown(cmd);
        });
      }
    }
    t_->actions.push_back(a);
  }
  return true;
}

int ToolBar::buttonCount() const { return int(t_->buttons.size()); }

int ToolBar::commandToIndex(std::uint32_t id) const {
  for (std::size_t i = 0; i < t_->buttons.size(); ++i)
    if (!(t_->buttons[i].style & TBSTYLE_SEP) && t_->buttons[i].id == id) return int(i);
  return -1;
}

ToolButton ToolBar::button(int index) const {
  return index >= 0 && index < buttonCount() ? t_->buttons[index] : ToolButton{};
}

Rect ToolBar::itemRect(int index) const {
  if (index < 0 || index >= buttonCount() || !t_->bar) return {};
  const QRect g = t_->bar->actionGeometry(t_->actions[index]);
  return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

bool ToolBar::setButtonTip(std::uint32_t id, const std::string& tip) {
  const int i = commandToIndex(id);
  if (i < 0) return false;
  t_->buttons[i].tip = tip;
  t_->actions[i]->setToolTip(QString::fromStdString(tip));
  return true;
}

std::string ToolBar::buttonTip(std::uint32_t id) const {
  const int i = commandToIndex(id);
  if (i < 0) return {};
  QWidget* w = t_->bar->widgetForAction(t_->actions[i]);
  return (w ? w->toolTip() : t_->actions[i]->toolTip()).toStdString();
}

void ToolBar::enableButton(std::uint32_t id, bool on) {
  const int i = commandToIndex(id);
  if (i >= 0) t_->actions[i]->setEnabled(on);
}

bool ToolBar::isButtonEnabled(std::uint32_t id) const {
  const int i = commandToIndex(id);
  return i >= 0 && t_->actions[i]->isEnabled();
}

void ToolBar::checkButton(std::uint32_t id, bool on) {
  const int i = commandToIndex(id);
  if (i >= 0) t_->actions[i]->setChecked(on);
}

bool ToolBar::isButtonChecked(std::uint32_t id) const {
  const int i = commandToIndex(id);
  return i >= 0 && t_->actions[i]->isChecked();
}

bool ToolBar::clickButton(std::uint32_t id) {
  const int i = commandToIndex(id);
  if (i < 0 || !t_->actions[i]->isEnabled()) return false;
  t_->actions[i]->trigger();
  return true;
}

bool ToolBar::dropDown(std::uint32_t id) {
  const int i = commandToIndex(id);
  if (i < 0 || !(t_->buttons[i].style & TBSTYLE_DROPDOWN)) return false;
  FrameWindow* f = dockFrame();
  if (!f || !f->exists()) return false;
  NmToolBar nm;
  nm.hdr.from = this->id();
  nm.hdr.idFrom = controlId();
  nm.hdr.code = TBN_DROPDOWN;
  nm.item = id;
  nm.button = itemRect(i);
  f->send(WM_NOTIFY, controlId(), LParam(&nm));
  return true;
}

void ToolBar::updateCommandUi() {
  FrameWindow* f = dockFrame();
  if (!f || !f->exists()) return;
  for (std::size_t i = 0; i < t_->buttons.size(); ++i) {
    const ToolButton& b = t_->buttons[i];
    if (b.style & TBSTYLE_SEP) continue;
    CmdUi ui(b.id);
    if (!f->routeUpdate(ui)) continue;
    if (ui.enableSet()) t_->actions[i]->setEnabled(ui.enabled());
    if (ui.checkSet()) t_->actions[i]->setChecked(ui.check() != 0);
  }
}

}  // namespace plat
