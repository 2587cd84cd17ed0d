// A document: the data behind one or more views, with its title, path and modified flag, read
// and written whole through onOpenDocument / onSaveDocument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/CmdTarget.h"
#include "platform/ui/Messages.h"

namespace plat {

class DocTemplate;
class FrameWindow;
class View;

class Document : public CmdTarget {
 public:
  Document();
  virtual ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& title() const { return title_; }
  // Also the caption of the frames that show the document.
  virtual void setTitle(const std::string& title);
  const std::string& pathName() const { return path_; }
  // Sets the path and the title (the file name); with addToRecent the document manager's
  // recent-file list gets it.
  virtual void setPathName(const std::string& path, bool addToRecent = true);
  bool isModified() const { return modified_; }
  void setModifiedFlag(bool modified = true) { modified_ = modified; }
  DocTemplate* docTemplate() const { return template_; }

  const std::vector<View*>& views() const { return views_; }
  void addView(View* view);
  void removeView(View* view);  // the last view going closes an auto-delete document
  void updateAllViews(View* sender, LParam hint = 0, void* object = nullptr);
  // The frames of its views, in view order, without repeats.
  std::vector<FrameWindow*> frames() const;
  bool autoDelete() const { return autoDelete_; }
  void setAutoDelete(bool on) { autoDelete_ = on; }

  // --- life ---
  // New: deleteContents, no path, not modified.
  virtual bool onNewDocument();
  // Reads the whole file and hands it to load(); false (document unchanged) when unreadable.
  virtual bool onOpenDocument(const std::string& path);
  // store() into a temporary file in the same folder, renamed over path; false on any failure.
  virtual bool onSaveDocument(const std::string& path);
  // Closes every frame of the document; the document goes with the last view.
  virtual void onCloseDocument();
  virtual void deleteContents() {}
  // Asked before a modified document closes; true lets it close. Default: true.
  virtual bool saveModified() { return true; }
  // Saves to the path (asks the application's save-as answer when there is none yet).
  bool doFileSave();
  virtual bool doSave(const std::string& path, bool replacePath = true);

  // The document's bytes on disk.
  virtual bool load(const std::vector<std::uint8_t>& bytes) { return true; }
  virtual bool store(std::vector<std::uint8_t>& bytes) const { return true; }

  // The last error of open/save (empty after success).
  const std::string& lastError() const { return error_; }

 protected:
  // ID_FILE_SAVE, ID_FILE_SAVE_AS and ID_FILE_CLOSE; overrides call this for the rest.
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override;
  std::string error_;

 private:
  friend class DocTemplate;
  std::string title_;
  std::string path_;
  bool modified_ = false;
  bool autoDelete_ = true;
  bool closing_ = false;
  DocTemplate* template_ = nullptr;
  std::vector<View*> views_;
};

}  // namespace plat
