// The picture's lines of the information windows: the flash-news list, the floating quote page
// and its cards, the research-report window, the publishing window's editor and the address
// the info page opened last.
#pragma once

#include <string>

// Appends "flashnews", "flashnewsrect", "flashnewsready", "floatpage", "floatcharts", "floattab", "floatcards",
// "floatwindows", "research", "publishtext", "publisheditor", "publishfocus", "infourl" and "openedfile" lines
// (empty values where there is none).
void DescribeInfoState(std::string& out);
