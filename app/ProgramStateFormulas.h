// What the state file tells of the formula tools: the indicators on the K-line page's panes,
// the formula editor and its compile result, and the dialogs shown.
#pragma once

#include <string>

// Appends the formula tools' "key=value" lines.
void DescribeFormulaTools(std::string& out);
