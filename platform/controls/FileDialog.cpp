// File dialogs on QFileDialog, with the checks of the original's flags.
#include "platform/controls/FileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"

namespace plat {

namespace fs = std::filesystem;

FileDialog::FileDialog(bool open, const std::string& defExt, const std::string& fileName, std::uint32_t flags,
                       const std::string& filter, Window* parent)
    : CommonDialog(parent), open_(open), defExt_(defExt), fileName_(fileName), flags_(flags), filters_(parseFilter(filter)) {
  setTitle(open ? "打开" : "另存为");
}

std::vector<std::pair<std::string, std::string>> FileDialog::parseFilter(const std::string& filter) {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string> parts;
  std::string cur;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the "||" end
    out.push_back({parts[i], parts[i + 1]});
  }
  return out;
}

std::string FileDialog::nativeFilter(const std::string& name, const std::string& patterns) {
  // A name that ends with its patterns in parentheses shows them already: they are not added twice.
  std::string shown = name;
  const std::size_t open = name.rfind('(');
  if (open != std::string::npos && name.back() == ')') shown = name.substr(0, open);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  // Each pattern as given, in lower and in upper case: the original's file system matched them
  // in any case, so "*.EXP" finds "a.exp" too.
  std::vector<std::string> list;
  const auto add = [&list](const std::string& p) {
    if (!p.empty() && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
  };
  std::size_t from = 0;
  while (from <= patterns.size()) {
    std::size_t end = patterns.find(';', from);
    if (end == std::string::npos) end = patterns.size();
    const std::string one = patterns.substr(from, end - from);
    from = end + 1;
    add(one);
    add(toLowerAscii(one));
    add(toUpperAscii(one));
  }
  std::string joined;
  for (const std::string& p : list) joined += (joined.empty() ? "" : " ") + p;
  return shown + " (" + joined + ")";
}

void FileDialog::setAnswer(const std::string& path, int filterIndex) {
  paths_ = {path};
  filterIndex_ = filterIndex;
}

void FileDialog::setAnswers(const std::vector<std::string>& paths) { paths_ = paths; }

std::string FileDialog::getFileName() const { return fs::path(getPathName()).filename().string(); }
std::string FileDialog::getFileTitle() const { return fs::path(getPathName()).stem().string(); }
std::string FileDialog::getFolderPath() const { return fs::path(getPathName()).parent_path().string(); }

std::string FileDialog::getFileExt() const {
  std::string e = fs::path(getPathName()).extension().string();
  return e.empty() ? e : e.substr(1);
}

bool FileDialog::accept() {
  if (paths_.empty() || paths_.front().empty()) return false;
  for (std::string& p : paths_) {
    fs::path path(p);
    // A name typed without an extension gets the default one.
    if (!defExt_.empty() && !path.has_extension()) {
      p += "." + defExt_;
      path = fs::path(p);
    }
    std::error_code ec;
    if ((flags_ & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && path.has_parent_path() &&
        !fs::is_directory(path.parent_path(), ec)) {
      messageBox(parentWindow(), path.parent_path().string() + "\n路径不存在。\n请检查路径是否正确。", title(),
                 MB_OK | MB_ICONWARNING);
      return false;
    }
    if (open_ && (flags_ & OFN_FILEMUSTEXIST) && !fs::exists(path, ec)) {
      messageBox(parentWindow(), path.filename().string() + "\n找不到文件。\n请检查文件名是否正确。", title(),
                 MB_OK | MB_ICONWARNING);
      return false;
    }
    if (!open_ && (flags_ & OFN_OVERWRITEPROMPT) && fs::exists(path, ec)) {
      if (messageBox(parentWindow(), path.filename().string() + " 已存在。\n要替换它吗？", title(),
                     MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    }
  }
  return true;
}

namespace {

// The list's columns in the program's own words: Chinese titles, dates as the rest of the
// program writes them, a type for every file.
class ReadableColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() >= 1 && index.column() <= 3) {
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QString path = files->filePath(mapToSource(index));
        const std::string text = fileDialogColumnText(path.toStdString(), index.column());
        if (!text.empty() || index.column() == 1) return QString::fromStdString(text);
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const kTitles[] = {"名称", "大小", "类型", "修改日期"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
      return QString::fromUtf8(kTitles[section]);
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
};

}  // namespace

std::string fileDialogColumnText(const std::string& path, int column) {
  const QFileInfo info(QString::fromStdString(path));
  switch (column) {
    case 1: {
      if (info.isDir()) return {};
      const double bytes = double(info.size());
      char text[32];
      if (bytes < 1024) std::snprintf(text, sizeof text, "%.0f 字节", bytes);
      else if (bytes < 1024.0 * 1024) std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024);
      else if (bytes < 1024.0 * 1024 * 1024) std::snprintf(text, sizeof text, "%.1f MB", bytes / 1024 / 1024);
      else std::snprintf(text, sizeof text, "%.1f GB", bytes / 1024 / 1024 / 1024);
      return text;
    }
    case 2: {
      if (info.isDir()) return "文件夹";
      const QString suffix = info.suffix().toUpper();
      return suffix.isEmpty() ? "文件" : (suffix + QStringLiteral(" 文件")).toStdString();
    }
    case 3: {
      const QDateTime changed = info.lastModified();
      return changed.isValid() ? changed.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString() : std::string();
    }
    default: return {};
  }
}

bool FileDialog::runNative() {
  QWidget* parent = parentWindow() ? parentWindow()->widget() : nullptr;
  QFileDialog dlg(parent, QString::fromStdString(title()));
  auto* columns = new ReadableColumns(&dlg);
  dlg.setProxyModel(columns);
  dlg.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dlg.setFileMode(open_ ? ((flags_ & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                        : QFileDialog::AnyFile);
  // The overwrite question is ours, so it reads the same as in tests.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  QStringList nameFilters;
  for (auto& [name, patterns] : filters_) nameFilters << QString::fromStdString(nativeFilter(name, patterns));
  if (!nameFilters.isEmpty()) dlg.setNameFilters(nameFilters);
  // Names match their filter in any letter case, as the original's file system did.
  dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
  if (!initialDir_.empty()) dlg.setDirectory(QString::fromStdString(initialDir_));
  if (!fileName_.empty()) dlg.selectFile(QString::fromStdString(fileName_));
  // A date is read whole, and the names have room beside it.
  if (auto* list = dlg.findChild<QTreeView*>("treeView")) {
    const QFontMetrics fm(list->font());
    list->header()->resizeSection(1, fm.horizontalAdvance(QStringLiteral("1023.9 KB")) + 16);
    list->header()->resizeSection(2, fm.horizontalAdvance(QStringLiteral("文件夹 TXT")) + 16);
    list->header()->resizeSection(3, fm.horizontalAdvance(QStringLiteral("2026-12-29 23:59")) + 16);
    // Room for the names beside them.
    const int others = list->header()->sectionSize(1) + list->header()->sectionSize(2) + list->header()->sectionSize(3);
    const int names = fm.horizontalAdvance(QStringLiteral("W")) * 18;
    if (dlg.width() < others + names + 240) dlg.resize(others + names + 240, std::max(dlg.height(), 420));
    list->setColumnWidth(0, names);
  }
  if (dlg.exec() != QDialog::Accepted) return false;
  paths_.clear();
  for (const QString& f : dlg.selectedFiles()) paths_.push_back(f.toStdString());
  filterIndex_ = int(nameFilters.indexOf(dlg.selectedNameFilter())) + 1;
  return true;
}

}  // namespace plat
