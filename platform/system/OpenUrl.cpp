#include "platform/system/OpenUrl.h"

#include "platform/base/Path.h"
#include "platform/system/Process.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace plat {

namespace {

constexpr const char* kOpener = "xdg-open";

std::mutex g_lock;
std::function<bool(const std::string&)> g_testOpener;

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The opener's absolute path from PATH: programs are started by path, never searched for.
std::string findOpener()
{
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty() || dir[0] != '/')
            continue;  // a relative PATH entry would depend on the working folder
        const std::string candidate = std::string(dir) + "/" + kOpener;
        if (fileExists(candidate))
            return candidate;
    }
    return {};
}

}  // namespace

bool isWebUrl(const std::string& url)
{
    std::size_t hostAt = 0;
    if (startsWithNoCase(url, "https://"))
        hostAt = 8;
    else if (startsWithNoCase(url, "http://"))
        hostAt = 7;
    else
        return false;
    if (url.size() <= hostAt || url[hostAt] == '/')
        return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool openUrl(const std::string& url)
{
    if (!isWebUrl(url))
        return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(g_lock);
        opener = g_testOpener;
    }
    if (opener)
        return opener(url);
    const std::string program = findOpener();
    if (program.empty())
        return false;
    return startDetachedProcess(program, {url}).has_value();
}

void setUrlOpenerForTests(std::function<bool(const std::string&)> opener)
{
    std::lock_guard lock(g_lock);
    g_testOpener = std::move(opener);
}

}  // namespace plat
