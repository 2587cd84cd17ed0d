// The K-line page's bar aim for a click: where on the screen a bar's body lies, and the bar the
// page's cursor stands on.
#pragma once

#include <string>

class CViewCutPage;

// Adds "kline_aim" ("<x>,<y>|<bar>": the screen point in the middle of the body of the middle
// shown bar of the main K-line and that bar's page index; empty without a K-line page),
// "kline_clear" (the same for a point over a bar clear of every bar body and line, where a press
// reaches the cross cursor),
// "kline_cursor" (the page's cursor bar, -1 for none) and "kline_titlebar" ("<bar>|<first>": the
// bar the main chart's title names and the first bar shown).
void DescribeKLineAim(std::string& out, CViewCutPage* view);
