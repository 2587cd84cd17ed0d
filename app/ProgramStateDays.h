// The state file's lines for the intraday figures that show one past day: the history replay's.
#pragma once

#include <string>

// "replay=<day asked>|<date shown>|<minutes filled>|<caption>" while the replay window is
// shown, else empty.
void DescribeDaysState(std::string& out);
