// The page of several information views; the page framework tests for its kind.
#pragma once

#include "view/ViewCutPage.h"

class CViewMutiInfo : public CViewCutPage {};
