// The state file's lines for the tip of the day, the menu bar and the start-up download: what a
// first start shows, which pop-ups the bar offers and how start-up's download ended.
#pragma once

#include <string>

// "daytip=<header>|<tip>" while the tip of the day has the focus, with "daytipnext=<x>,<y>" and
// "daytipclose=<x>,<y>", the screen centres of its 下一个 and 关闭 buttons; "menubar=" the bar's
// top-level texts parted by "|"; "startupdownload=" the start-up download's end (1 the server's
// markets came and the day bars after them, 2 it failed or had no server; 0 before); "alertpopup=<1 shown, 0 hidden>|<line>" the price-alert
// pop-up and the line it holds (empty without one); "ticker=<1 shown, 0 hidden>|<tabs or status: its
// host>|<w>x<h>|<items>|<first item>" the scrolling ticker of 跑马灯; "brokerlist=<1 shown, 0
// hidden>|<seat>|<broker>|<buy rows>|<sell rows>" the broker seat list (empty before it opens).
void DescribeWiringState(std::string& out);
// The "ticker" line's value: "1|status|620x20|3|上证指数", empty without a ticker.
std::string DescribeTicker();
