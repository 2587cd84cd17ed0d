#include "platform/frame/MdiFrame.h"

#include "platform/controls/Menu.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/CaptionButtonsInternal.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/View.h"

namespace plat {

MdiFrame::MdiFrame() : client_(std::make_unique<MdiClient>()), caption_(std::make_unique<CaptionState>()) {
  addCommandRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + kMaxWindowListItems - 1, [this](std::uint32_t id) {
    const auto list = windowList();
    const std::size_t i = id - AFX_IDM_FIRST_MDICHILD;
    if (i < list.size()) mdiActivate(list[i]);
  });
}

MdiFrame::~MdiFrame() {
  destroy();
  client_.reset();
}

bool MdiFrame::createMain(const std::string& title, const Rect& rect, std::uint32_t style, std::uint32_t exStyle,
                          const std::string& className) {
  CreateParams p;
  p.text = title;
  p.rect = rect;
  p.style = style & ~WS_CHILD;
  p.exStyle = exStyle;
  p.className = className.empty() ? std::string("MainFrame") : className;
  return createFrame(p);
}

int MdiFrame::onCreate() {
  if (!client_->createClient(*this)) return -1;
  setClientWindow(client_.get());
  return 0;
}

MdiClient* MdiFrame::mdiClient() const { return client_.get(); }

MdiChild* MdiFrame::createChildFrame(const std::string& frameClass, const std::string& title, const Rect& rect) {
  return createChildFrame(frameClass, title, rect, {});
}

MdiChild* MdiFrame::createChildFrame(const std::string& frameClass, const std::string& title, const Rect& rect,
                                     const std::function<bool(MdiChild&)>& beforeCreate) {
  if (!exists() || !client_->exists()) return nullptr;
  std::unique_ptr<MdiChild> child =
      frameClass.empty() ? std::make_unique<MdiChild>() : ClassRegistry::create<MdiChild>(frameClass);
  if (!child) return nullptr;
  if (beforeCreate && !beforeCreate(*child)) return nullptr;
  if (!child->createChild(*this, title, rect)) return nullptr;
  MdiChild* raw = child.get();
  client_->adopt(std::move(child));
  return raw;
}

MdiChild* MdiFrame::openChildFrame(const std::string& frameClass, const std::string& viewClass,
                                   const std::string& title, Document* doc) {
  MdiChild* child = createChildFrame(frameClass, title);
  if (!child) return nullptr;
  View* v = child->onCreateClient(viewClass, doc);
  if (!v) {
    child->destroy();
    return nullptr;
  }
  v->onInitialUpdate();
  child->activate();
  return child;
}

MdiChild* MdiFrame::activeChild() const { return client_->active(); }

FrameWindow* MdiFrame::activeFrame() {
  MdiChild* c = activeChild();
  return c ? static_cast<FrameWindow*>(c) : this;
}

View* MdiFrame::activeChildView() const {
  MdiChild* c = activeChild();
  return c ? c->activeView() : activeView();
}

void MdiFrame::mdiActivate(MdiChild* child) { client_->activate(child); }
void MdiFrame::mdiNext(bool previous) { client_->next(previous); }
void MdiFrame::mdiMaximize(MdiChild* child) { client_->maximize(child); }
void MdiFrame::mdiRestore(MdiChild* child) { client_->restore(child); }
std::vector<MdiChild*> MdiFrame::windowList() const { return client_->childFrames(); }

std::vector<CmdTarget*> MdiFrame::commandRoute() {
  std::vector<CmdTarget*> route;
  if (MdiChild* c = activeChild(); c && c->exists()) {
    route = c->viewRoute();
    route.push_back(c);
  } else {
    route = viewRoute();
  }
  route.push_back(this);
  appendAppRoute(route);
  return route;
}

void MdiFrame::extendMenu(Menu& menu) {
  if (windowMenu_ < 0) return;
  Menu* popup = menu.getSubMenu(windowMenu_);
  if (!popup) return;
  const auto list = windowList();
  if (!list.empty()) popup->appendSeparator();
  MdiChild* active = activeChild();
  for (std::size_t i = 0; i < list.size() && int(i) < kMaxWindowListItems; ++i) {
    std::uint32_t flags = MF_STRING | (list[i] == active ? MF_CHECKED : 0);
    popup->appendMenu(flags, AFX_IDM_FIRST_MDICHILD + std::uint32_t(i),
                      "&" + std::to_string(i + 1) + " " + list[i]->text());
  }
}

}  // namespace plat
