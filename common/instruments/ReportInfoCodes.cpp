#include "common/instruments/ReportInfoCodes.h"

#include <unordered_set>

namespace {

// UI thread only.
std::unordered_set<std::string>& reportInfoCodeSet()
{
    static std::unordered_set<std::string> codes;
    return codes;
}

} // namespace

void SetReportInfoCodes(const std::vector<std::string>& codes)
{
    reportInfoCodeSet() = std::unordered_set<std::string>(codes.begin(), codes.end());
}

void ClearReportInfoCodes() { reportInfoCodeSet().clear(); }

bool HasReportInfo(const std::string& code) { return reportInfoCodeSet().count(code) != 0; }
