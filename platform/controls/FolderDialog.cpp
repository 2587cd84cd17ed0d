// Folder picker on QFileDialog.
#include "platform/controls/FolderDialog.h"

#include <QFileDialog>

#include <filesystem>

namespace plat {

FolderDialog::FolderDialog(const std::string& title, const std::string& initialFolder, Window* parent)
    : CommonDialog(parent), folder_(initialFolder) {
  setTitle(title);
}

bool FolderDialog::accept() {
  std::error_code ec;
  return !folder_.empty() && std::filesystem::is_directory(folder_, ec);
}

bool FolderDialog::runNative() {
  QWidget* parent = parentWindow() ? parentWindow()->widget() : nullptr;
  QString dir = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title()), QString::fromStdString(folder_));
  if (dir.isEmpty()) return false;
  folder_ = dir.toStdString();
  return true;
}

}  // namespace plat
