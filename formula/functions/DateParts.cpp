#include "formula/functions/DateParts.h"

#include "platform/base/Time.h"

namespace formula {

int CurrentMarketYear() { return plat::marketTime(plat::nowUtc()).year; }

} // namespace formula
