// The quote table's part of the program's state picture: every row as shown, the colours and
// flashes of its signed cells, the sort, and the tab strip under the table.
#pragma once

#include <string>

// Appends the table lines of the active page's quote table (nothing without one).
void DescribeQuoteTable(std::string& out);
