// The process-wide windows of the information services that the frame hands answers to: the
// service-grade window and the trading library's window.
#pragma once

#include "platform/ui/Messages.h"

struct CommEventRecord;

// What the open service-grade window reads of the information answers.
class ServiceAnswerReader {
public:
    virtual ~ServiceAnswerReader() = default;
    // True when the answer was the window's own.
    virtual bool OnCommData(const CommEventRecord* record) = 0;
};

// The service-grade window and its reader; an empty one when none is open.
struct ServiceGradeWindow {
    plat::WindowId window = 0;
    ServiceAnswerReader* reader = nullptr;
};
void SetServiceGradeWindow(ServiceGradeWindow grade);
ServiceGradeWindow GetServiceGradeWindow();
// The reader of the registered window while that window lives; null otherwise.
ServiceAnswerReader* ServiceGradeReader();
// The window the outside trading library made for the service-grade function ("OSTKTMSG"
// records); 0 when none is registered.
void SetTradingLibraryWindow(plat::WindowId window);
plat::WindowId GetTradingLibraryWindow();
