// The document manager: the templates, opening files and new documents, saving, and the
// recent-file list; it handles the file commands on the application's route.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/CmdTarget.h"
#include "platform/frame/RecentFileList.h"

namespace plat {

class DocTemplate;
class Document;
class MdiFrame;

class DocManager : public CmdTarget {
 public:
  DocManager();
  ~DocManager() override;
  DocManager(const DocManager&) = delete;
  DocManager& operator=(const DocManager&) = delete;

  // The frame that receives the child frames of opened documents.
  void setMainFrame(MdiFrame* frame) { main_ = frame; }
  MdiFrame* mainFrame() const { return main_; }

  DocTemplate* addDocTemplate(std::unique_ptr<DocTemplate> t);
  std::vector<DocTemplate*> templates() const;
  std::vector<Document*> documents() const;

  // A file already open activates its frame; otherwise the template of its extension (the
  // first template when none matches) opens it. On success the recent-file list gets it.
  Document* openDocumentFile(const std::string& path);
  Document* fileNew(int templateIndex = 0);
  // ID_FILE_OPEN: asks for a file in the open dialog (filters from the templates' extensions)
  // and opens it; null when cancelled or the file does not open.
  Document* fileOpen();
  // Save-as: the answer of the prompt (a test or the file dialog) is the new path.
  bool saveDocumentAs(Document& doc);
  bool saveAllModified();
  void closeAllDocuments();

  RecentFileList& recentFiles() { return recent_; }
  void addToRecentFileList(const std::string& path);
  // Opens the n-th recent file (0 = the most recent); a file that fails to open leaves the list.
  Document* openRecentFile(int index);

  // Asks for a file name to save doc under; without a prompt there is no name.
  void setFileNamePrompt(std::function<bool(Document&, std::string*)> prompt) { prompt_ = std::move(prompt); }
  bool promptFileName(Document& doc, std::string* path);

 protected:
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override;
  bool hasCommandHandler(std::uint32_t id) override;

 private:
  MdiFrame* main_ = nullptr;
  std::vector<std::unique_ptr<DocTemplate>> templates_;
  RecentFileList recent_;
  std::function<bool(Document&, std::string*)> prompt_;
};

}  // namespace plat
