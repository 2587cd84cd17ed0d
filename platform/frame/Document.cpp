#include "platform/frame/Document.h"

#include "platform/base/Path.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/frame/DocManager.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/View.h"

namespace plat {

Document::Document() = default;

Document::~Document() {
  for (View* v : views_) v->doc_ = nullptr;
}

void Document::setTitle(const std::string& title) {
  title_ = title;
  for (FrameWindow* f : frames())
    if (f->exists()) f->setText(title);
}

void Document::setPathName(const std::string& path, bool addToRecent) {
  const QFileInfo info(QString::fromStdString(path));
  path_ = info.absoluteFilePath().toStdString();
  setTitle(info.fileName().toStdString());
  if (addToRecent && template_ && template_->docManager()) template_->docManager()->addToRecentFileList(path_);
}

void Document::addView(View* view) {
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  if (view->doc_ && view->doc_ != this) view->doc_->removeView(view);
  views_.push_back(view);
  view->doc_ = this;
}

void Document::removeView(View* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  view->doc_ = nullptr;
  if (views_.empty() && autoDelete_ && !closing_ && template_) template_->documentClosed(this);
}

void Document::updateAllViews(View* sender, LParam hint, void* object) {
  const std::vector<View*> views = views_;
  for (View* v : views)
    if (v != sender && v->exists()) v->onUpdate(sender, hint, object);
}

std::vector<FrameWindow*> Document::frames() const {
  std::vector<FrameWindow*> out;
  for (View* v : views_) {
    FrameWindow* f = v->parentFrame();
    if (f && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
  return out;
}

bool Document::onNewDocument() {
  deleteContents();
  path_.clear();
  modified_ = false;
  error_.clear();
  return true;
}

bool Document::onOpenDocument(const std::string& path) {
  error_.clear();
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error_ = "cannot open " + path;
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error_ = "cannot read " + path;
    return false;
  }
  deleteContents();
  if (!load(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) {
    if (error_.empty()) error_ = "not a document: " + path;
    deleteContents();
    return false;
  }
  modified_ = false;
  return true;
}

bool Document::onSaveDocument(const std::string& path) {
  error_.clear();
  std::vector<std::uint8_t> bytes;
  if (!store(bytes)) {
    if (error_.empty()) error_ = "the document could not be written";
    return false;
  }
  // A temporary file renamed over the old one once every byte is in it.
  if (!writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    error_ = "cannot write " + path;
    return false;
  }
  modified_ = false;
  return true;
}

void Document::onCloseDocument() {
  // The frames go first; the document then goes with its template.
  closing_ = true;
  for (FrameWindow* f : frames())
    if (f->exists()) f->destroy();
  closing_ = false;
  deleteContents();
  if (template_) template_->documentClosed(this);
}

bool Document::doFileSave() {
  if (path_.empty()) {
    std::string path;
    if (!template_ || !template_->docManager() || !template_->docManager()->promptFileName(*this, &path))
      return false;
    return doSave(path, true);
  }
  return doSave(path_, true);
}

bool Document::doSave(const std::string& path, bool replacePath) {
  if (path.empty()) return false;
  if (!onSaveDocument(path)) return false;
  if (replacePath) setPathName(path, true);
  return true;
}

bool Document::onCommand(std::uint32_t id, std::uint32_t code, WindowId from) {
  switch (id) {
    case ID_FILE_SAVE:
      doFileSave();
      return true;
    case ID_FILE_SAVE_AS:
      if (template_ && template_->docManager()) template_->docManager()->saveDocumentAs(*this);
      return true;
    case ID_FILE_CLOSE:
      if (!isModified() || saveModified()) onCloseDocument();
      return true;
    default:
      return false;
  }
}

}  // namespace plat
