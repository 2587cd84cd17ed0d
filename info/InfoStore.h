// The local info store's shared services: record predicates, the list text and stars of an
// item, the per-column seen lists, the listing fetch and the opening of attachment data.
#pragma once

#include "common/InfoIndexFile.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr std::int8_t kInfoKindServerNotice = 127;
inline constexpr std::uint8_t kNoticeSubKindHtml = 0;
inline constexpr std::uint8_t kNoticeSubKindWebArchive = 2;
// A fetched listing to the window that asked (payload: the text as std::string; wParam 1).
inline constexpr plat::MsgId kMsgInfoListingFetched = plat::WM_USER + 0x2F1;
// The largest listing a fetch takes.
inline constexpr std::uint64_t kInfoListingMaxBytes = 4u * 1024 * 1024;

bool IsServerNotice(const InfoIndex& item);
bool IsWebArchiveNotice(const InfoIndex& item);
int GetAttachmentCount(const InfoIndex& item);
// The list text: "%04d年%02d月%02d日%02d:%02d:%02d", two blanks and the title; the title alone
// without a date. Also the key of the seen lists.
std::string FormatInfoItemTitle(const InfoIndex& item);

struct tagZXSrvInfoValue {
    std::int32_t order = 0;
    std::string text;
    std::int32_t spare = 0;
    std::string extra;
};
// The star table: flag -> value, the five ratings.
std::map<std::int32_t, tagZXSrvInfoValue>& InfoStarTable();
void RebuildInfoStarTable();
std::int32_t GetStarFlag(std::int32_t flags);
std::string GetStarText(std::int32_t flags);

// The info service's defaults: the seen-list name and the star flags of a record without any.
std::string& InfoDefaultSeenListName();
std::int32_t& InfoDefaultStarFlags();

// The record position an info list asks the browser to select next; -1 for none.
extern int PendingInfoSelectIndex;

// The seen list of a column: keys in a map, each with the column id. The count, or -1 when the
// folder cannot be formed or the list is missing or empty.
int LoadSeenList(std::map<std::string, int>& seen, int columnId, const std::string& name);
// 1 when the key is in the list (already or now), 0 for an empty key or a file that cannot be
// written, -1 when the folder cannot be formed.
int AddToSeenList(const std::string& key, int columnId, const std::string& name);
std::string SeenListPath(int columnId, const std::string& name);

// One item of a NewsEnd listing text: stamp (yyyymmddhhmmss), title and content.
struct NewsEndItem {
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::string title;
    std::string content;
};
std::vector<NewsEndItem> SplitNewsEndText(const std::string& text);

// Starts the listing fetch of an http(s) address for a window: one at a time, false (and
// nothing started) while one runs or for another kind of address. The window gets
// kMsgInfoListingFetched with the body of a 200 answer (read to its end, at most 4 MiB);
// nothing on any other outcome.
bool StartInfoFetch(const std::string& url, plat::WindowId target);
bool IsInfoFetchRunning();
// The worker's body (the pending address and target as set by StartInfoFetch). 1.
int InfoFetchThread(plat::WindowId target);

// Writes attachment data to a private temporary file "attach…" plus the extension (kept only
// when it is 1 to 10 letters or digits) and opens it with the desktop when its type cannot run.
// The path, or empty when the file cannot be had.
// Writes the 520-byte records as the whole index file, atomically: a failure keeps the old file.
bool WriteInfoIndexRecords(const std::string& path, const std::vector<const InfoIndexRecord*>& records);
std::string OpenAttachmentData(const void* data, std::size_t length, const std::string& extension);
