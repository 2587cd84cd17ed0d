// The state picture's line for the intelligent screening dialog.
#pragma once

#include <string>

// "intelligent=<group tab>|<screening>|<count text>" while the dialog shows: the chosen group,
// the chosen screening of its list and the count of that screening's stocks.
void DescribeIntelligentScreening(std::string& out);
