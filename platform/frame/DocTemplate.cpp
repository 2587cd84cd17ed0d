#include "platform/frame/DocTemplate.h"

#include <QFileInfo>

#include <algorithm>

#include "platform/base/ClassRegistry.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameInternal.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"

namespace plat {

DocTemplate::DocTemplate(std::uint32_t resourceId, std::string documentClass, std::string frameClass,
                         std::string viewClass)
    : resourceId_(resourceId),
      docClass_(std::move(documentClass)),
      frameClass_(std::move(frameClass)),
      viewClass_(std::move(viewClass)) {}

DocTemplate::~DocTemplate() {
  for (auto& d : docs_) d->template_ = nullptr;
}

void DocTemplate::setStrings(const std::string& newTitle, const std::string& extension) {
  newTitle_ = newTitle;
  extension_ = extension;
}

bool DocTemplate::matchesFile(const std::string& path) const {
  if (extension_.empty()) return false;
  const QString p = QString::fromStdString(path);
  return p.endsWith(QString::fromStdString(extension_), Qt::CaseInsensitive);
}

MdiFrame* DocTemplate::mainFrame() const { return manager_ ? manager_->mainFrame() : nullptr; }

std::vector<Document*> DocTemplate::documents() const {
  std::vector<Document*> out;
  for (auto& d : docs_) out.push_back(d.get());
  return out;
}

FrameWindow* DocTemplate::createNewFrame(Document& doc) { return createNewFrame(doc, {}); }

FrameWindow* DocTemplate::createNewFrame(Document& doc, const std::function<bool(MdiChild&)>& beforeCreate) {
  MdiFrame* main = mainFrame();
  if (!main || !main->exists()) return nullptr;
  MdiChild* frame = main->createChildFrame(frameClass_, doc.title(), Rect{}, beforeCreate);
  if (!frame) return nullptr;
  View* view = frame->onCreateClient(viewClass_, &doc);
  if (!view) {
    frame->destroy();
    return nullptr;
  }
  return frame;
}

Document* DocTemplate::createDocument() {
  std::unique_ptr<Document> owned = ClassRegistry::create<Document>(docClass_);
  if (!owned) return nullptr;
  Document* doc = owned.get();
  doc->template_ = this;
  docs_.push_back(std::move(owned));
  return doc;
}

void DocTemplate::discardDocument(Document* doc) {
  if (!doc) return;
  doc->closing_ = true;
  for (FrameWindow* f : doc->frames())
    if (f->exists()) f->destroy();
  doc->closing_ = false;
  documentClosed(doc);
}

std::string DocTemplate::nextUntitledTitle() { return newTitle_ + std::to_string(++untitledCount_); }

Document* DocTemplate::openDocumentFile(const std::string& path, bool makeVisible) {
  Document* doc = createDocument();
  if (!doc) return nullptr;
  auto drop = [&]() -> Document* {
    discardDocument(doc);
    return nullptr;
  };
  if (path.empty()) doc->title_ = nextUntitledTitle();
  FrameWindow* frame = createNewFrame(*doc);
  if (!frame) return drop();
  if (path.empty()) {
    if (!doc->onNewDocument()) return drop();
  } else {
    if (!doc->onOpenDocument(path)) return drop();
    doc->setPathName(path, true);
  }
  frame->setText(doc->title());
  const std::vector<View*> views = doc->views();
  for (View* v : views)
    if (v->exists()) v->onInitialUpdate();
  if (!views.empty() && views.front()->exists()) frame->setActiveView(views.front());
  if (makeVisible)
    if (auto* child = dynamic_cast<MdiChild*>(frame)) child->activate();
  return doc;
}

void DocTemplate::documentClosed(Document* doc) {
  auto it = std::find_if(docs_.begin(), docs_.end(), [&](auto& d) { return d.get() == doc; });
  if (it == docs_.end()) return;
  std::shared_ptr<Document> gone(std::move(*it));
  docs_.erase(it);
  gone->template_ = nullptr;
  // It may be inside its own handlers (onCloseDocument) now.
  detail::deleteSoon([gone] {});
}

}  // namespace plat
