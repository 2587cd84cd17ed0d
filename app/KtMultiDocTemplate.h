// The template of the program's pages: it opens page files by their page record (or switches
// to the page when it is open already) and gives new frames their record before they exist.
#pragma once

#include "frame/KtChildFrame.h"
#include "frame/PageFileTemplate.h"
#include "platform/frame/DocTemplate.h"
#include "platform/ui/Messages.h"
#include "view/pagefile/PageRecord.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plat {
class Document;
class FrameWindow;
}

// The class library's message when a document can't be made.
inline constexpr std::uint32_t IDS_CREATE_DOC_FAILED = 61700;

class CKtMultiDocTemplate : public plat::DocTemplate, public PageFileTemplate {
public:
    using plat::DocTemplate::DocTemplate;

    // Shows and activates the frame of the document (the first one when frame is null).
    void InitialUpdateFrame(plat::FrameWindow* frame, plat::Document* doc, bool makeVisible = true);

    // A new frame for the document with this template's view; the record, when given, is the
    // frame's before its window exists. Null when the frame can't be made.
    plat::FrameWindow* CreatePageFrame(plat::Document* doc, plat::FrameWindow* other,
                                       const PageRecord* record);
    // Opens the file (none: a new untitled document) in a new frame; null on failure (a file
    // that can't be read fails silently and leaves no document).
    // reportFailure shows the message of a document or frame that can't be made.
    plat::Document* OpenDocumentFile(const std::string& path, bool makeVisible, const PageRecord* record,
                                     bool reportFailure = true);
    // The framework's entry: callers such as the new-frame command report failures themselves.
    plat::Document* openDocumentFile(const std::string& path, bool makeVisible = true) override
    {
        return OpenDocumentFile(path, makeVisible, nullptr, false);
    }
    // Opens SelfDir/<page name>.qte, or activates the frame that shows the page already.
    CKtChildFrame* OpenPageFile(const PageRecord* record) override;
    // A new untitled document of this template; its document through doc.
    CKtChildFrame* OpenPageFileEx(plat::Document** doc) override;

    // Gives a new document the next "Untitled<n>" title of the template.
    void SetDefaultTitle(plat::Document* doc);
    // The view type the template is registered under (0 when none).
    std::uint16_t GetViewType() const;
};

// Forgets that a page was opened through OpenPageFile in this process (tests).
void ResetPageOpenCountForTests();
// Where the help-overlay message of the second and later pages goes (tests; null: the
// application's message window).
void SetHelpOverlayPosterForTests(std::function<bool(plat::MsgId, plat::WParam)> poster);
