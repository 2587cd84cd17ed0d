// The real-time commentary pushes (0x0A08): seeded lines of one category, one a summary whose
// full item stays with the server, one a whole text.
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

namespace quoteserver {

namespace {

// GBK texts: "大盘震荡走高，券商板块领涨", "午盘点评", "北向资金净流入".
const char* const kCmTexts[] = {
    "\xb4\xf3\xc5\xcc\xd5\xf0\xb5\xb4\xd7\xdf\xb8\xdf\xa3\xac\xc8\xaf\xc9\xcc\xb0\xe5\xbf\xe9\xc1\xec\xd5\xc7",
    "\xce\xe7\xc5\xcc\xb5\xe3\xc6\xc0",
    "\xb1\xb1\xcf\xf2\xd7\xca\xbd\xf0\xbe\xbb\xc1\xf7\xc8\xeb",
};
// Each line's whole item, which the server gives when the item is opened (GBK): "早盘两市小幅低开后
// 震荡走高，…温和放大。", "午盘沪指窄幅震荡，…控制仓位。", "截至午间收盘北向资金保持净流入，…消费板块。".
const char* const kCmBodies[] = {
    ("\xd4\xe7\xc5\xcc\xc1\xbd\xca\xd0\xd0\xa1\xb7\xf9\xb5\xcd\xbf\xaa\xba\xf3\xd5\xf0\xb5\xb4\xd7\xdf\xb8\xdf\xa3\xac"
     "\xc8\xaf\xc9\xcc\xb0\xe5\xbf\xe9\xce\xe7\xc7\xb0\xbc\xaf\xcc\xe5\xc0\xad\xc9\xfd\xa3\xac\xb3\xc9\xbd\xbb\xb6\xee"
     "\xbd\xcf\xc9\xcf\xd2\xbb\xbd\xbb\xd2\xd7\xc8\xd5\xce\xc2\xba\xcd\xb7\xc5\xb4\xf3\xa1\xa3"),
    ("\xce\xe7\xc5\xcc\xbb\xa6\xd6\xb8\xd5\xad\xb7\xf9\xd5\xf0\xb5\xb4\xa3\xac\xb3\xc9\xbd\xbb\xc1\xbf\xbd\xcf\xd7\xf2"
     "\xc8\xd5\xcd\xac\xc6\xda\xc2\xd4\xd3\xd0\xce\xae\xcb\xf5\xa3\xac\xc8\xc8\xb5\xe3\xc2\xd6\xb6\xaf\xbd\xcf\xbf\xec"
     "\xa3\xac\xb6\xcc\xcf\xdf\xd2\xcb\xbf\xd8\xd6\xc6\xb2\xd6\xce\xbb\xa1\xa3"),
    ("\xbd\xd8\xd6\xc1\xce\xe7\xbc\xe4\xca\xd5\xc5\xcc\xb1\xb1\xcf\xf2\xd7\xca\xbd\xf0\xb1\xa3\xb3\xd6\xbe\xbb\xc1\xf7"
     "\xc8\xeb\xa3\xac\xd6\xf7\xd2\xaa\xbc\xd3\xb2\xd6\xbd\xf0\xc8\xda\xba\xcd\xcf\xfb\xb7\xd1\xb0\xe5\xbf\xe9\xa1\xa3"),
};
constexpr std::size_t kCmHeadSize = 20;
constexpr std::size_t kCmRecordTextAt = 76;
constexpr std::size_t kCmSummaryBytes = 64;

void CmPut16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v & 0xFF);
    b[at + 1] = std::uint8_t(v >> 8);
}

void CmPut32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// One record: date, time, the summary (64 bytes), the more flag, the text's length and the text
// with its zero; 77 bytes when there is no text.
void AppendCommentaryRecord(std::vector<std::uint8_t>& b, std::int32_t date, std::int32_t time, const char* summary, bool more,
                  const char* text)
{
    const std::size_t n = text ? std::strlen(text) + 1 : 0;
    const std::size_t at = b.size();
    b.resize(at + (n == 0 ? kCmRecordTextAt + 1 : kCmRecordTextAt + n), 0);
    CmPut32(b, at, date);
    CmPut32(b, at + 4, time);
    std::memcpy(&b[at + 8], summary, std::min(std::strlen(summary), kCmSummaryBytes - 1));
    CmPut16(b, at + 72, more ? 1 : 0);
    CmPut16(b, at + 74, std::uint16_t(n));
    if (n) std::memcpy(&b[at + kCmRecordTextAt], text, n);
}

} // namespace

std::string CommentaryItemText(const std::string& title)
{
    for (std::size_t i = 0; i < std::size(kCmTexts); ++i)
        if (title == kCmTexts[i]) return std::string("<p>") + kCmTexts[i] + "</p>\r\n<p>" + kCmBodies[i] + "</p>\r\n";
    return {};
}

std::vector<std::uint8_t> CommentaryPush(std::uint16_t category, std::uint32_t seed, std::uint32_t tick, std::int64_t now)
{
    // Market time (UTC+8), which the terminal's clock shows too.
    const std::time_t t = std::time_t(now) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    const std::int32_t date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    const std::int32_t time = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
    std::vector<std::uint8_t> b(kCmHeadSize, 0);
    CmPut16(b, 0, 0x0A08);
    CmPut16(b, 16, category);
    CmPut16(b, 18, 2);
    const std::size_t first = (seed + tick) % 3;
    AppendCommentaryRecord(b, date, time, kCmTexts[first], true, nullptr);
    AppendCommentaryRecord(b, date, time, "", false, kCmTexts[(first + 1) % 3]);
    return b;
}

} // namespace quoteserver
