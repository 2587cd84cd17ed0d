// The instruments of the main frame's index status strip, for the requests of the pages that
// carry them along; the frames register the strip's source at start-up (empty without one).
#pragma once

#include "common/instruments/CodeInfo.h"

#include <functional>
#include <vector>

using IndexStripCodesSource = std::function<std::vector<CodeInfo>()>;
void SetIndexStripCodesSource(IndexStripCodesSource source);
std::vector<CodeInfo> IndexStripCodes();
