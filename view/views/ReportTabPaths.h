// The report-tab definition files of the quote tables: the user's and the shipped one.
#pragma once

#include <string>

// Setting/ReportTabUsr.ini and Setting/ReportTab.ini.
std::string GetReportTabUsrIniPath();
std::string GetReportTabIniPath();
