#include "platform/frame/MdiChild.h"

#include "platform/frame/Document.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"

namespace plat {

MdiChild::MdiChild() = default;

MdiChild::~MdiChild() { destroy(); }

bool MdiChild::createChild(MdiFrame& main, const std::string& title, const Rect& rect, std::uint32_t style) {
  MdiClient* client = main.mdiClient();
  if (!client || !client->exists()) return false;
  main_ = &main;
  style = creationStyle(style);
  CreateParams p;
  p.parent = client;
  p.text = title;
  p.style = (style | WS_CHILD) & ~WS_VISIBLE;
  p.rect = rect.isEmpty() ? client->clientRect() : rect;
  p.className = "MDIChild";
  if (!createFrame(p)) return false;
  setText(title);
  client->added(this);
  if (style & WS_VISIBLE) show(SW_SHOW);
  // A new frame opens maximised when asked to by its style or when the active one is.
  if ((style & WS_MAXIMIZE) || client->maximized()) maximize();
  return true;
}

View* MdiChild::onCreateClient(const std::string& viewClass, Document* doc) {
  View* v = createView(viewClass, doc);
  if (v) setActiveView(v, false);
  return v;
}

void MdiChild::activate() {
  if (client_) client_->activate(this);
}

void MdiChild::maximize() {
  if (client_) client_->maximize(this);
}

void MdiChild::restore() {
  if (client_) client_->restore(this);
}

bool MdiChild::isMaximized() const { return client_ && client_->maximized() && zoomed_; }

WindowPlacement MdiChild::windowPlacement() const {
  WindowPlacement p;
  const bool maximized = isMaximized();
  p.showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  if (exists()) p.normalRect = maximized ? normalRect_ : rectInParent();
  return p;
}

bool MdiChild::setWindowPlacement(const WindowPlacement& placement) {
  if (placement.length != WindowPlacement::kSize || !exists()) return false;
  if (isMaximized()) {
    normalRect_ = placement.normalRect;
  } else {
    moveWindow(placement.normalRect);
  }
  if (placement.showCmd == SW_SHOWMAXIMIZED && !isMaximized()) maximize();
  return true;
}

bool MdiChild::isActive() const { return client_ && client_->active() == this; }

bool MdiChild::canClose() {
  Document* doc = activeDocument();
  if (!doc || !doc->isModified() || doc->frames().size() > 1) return true;
  return doc->saveModified();
}

void MdiChild::close() {
  if (!exists() || !canClose()) return;
  if (client_) {
    client_->destroyChild(this);
  } else {
    destroy();
  }
}

void MdiChild::onClose() { close(); }

}  // namespace plat
