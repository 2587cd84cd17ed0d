// The chart page's part of the program state: each pane's title and axis texts as drawn, and
// the faults a reader of the chart would see (a label outside its pane or its value range, two
// labels over each other).
#pragma once

#include <string>

class CViewCutPage;

// Adds, for the page's current chart pane, "chart_panes", per pane "chart_title<n>" and
// "chart_axis<n>" (left:first..last|right:first..last|bottom:first..last), and "chart_faults";
// of the right-hand panel "hkbrokers=<tab>|<brokers>|<first broker>|<x>,<y>" on a broker tab.
void DescribeCharts(std::string& out, CViewCutPage* page);
