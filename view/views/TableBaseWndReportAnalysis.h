// The report-analysis table pane of a page.
#pragma once

#include "view/TableBaseWnd.h"

class CTableBaseWndReportAnalysis : public CTableBaseWnd {};
