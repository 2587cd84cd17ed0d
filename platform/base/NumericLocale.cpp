// Numeric locale from the C library's localeconv.
#include "platform/base/NumericLocale.h"

#include <climits>
#include <clocale>

namespace plat {

NumericLocale numericLocale() {
    NumericLocale out;
    const std::lconv* lc = std::localeconv();
    if (!lc) return out;
    if (lc->decimal_point && *lc->decimal_point) out.decimalPoint = lc->decimal_point;
    if (lc->thousands_sep) out.thousandsSep = lc->thousands_sep;
    // The grouping string's first byte is the first group's size; 0 or CHAR_MAX: none.
    if (lc->grouping && *lc->grouping && *lc->grouping != CHAR_MAX && *lc->grouping > 0)
        out.firstGroup = *lc->grouping;
    return out;
}

}  // namespace plat
