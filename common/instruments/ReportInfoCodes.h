// The codes that have report information: filled by the child frame from the information
// service's list, asked by the quote grids for their "雷" column.
#pragma once

#include <string>
#include <vector>

// Replaces the set.
void SetReportInfoCodes(const std::vector<std::string>& codes);
void ClearReportInfoCodes();
bool HasReportInfo(const std::string& code);
