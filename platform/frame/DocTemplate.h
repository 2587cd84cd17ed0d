// A document template: which document, frame and view classes (by registered name) make up
// one kind of document, and the documents of that kind that are open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class DocManager;
class Document;
class FrameWindow;
class MdiChild;
class MdiFrame;

class DocTemplate {
 public:
  // Class names as registered in ClassRegistry: the document under Document, the frame under
  // MdiChild, the view under View.
  DocTemplate(std::uint32_t resourceId, std::string documentClass, std::string frameClass, std::string viewClass);
  virtual ~DocTemplate();
  DocTemplate(const DocTemplate&) = delete;
  DocTemplate& operator=(const DocTemplate&) = delete;

  std::uint32_t resourceId() const { return resourceId_; }
  // The class name its documents' views are made of.
  const std::string& viewClass() const { return viewClass_; }
  // The base of new documents' titles ("Untitled" gives "Untitled1", "Untitled2", ...) and
  // the file extension with its dot (".txt") that picks this template for a file.
  void setStrings(const std::string& newTitle, const std::string& extension);
  const std::string& extension() const { return extension_; }
  bool matchesFile(const std::string& path) const;

  // Opens a file (empty path: a new document) in a new child frame of the main frame; null
  // when the document, the frame or the view could not be made or the file not read.
  virtual Document* openDocumentFile(const std::string& path, bool makeVisible = true);
  // A new frame (with its view) for a document, shown and activated.
  FrameWindow* createNewFrame(Document& doc);
  // As above; beforeCreate sees the frame object before its window exists (false refuses it).
  FrameWindow* createNewFrame(Document& doc, const std::function<bool(MdiChild&)>& beforeCreate);

  std::vector<Document*> documents() const;
  DocManager* docManager() const { return manager_; }
  // Where the child frames go.
  MdiFrame* mainFrame() const;

 protected:
  // The steps of openDocumentFile, for templates that open documents in their own order: a new
  // document of the template's class kept by the template (null when it can't be made), the
  // end of one that failed (its frames go too), and the next "Untitled<n>" title.
  Document* createDocument();
  void discardDocument(Document* doc);
  std::string nextUntitledTitle();

 private:
  friend class DocManager;
  friend class Document;
  void documentClosed(Document* doc);
  std::uint32_t resourceId_;
  std::string docClass_, frameClass_, viewClass_;
  std::string newTitle_ = "Untitled";
  std::string extension_;
  int untitledCount_ = 0;
  DocManager* manager_ = nullptr;
  std::vector<std::unique_ptr<Document>> docs_;
};

}  // namespace plat
