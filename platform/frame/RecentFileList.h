// The recent-file list: most recent first, without repeats, kept in a settings file.
#pragma once

#include <string>
#include <vector>

namespace plat {

class RecentFileList {
 public:
  explicit RecentFileList(int capacity = 4, std::string section = "Recent File List", std::string entry = "File%d");

  // Puts the path first (an entry for the same file moves up); the oldest falls off the end.
  void add(const std::string& path);
  bool remove(int index);
  void clear() { files_.clear(); }
  int size() const { return int(files_.size()); }
  int capacity() const { return capacity_; }
  const std::vector<std::string>& files() const { return files_; }
  // The text of a menu item: "&1 name" with the file name only.
  std::string menuText(int index) const;

  // Entries File1..FileN of the section in a settings file.
  bool load(const std::string& profileFile);
  bool save(const std::string& profileFile) const;

 private:
  int capacity_;
  std::string section_;
  std::string entry_;
  std::vector<std::string> files_;
};

}  // namespace plat
