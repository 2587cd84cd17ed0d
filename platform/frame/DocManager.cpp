#include "platform/frame/DocManager.h"

#include <QFileInfo>

#include "platform/controls/FileDialog.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"

namespace plat {

DocManager::DocManager() = default;

DocManager::~DocManager() = default;

DocTemplate* DocManager::addDocTemplate(std::unique_ptr<DocTemplate> t) {
  if (!t) return nullptr;
  t->manager_ = this;
  templates_.push_back(std::move(t));
  return templates_.back().get();
}

std::vector<DocTemplate*> DocManager::templates() const {
  std::vector<DocTemplate*> out;
  for (auto& t : templates_) out.push_back(t.get());
  return out;
}

std::vector<Document*> DocManager::documents() const {
  std::vector<Document*> out;
  for (auto& t : templates_)
    for (Document* d : t->documents()) out.push_back(d);
  return out;
}

Document* DocManager::openDocumentFile(const std::string& path) {
  if (path.empty() || templates_.empty()) return nullptr;
  const std::string full = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  for (Document* d : documents()) {
    if (d->pathName() != full) continue;
    for (FrameWindow* f : d->frames())
      if (auto* c = dynamic_cast<MdiChild*>(f)) c->activate();
    return d;
  }
  DocTemplate* chosen = templates_.front().get();
  for (auto& t : templates_)
    if (t->matchesFile(full)) {
      chosen = t.get();
      break;
    }
  return chosen->openDocumentFile(full);
}

Document* DocManager::fileNew(int templateIndex) {
  if (templateIndex < 0 || templateIndex >= int(templates_.size())) return nullptr;
  return templates_[templateIndex]->openDocumentFile({});
}

Document* DocManager::fileOpen() {
  std::string filter;
  for (auto& t : templates_) {
    if (t->extension().empty()) continue;
    const std::string pattern = "*" + t->extension();
    filter += pattern + "|" + pattern + "|";
  }
  filter += "*.*|*.*||";
  FileDialog dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter,
                    main_ ? static_cast<Window*>(main_) : nullptr);
  if (dialog.doModal() != IDOK) return nullptr;
  const std::string path = dialog.getPathName();
  if (path.empty()) return nullptr;
  return openDocumentFile(path);
}

bool DocManager::saveDocumentAs(Document& doc) {
  std::string path;
  if (!promptFileName(doc, &path)) return false;
  return doc.doSave(path, true);
}

bool DocManager::saveAllModified() {
  for (Document* d : documents())
    if (d->isModified() && !d->saveModified()) return false;
  return true;
}

void DocManager::closeAllDocuments() {
  for (Document* d : documents()) d->onCloseDocument();
}

void DocManager::addToRecentFileList(const std::string& path) { recent_.add(path); }

Document* DocManager::openRecentFile(int index) {
  if (index < 0 || index >= recent_.size()) return nullptr;
  const std::string path = recent_.files()[index];
  Document* d = openDocumentFile(path);
  if (!d) recent_.remove(index);
  return d;
}

bool DocManager::promptFileName(Document& doc, std::string* path) {
  if (!prompt_) return false;
  std::string p;
  if (!prompt_(doc, &p) || p.empty()) return false;
  *path = p;
  return true;
}

bool DocManager::onCommand(std::uint32_t id, std::uint32_t code, WindowId from) {
  if (id == ID_FILE_NEW) {
    fileNew();
    return true;
  }
  if (id == ID_FILE_OPEN) {
    fileOpen();
    return true;
  }
  if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
    openRecentFile(int(id - ID_FILE_MRU_FILE1));
    return true;
  }
  return false;
}

bool DocManager::hasCommandHandler(std::uint32_t id) {
  return id == ID_FILE_NEW || id == ID_FILE_OPEN || (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST);
}

}  // namespace plat
