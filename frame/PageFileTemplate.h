// What the frames ask of the program's page template: a page file opened by its record, or a
// new untitled page, each in its child frame.
#pragma once

#include "frame/KtChildFrame.h"
#include "view/pagefile/PageRecordOpener.h"

namespace plat {
class Document;
}

class PageFileTemplate : public PageRecordOpener {
public:
    // Opens the page's file, or activates the frame that shows the page already; null when
    // neither can be done.
    CKtChildFrame* OpenPageFile(const PageRecord* record) override = 0;
    // A new untitled document of the template; its document through doc.
    virtual CKtChildFrame* OpenPageFileEx(plat::Document** doc) = 0;
};
