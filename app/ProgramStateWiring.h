// The state file's lines for the tip of the day and the menu bar: what a first start shows and
// which pop-ups the bar offers.
#pragma once

#include <string>

// "daytip=<header>|<tip>" while the tip of the day has the focus, with "daytipnext=<x>,<y>" and
// "daytipclose=<x>,<y>", the screen centres of its 下一个 and 关闭 buttons; "menubar=" the bar's
// top-level texts parted by "|".
void DescribeWiringState(std::string& out);
