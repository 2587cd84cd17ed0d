// The real-time commentary pushes (0x0A08): what the Shanghai index and its A shares did, as the
// running market stands at the push, one line a summary whose full item stays with the server,
// one a whole text.
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/IntradayAnswers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace quoteserver {

namespace {

// GBK texts. The session's phases: "早盘", "午后", "尾盘", "收盘".
const char* const kCmPhases[] = {"\xd4\xe7\xc5\xcc", "\xce\xe7\xba\xf3", "\xce\xb2\xc5\xcc", "\xca\xd5\xc5\xcc"};
// "沪指", "上涨", "下跌", "平盘", "，报", "点".
const char* const kCmIndex = "\xbb\xa6\xd6\xb8";
const char* const kCmUp = "\xc9\xcf\xd5\xc7";
const char* const kCmDown = "\xcf\xc2\xb5\xf8";
const char* const kCmFlat = "\xc6\xbd\xc5\xcc";
const char* const kCmQuoted = "\xa3\xac\xb1\xa8";
const char* const kCmPoints = "\xb5\xe3";
// The breadth line: "沪市A股", "家上涨，", "家下跌", "，", "涨", "%领涨".
const char* const kCmShares = "\xbb\xa6\xca\xd0" "A" "\xb9\xc9";
const char* const kCmRising = "\xbc\xd2\xc9\xcf\xd5\xc7\xa3\xac";
const char* const kCmFalling = "\xbc\xd2\xcf\xc2\xb5\xf8";
const char* const kCmComma = "\xa3\xac";
const char* const kCmRose = "\xd5\xc7";
const char* const kCmLeads = "%\xc1\xec\xd5\xc7";
// The whole items behind the lines, by the index's direction (up, down, unchanged): "指数震荡走高，
// 市场情绪偏暖，短线关注量能能否持续放大。", "指数震荡走低，市场情绪偏谨慎，短线宜控制仓位。",
// "指数窄幅震荡，多空暂时均衡，观望为主。"; by the breadth (more up, more down, as many):
// "个股涨多跌少，赚钱效应较好。", "个股跌多涨少，市场情绪偏谨慎。", "个股涨跌各半，热点轮动较快。".
const char* const kCmIndexBodies[] = {
    ("\xd6\xb8\xca\xfd\xd5\xf0\xb5\xb4\xd7\xdf\xb8\xdf\xa3\xac\xca\xd0\xb3\xa1\xc7\xe9\xd0\xf7\xc6\xab\xc5\xaf\xa3\xac"
     "\xb6\xcc\xcf\xdf\xb9\xd8\xd7\xa2\xc1\xbf\xc4\xdc\xc4\xdc\xb7\xf1\xb3\xd6\xd0\xf8\xb7\xc5\xb4\xf3\xa1\xa3"),
    ("\xd6\xb8\xca\xfd\xd5\xf0\xb5\xb4\xd7\xdf\xb5\xcd\xa3\xac\xca\xd0\xb3\xa1\xc7\xe9\xd0\xf7\xc6\xab\xbd\xf7\xc9\xf7"
     "\xa3\xac\xb6\xcc\xcf\xdf\xd2\xcb\xbf\xd8\xd6\xc6\xb2\xd6\xce\xbb\xa1\xa3"),
    ("\xd6\xb8\xca\xfd\xd5\xad\xb7\xf9\xd5\xf0\xb5\xb4\xa3\xac\xb6\xe0\xbf\xd5\xd4\xdd\xca\xb1\xbe\xf9\xba\xe2\xa3\xac"
     "\xb9\xdb\xcd\xfb\xce\xaa\xd6\xf7\xa1\xa3"),
};
const char* const kCmBreadthBodies[] = {
    "\xb8\xf6\xb9\xc9\xd5\xc7\xb6\xe0\xb5\xf8\xc9\xd9\xa3\xac\xd7\xac\xc7\xae\xd0\xa7\xd3\xa6\xbd\xcf\xba\xc3\xa1\xa3",
    "\xb8\xf6\xb9\xc9\xb5\xf8\xb6\xe0\xd5\xc7\xc9\xd9\xa3\xac\xca\xd0\xb3\xa1\xc7\xe9\xd0\xf7\xc6\xab\xbd\xf7\xc9\xf7\xa1\xa3",
    "\xb8\xf6\xb9\xc9\xd5\xc7\xb5\xf8\xb8\xf7\xb0\xeb\xa3\xac\xc8\xc8\xb5\xe3\xc2\xd6\xb6\xaf\xbd\xcf\xbf\xec\xa1\xa3",
};
// The Shanghai index (上证指数, 000001) and the market word of Shanghai's A shares.
constexpr std::uint8_t kCmIndexCode[8] = {0x0E, 0x11, '0', '0', '0', '0', '0', '1'};
constexpr std::uint16_t kCmShareMarket = 0x1101;
constexpr double kCmPriceUnit = 1000.0;

constexpr std::size_t kCmHeadSize = 20;
constexpr std::size_t kCmRecordTextAt = 76;
constexpr std::size_t kCmSummaryBytes = 64;
// A real-time record: the previous close at 24 of its 32-byte head, its minute at 8, the latest
// price at 12 of the body; an index body's rising and falling counts at 24 and 26.
constexpr std::size_t kCmRecordHead = 32;

void CmPut16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v & 0xFF);
    b[at + 1] = std::uint8_t(v >> 8);
}

void CmPut32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

std::int32_t CmI32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                        std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t CmU16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

