// The information server's page requests of the stand-in: the add-account record (0x0B30) it
// keeps, the file fetch (9) and the page list (8) it answers with file entries.
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kPageAddAccountType = 0x0B30;
constexpr std::uint16_t kPageListKind = 8;
constexpr std::uint16_t kPageFileFetchType = 9;
constexpr std::size_t kPageHeadSize = 16;
constexpr std::size_t kPageAddAccountSize = 190;
constexpr std::size_t kPagePathWidth = 260;
constexpr std::size_t kPageListBytes = 16 + kPagePathWidth;
constexpr std::size_t kPageFetchPathsAt = 20;
constexpr std::size_t kPageEntriesAt = 20;
// The most paths one fetch may name here: a stand-in need not serve more.
constexpr std::int32_t kPageMostPaths = 64;

std::uint16_t PageType(const Bytes& b) { return b.size() < 2 ? 0 : std::uint16_t(b[0] | b[1] << 8); }

std::int32_t PageRead32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void PagePut32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// The text of a zero-padded field (the whole field when it has no terminator).
std::string PageFieldText(const std::uint8_t* p, std::size_t width)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, width));
}

// One entry: the name in 260 bytes, the 32-bit length, the data and one zero byte.
void PageAppendEntry(Bytes& answer, const std::string& name, const std::string& data)
{
    const std::size_t at = answer.size();
    answer.resize(at + kPagePathWidth + 4 + data.size() + 1, 0);
    std::memcpy(answer.data() + at, name.data(), std::min(name.size(), kPagePathWidth));
    PagePut32(answer, at + kPagePathWidth, std::int32_t(data.size()));
    std::memcpy(answer.data() + at + kPagePathWidth + 4, data.data(), data.size());
}

// The answer's head: the request's first 16 bytes, the entry count at 16.
Bytes PageAnswerHead(const Bytes& request, std::int32_t count)
{
    Bytes answer(kPageEntriesAt, 0);
    std::memcpy(answer.data(), request.data(), kPageHeadSize);
    PagePut32(answer, 16, count);
    return answer;
}

} // namespace

bool ReadAddAccount(const Bytes& request, AddedAccount* account)
{
    if (request.size() < kPageAddAccountSize || PageType(request) != kPageAddAccountType) return false;
    if (!account) return true;
    account->sequence = request[2];
    account->records = std::uint16_t(request[16] | request[17] << 8);
    account->branch = request[18];
    account->user = PageFieldText(request.data() + 23, 16);
    account->password = PageFieldText(request.data() + 39, 16);
    account->limit = request[56];
    account->overtime = request[57];
    account->comment = PageFieldText(request.data() + 62, 128);
    return true;
}

Bytes PageFileAnswer(const Bytes& request)
{
    const std::uint16_t type = PageType(request);
    if (type == kPageListKind) {
        if (request.size() < kPageListBytes) return {};
        // The list is one page named as asked, linking the two files of the demo.
        const std::string name = PageFieldText(request.data() + 16, kPagePathWidth);
        Bytes answer = PageAnswerHead(request, 1);
        PageAppendEntry(answer, name,
                    "<html><head><meta charset='gb2312'></head><body>"
                    "<a href='?OstExpressCommandAB'>a</a> <a href='?OstExpressCommandAC'>b</a></body></html>");
        return answer;
    }
    if (type != kPageFileFetchType || request.size() < kPageFetchPathsAt) return {};
    const std::int32_t n = PageRead32(request.data() + 16);
    if (n < 0 || n > kPageMostPaths || request.size() < kPageFetchPathsAt + std::size_t(n) * kPagePathWidth) return {};
    std::vector<std::string> paths;
    for (std::int32_t i = 0; i < n; ++i) {
        std::string path = PageFieldText(request.data() + kPageFetchPathsAt + std::size_t(i) * kPagePathWidth, kPagePathWidth);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    // Each named file comes back under the name asked for, its data saying which it is.
    Bytes answer = PageAnswerHead(request, std::int32_t(paths.size()));
    for (const std::string& path : paths) PageAppendEntry(answer, path, "file " + path + "\r\n");
    return answer;
}

} // namespace quoteserver
