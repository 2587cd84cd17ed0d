// Open and save file dialogs with filters in the "name|patterns|...||" form, a default
// extension and the overwrite prompt.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/CommonDialog.h"

namespace plat {

inline constexpr std::uint32_t OFN_READONLY = 0x1;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x80000;

class FileDialog : public CommonDialog {
 public:
  FileDialog(bool open, const std::string& defExt = {}, const std::string& fileName = {},
             std::uint32_t flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::string& filter = {},
             Window* parent = nullptr);

  void setInitialDir(const std::string& dir) { initialDir_ = dir; }
  const std::string& initialDir() const { return initialDir_; }
  bool isOpen() const { return open_; }
  // The file name proposed when the dialog opens.
  const std::string& fileName() const { return fileName_; }
  std::uint32_t flags() const { return flags_; }
  // (name, patterns) pairs of the filter; patterns are ";"-separated ("*.txt;*.csv").
  const std::vector<std::pair<std::string, std::string>>& filters() const { return filters_; }
  static std::vector<std::pair<std::string, std::string>> parseFilter(const std::string& filter);
  // The native dialog's filter of one pair: the name with its patterns in parentheses (kept when
  // the name shows them already), each pattern in any letter case as the original's file
  // system matched them ("*.EXP" finds "a.exp" too).
  static std::string nativeFilter(const std::string& name, const std::string& patterns);

  // The answer (full paths). A test sets it before answering IDOK.
  void setAnswer(const std::string& path, int filterIndex = 1);
  void setAnswers(const std::vector<std::string>& paths);

  std::string getPathName() const { return paths_.empty() ? std::string() : paths_.front(); }
  std::vector<std::string> getPathNames() const { return paths_; }
  std::string getFileName() const;   // name with extension
  std::string getFileTitle() const;  // name without extension
  std::string getFileExt() const;    // without the dot
  std::string getFolderPath() const;
  int filterIndex() const { return filterIndex_; }  // 1-based, as the original's

 protected:
  const char* kindName() const override { return open_ ? "FileOpenDialog" : "FileSaveDialog"; }
  bool runNative() override;
  bool accept() override;

 private:
  bool open_;
  std::string defExt_;
  std::string fileName_;
  std::uint32_t flags_;
  std::vector<std::pair<std::string, std::string>> filters_;
  std::string initialDir_;
  std::vector<std::string> paths_;
  int filterIndex_ = 1;
};

// What the file dialog's list shows in a column for a file or folder, where the toolkit's own
// text reads badly: 2 the type ("文件夹", "TXT 文件"), 3 the time it was changed
// ("2026-12-29 10:47", local time), 1 the size ("1.5 KB"); empty for another column.
std::string fileDialogColumnText(const std::string& path, int column);

}  // namespace plat
