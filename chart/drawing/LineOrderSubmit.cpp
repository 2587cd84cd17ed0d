#include "chart/drawing/LineOrderSubmit.h"

std::string SubmitOpenOrder(const LineOrderDetails&) { return kOpenOrderFailedText; }

std::string SubmitCloseOrder(const LineOrderDetails&) { return kCloseOrderFailedText; }
