// The state picture's line for the intelligent screening dialog.
#pragma once

#include <string>

// "intelligent=<group tab>|<screening>|<count text>|<codes>" while the dialog shows: the chosen
// group, the chosen screening of its list, the count of that screening's stocks and the codes
// of the result grid's rows joined by ",".
void DescribeIntelligentScreening(std::string& out);
