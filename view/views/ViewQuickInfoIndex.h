// The quick index information view; the page framework tests for its kind.
#pragma once

#include "view/ViewCutPage.h"

class CViewQuickInfoIndex : public CViewCutPage {};
