// What the document manager asks of the program's page template: open a page file by its record.
#pragma once

struct PageRecord;
class PageFrame;

class PageRecordOpener {
public:
    virtual ~PageRecordOpener() = default;
    // Opens the page's file, or activates the frame that shows the page already; null when
    // neither can be done.
    virtual PageFrame* OpenPageFile(const PageRecord* record) = 0;
};
