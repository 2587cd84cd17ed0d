// The picture's lines of the pages the menus open: the drawing tool bar, the panes of a
// multi-chart or ranking page, the drawings of a K-line page, the stars of the star field and the
// text of the info page.
#pragma once

#include <string>

// Appends "drawbar", "statusbar", "drawtoolat", "multimode", "multipanes", "multipanetitle1"..,
// "rank1".., "multicodes", "drawings", "stars"
// and "infotext" lines (empty values where the page has none).
void DescribePagesState(std::string& out);
