// The trade-detail table pane of a page.
#pragma once

#include "view/TableBaseWnd.h"

class CTableBaseWndDetail : public CTableBaseWnd {};
