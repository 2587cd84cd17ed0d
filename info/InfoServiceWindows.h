// The process-wide windows of the information services that the frame hands answers to: the
// service-grade window and the trading library's window.
#pragma once

#include "platform/ui/Messages.h"

// The service-grade window ("OST Comm Data" with wParam 0 and the event); 0 when none is open.
void SetServiceGradeWindow(plat::WindowId window);
plat::WindowId GetServiceGradeWindow();
// The window the outside trading library made for the service-grade function ("OSTKTMSG"
// records); 0 when none is registered.
void SetTradingLibraryWindow(plat::WindowId window);
plat::WindowId GetTradingLibraryWindow();
