// Folder picker.
#pragma once

#include "platform/controls/CommonDialog.h"

namespace plat {

class FolderDialog : public CommonDialog {
 public:
  explicit FolderDialog(const std::string& title = "浏览文件夹", const std::string& initialFolder = {}, Window* parent = nullptr);
  void setAnswer(const std::string& folder) { folder_ = folder; }
  const std::string& folder() const { return folder_; }

 protected:
  const char* kindName() const override { return "FolderDialog"; }
  bool runNative() override;
  bool accept() override;

 private:
  std::string folder_;
};

}  // namespace plat
