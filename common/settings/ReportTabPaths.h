// The report-tab definition files of the quote tables: the user's and the shipped one, and the
// default market tabs the shipped one starts with.
#pragma once

#include <string>

// Setting/ReportTabUsr.ini and Setting/ReportTab.ini.
std::string GetReportTabUsrIniPath();
std::string GetReportTabIniPath();

// The section of ReportTab.ini that holds the tabs of a quote table when no custom page names one.
inline constexpr const char* kDefaultReportTabSection = "市场";
// Writes the default market tabs (and the groups that give their titles) into ReportTab.ini
// when it has no default tab section; a file the user has is left as it is. True when written.
bool EnsureDefaultReportTabs();
