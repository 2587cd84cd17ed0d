// The page-link interpreter: addresses of "&"-separated parts that the program's own pages
// navigate to become program actions (charts, reports, pages, the self-selected block, files
// and web addresses for the child frame, the hypertext tool bar's commands).
#pragma once

#include <cstdint>
#include <string>

namespace formula {
struct DragDataInfo;
}
class CSelfMenuManager;

// Where the origins of trusted web pages are listed (FilterMenu.cfg; origins such as
// "https://info.example:8443" separated by ","; none by default).
inline constexpr const char* kTrustedPageSection = "选项";
inline constexpr const char* kTrustedPageKey = "可信页面来源";

// Whether a page may drive the program fully: a file inside the program folder, one of the
// program's resource pages, or a page of a listed origin.
bool IsTrustedPage(const std::string& pageUrl);
// Logs once per word that a page outside the trusted ones asked for it.
void LogRefusedPageCommand(const std::string& word, const std::string& address);

// 1 when the address was a page link the program carried out (the navigation is then over),
// else 0. From the third "&" on `cancel` is set, also for a verb that is none of the known
// ones (the result is then 0). The verbs that change blocks, open pages or files, or run
// tool-bar commands act only for a trusted page; from another page they are refused (cancel
// set, result 1) and logged.
int HandlePageLink(CSelfMenuManager* menuManager, const std::string& address, std::uint32_t flags, bool* cancel,
                   bool trustedPage);

// The records the "file" and the link-kind verbs posted last (the child frame reads them).
const formula::DragDataInfo& GetLastFileLinkRecord();
const formula::DragDataInfo& GetLastWebLinkRecord();
