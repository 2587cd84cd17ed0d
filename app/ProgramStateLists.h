// The state picture's lines for the list boxes of open dialogs.
#pragma once

#include <string>

// "listitem=<dialog>|<control id>|<text>|x,y[|selected]" for each item a list box of a visible
// dialog shows, so a check can click a row by its text.
void DescribeDialogLists(std::string& out);
