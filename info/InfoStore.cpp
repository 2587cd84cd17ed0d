// The local info store's shared services.
#include "info/InfoStore.h"

#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/system/Http.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

int PendingInfoSelectIndex = -1;

namespace {

std::mutex g_fetchLock;
std::string g_pendingUrl;
std::atomic<bool> g_fetching {false};

bool safeExtension(const std::string& ext)
{
    if (ext.empty() || ext.size() > 10) return false;
    for (unsigned char c : ext)
        if (!std::isalnum(c)) return false;
    return true;
}

}  // namespace

bool IsServerNotice(const InfoIndex& item)
{
    return item.kind() == kInfoKindServerNotice
           && (item.subKind() == kNoticeSubKindHtml || item.subKind() == kNoticeSubKindWebArchive);
}

bool IsWebArchiveNotice(const InfoIndex& item)
{
    return item.kind() == kInfoKindServerNotice && item.subKind() == kNoticeSubKindWebArchive;
}

int GetAttachmentCount(const InfoIndex& item)
{
    if (!IsServerNotice(item)) return 0;
    int n = 0;
    for (int i = 0; i < 5; ++i)
        if (item.attachmentId(i) != 0) ++n;
    return n;
}

std::string FormatInfoItemTitle(const InfoIndex& item)
{
    std::string stamp;
    const std::int32_t date = item.date();
    if (date != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
        stamp = text;
        std::int32_t time = item.time();
        if (time == 0) time = 1;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
        stamp += text;
    }
    const std::string title = item.title();
    return stamp.empty() ? title : stamp + "  " + title;
}

std::map<std::int32_t, tagZXSrvInfoValue>& InfoStarTable()
{
    static std::map<std::int32_t, tagZXSrvInfoValue> table;
    if (table.empty()) {
        static const char* const texts[] = {"★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★"};
        for (int i = 0; i < 5; ++i) table[0x800000 << i] = {i, texts[i], 0, {}};
    }
    return table;
}

void RebuildInfoStarTable()
{
    InfoStarTable().clear();
    InfoStarTable();
}

std::int32_t GetStarFlag(std::int32_t flags)
{
    if (flags == 0) flags = InfoDefaultStarFlags();
    for (int bit = 27; bit >= 23; --bit)
        if (flags & (1 << bit)) return 1 << bit;
    return 0;
}

std::string GetStarText(std::int32_t flags)
{
    const auto& table = InfoStarTable();
    const auto it = table.find(GetStarFlag(flags));
    return it == table.end() ? std::string() : it->second.text;
}

std::string& InfoDefaultSeenListName()
{
    static std::string name = "default";
    return name;
}

std::int32_t& InfoDefaultStarFlags()
{
    static std::int32_t flags = 0;
    return flags;
}

std::string SeenListPath(int columnId, const std::string& name)
{
    const std::string dir = GetTempSubDir(columnId, name.empty() ? InfoDefaultSeenListName() : name);
    if (dir.empty()) return {};
    return plat::withSlash(dir) + std::to_string(columnId) + ".dat";
}

int LoadSeenList(std::map<std::string, int>& seen, int columnId, const std::string& name)
{
    seen.clear();
    const std::string path = SeenListPath(columnId, name);
    if (path.empty()) return -1;
    std::string text;
    if (!plat::readFile(path, text) || text.empty()) return -1;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) end = text.size();
        if (end > from) seen[text.substr(from, end - from)] = columnId;
        from = end + 2;
    }
    return int(seen.size());
}

int AddToSeenList(const std::string& key, int columnId, const std::string& name)
{
    if (key.empty()) return 0;
    const std::string path = SeenListPath(columnId, name);
    if (path.empty()) return -1;
    std::map<std::string, int> seen;
    LoadSeenList(seen, columnId, name);
    if (seen.count(key)) return 1;
    // A line break inside a key would make two keys of it.
    if (key.find_first_of("\r\n") != std::string::npos) return 0;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) return 0;
    out << key << "\r\n";
    return out ? 1 : 0;
}

std::vector<NewsEndItem> SplitNewsEndText(const std::string& text)
{
    static const std::string kMarker = "<!--NewsEnd-->";
    std::vector<NewsEndItem> items;
    std::size_t from = 0;
    for (std::size_t end = text.find(kMarker); end != std::string::npos; end = text.find(kMarker, from)) {
        const std::string item = text.substr(from, end - from);
        from = end + kMarker.size() + 2;
        if (item.empty()) continue;
        const std::size_t first = item.find(';');
        const std::size_t second = first == std::string::npos ? first : item.find(';', first + 1);
        if (second == std::string::npos) continue;
        const std::string stamp = item.substr(0, first);
        NewsEndItem n;
        if (stamp.size() >= 14) {
            n.date = std::atoi(stamp.substr(0, 8).c_str());
            n.time = std::atoi(stamp.substr(stamp.size() - 6).c_str());
        }
        n.title = item.substr(first + 1, second - first - 1).substr(0, kInfoTitleBytes);
        n.content = item.substr(second + 1);
        items.push_back(std::move(n));
        if (from >= text.size()) break;
    }
    return items;
}

bool IsInfoFetchRunning() { return g_fetching.load(); }

bool StartInfoFetch(const std::string& url, plat::WindowId target)
{
    if (!plat::isWebUrl(url)) return false;
    {
        std::lock_guard lock(g_fetchLock);
        if (!g_pendingUrl.empty() || g_fetching) return false;
        g_pendingUrl = url;
        g_fetching = true;
    }
    std::thread([target] { InfoFetchThread(target); }).detach();
    return true;
}

int InfoFetchThread(plat::WindowId target)
{
    std::string url;
    {
        std::lock_guard lock(g_fetchLock);
        url = g_pendingUrl;
    }
    if (!url.empty()) {
        plat::HttpOptions options;
        options.userAgent = "HttpClient";
        options.maxBodyBytes = kInfoListingMaxBytes;
        options.headers.push_back({"Cache-Control", "no-cache"});
        plat::HttpResponse answer = plat::httpGet(url, options);
        if (answer.error == plat::HttpError::None && answer.status == 200)
            plat::postMessage(target, kMsgInfoListingFetched, 1, std::make_unique<std::string>(std::move(answer.body)));
    }
    {
        std::lock_guard lock(g_fetchLock);
        g_pendingUrl.clear();
        g_fetching = false;
    }
    return 1;
}

std::string OpenAttachmentData(const void* data, std::size_t length, const std::string& extension)
{
    if (!data && length) return {};
    std::string ext = extension;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    const std::string suffix = safeExtension(ext) ? "." + ext : std::string();
    const std::string path = plat::writePrivateTempFile(
        "attach", suffix, std::string_view(static_cast<const char*>(data), data ? length : 0));
    if (path.empty()) return {};
    // Types that run are kept for the user to look at, never started; a box says where, as it
    // does when nothing opens the file.
    plat::Browser::openDownloadedFile(nullptr, path, true);
    return path;
}

bool WriteInfoIndexRecords(const std::string& path, const std::vector<const InfoIndexRecord*>& records)
{
    std::string bytes;
    bytes.reserve(records.size() * kInfoIndexRecordSize);
    for (const InfoIndexRecord* r : records) {
        if (!r) continue;
        const CodeInfo code = CodeInfo::fromBytes(r->code.data());
        const auto encoded = EncodeInfoIndexRecord(r->item, &code, r->source);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return plat::writeFileAtomic(path, bytes);
}