// One record: date, time, the summary (64 bytes), the more flag, the text's length and the text
// with its zero; 77 bytes when there is no text.
void AppendCommentaryRecord(std::vector<std::uint8_t>& b, std::int32_t date, std::int32_t time, const std::string& summary,
                            bool more, const std::string& text)
{
    const std::size_t n = text.empty() ? 0 : text.size() + 1;
    const std::size_t at = b.size();
    b.resize(at + (n == 0 ? kCmRecordTextAt + 1 : kCmRecordTextAt + n), 0);
    CmPut32(b, at, date);
    CmPut32(b, at + 4, time);
    std::memcpy(&b[at + 8], summary.data(), std::min(summary.size(), kCmSummaryBytes - 1));
    CmPut16(b, at + 72, more ? 1 : 0);
    CmPut16(b, at + 74, std::uint16_t(n));
    if (n) std::memcpy(&b[at + kCmRecordTextAt], text.c_str(), n);
}

std::string CmFixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The phase of the session a trading minute (0-239, kClosedMinute after the close) stands in.
const char* CmPhase(int minute, bool closed)
{
    if (closed) return kCmPhases[3];
    if (minute < 120) return kCmPhases[0];
    return minute < 210 ? kCmPhases[1] : kCmPhases[2];
}

// The clock time of a trading minute and its second, hhmmss: 09:30-11:29, 13:00-14:59, 15:00:00
// once closed.
std::int32_t CmClockTime(int minute, int second)
{
    if (minute >= kClosedMinute) return 150000;
    const int t = SessionClockMinute(minute);
    return (t / 60) * 10000 + (t % 60) * 100 + std::clamp(second, 0, 59);
}

bool CmStartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

} // namespace

std::string CommentaryItemText(const std::string& title)
{
    const char* body = nullptr;
    for (const char* phase : kCmPhases) {
        if (!CmStartsWith(title, std::string(phase) + kCmIndex)) continue;
        const std::string rest = title.substr(std::strlen(phase) + std::strlen(kCmIndex));
        body = CmStartsWith(rest, kCmUp)     ? kCmIndexBodies[0]
               : CmStartsWith(rest, kCmDown) ? kCmIndexBodies[1]
                                             : kCmIndexBodies[2];
    }
    if (!body && CmStartsWith(title, kCmShares)) {
        // "沪市A股 r 家上涨，f 家下跌…": the two counts are the line's first numbers.
        const char* at = title.c_str() + std::strlen(kCmShares);
        char* end = nullptr;
        const long rising = std::strtol(at, &end, 10);
        const char* falling = end ? std::strpbrk(end, "0123456789") : nullptr;
        const long down = falling ? std::strtol(falling, nullptr, 10) : 0;
        body = rising > down ? kCmBreadthBodies[0] : rising < down ? kCmBreadthBodies[1] : kCmBreadthBodies[2];
    }
    if (!body) return {};
    return "<p>" + title + "</p>\r\n<p>" + body + "</p>\r\n";
}

std::vector<std::uint8_t> CommentaryPush(std::uint16_t category, std::uint32_t seed, std::uint32_t tick, int clockMinute,
                                         std::int64_t now)
{
    // Dated in market time (UTC+8), which the terminal's clock shows too; with the market clock
    // running, at the clock's minute and second, as the session's trades are. A day off runs the
    // last trading day's session, so that is the date.
    const std::time_t t = std::time_t(now) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    const std::int32_t date = TradingDateAt(now);
    std::int32_t time = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
    // The commentary is the Shanghai index's: on the share clock.
    const CodeClock share = ShareClockAt(clockMinute, tick);
    if (clockMinute >= 0) time = CmClockTime(share.minute, int(share.tick));

    const std::vector<std::uint8_t> index = LiveQuoteRecord(kCmIndexCode, seed, tick, clockMinute);
    if (index.size() < kCmRecordHead + 28) return {};
    const std::int32_t close = CmI32(index, 24);
    const std::int32_t last = CmI32(index, kCmRecordHead + 12);
    const int minute = CmU16(index, 8);
    std::string summary = std::string(CmPhase(minute, share.minute >= kClosedMinute)) + kCmIndex;
    if (close <= 0 || last == close)
        summary += kCmFlat;
    else
        summary += std::string(last > close ? kCmUp : kCmDown) + CmFixed(std::abs(last - close) * 100.0 / close) + "%";
    summary += kCmQuoted + CmFixed(last / kCmPriceUnit) + kCmPoints;

    // The breadth the index record carries, and the share that rose most.
    const int rising = CmU16(index, kCmRecordHead + 24), falling = CmU16(index, kCmRecordHead + 26);
    std::string text = kCmShares + std::to_string(rising) + kCmRising + std::to_string(falling) + kCmFalling;
    double best = 0.0;
    std::string leader;
    for (const std::vector<std::uint8_t>& code : ListedExchangeCodes(kCmShareMarket)) {
        if (CmU16(code, 0) != kCmShareMarket) continue;
        const std::vector<std::uint8_t> record = LiveQuoteRecord(code.data(), seed, tick, clockMinute);
        if (record.size() < kCmRecordHead + 16) continue;
        const std::int32_t before = CmI32(record, 24), price = CmI32(record, kCmRecordHead + 12);
        if (before <= 0 || price <= before) continue;
        const double pct = (price - before) * 100.0 / before;
        if (pct > best) {
            best = pct;
            leader = ListedName(code.data());
        }
    }
    if (!leader.empty()) text += kCmComma + leader + kCmRose + CmFixed(best) + kCmLeads;

    std::vector<std::uint8_t> b(kCmHeadSize, 0);
    CmPut16(b, 0, 0x0A08);
    CmPut16(b, 16, category);
    CmPut16(b, 18, 2);
    AppendCommentaryRecord(b, date, time, summary, true, {});
    AppendCommentaryRecord(b, date, time, {}, false, text);
    return b;
}

} // namespace quoteserver
