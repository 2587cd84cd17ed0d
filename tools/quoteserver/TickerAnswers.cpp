// The news ticker's answers of the stand-in: quote records for a block's push registration
// (0x0A03) and the news lines file dynnews.ini (0x0505), and downloaded files sent unasked.
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kTickerPush = 0x0A03;
constexpr std::uint16_t kQuoteList = 0x0201;
constexpr std::uint16_t kFileRequest = 0x0505;
constexpr std::size_t kRequestNameAt = 228;
constexpr std::size_t kAnswerNameAt = 224;
constexpr std::size_t kNameBytes = 192;
constexpr std::size_t kLengthAt = 416;
constexpr std::size_t kDataAt = 420;
// Sections of two values are lines, a third value is the line's link: the demo's web stand-in
// serves it (its 上证信息 bulletin), so a click on the line opens a page, not an error.
constexpr const char* kNewsLines =
    "[1]\r\ntitle=沪深两市\r\ntext=午后震荡走高\r\n"
    "[2]\r\ntitle=行业快讯\r\ntext=详见公告\r\nlink=http://127.0.0.1:8933/XX/sh.txt\r\n";

std::uint16_t Word(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void PutWord(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

} // namespace

Bytes TickerQuoteAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < 20 || Word(request.data()) != kTickerPush) return {};
    Bytes asList = request;
    PutWord(asList, 0, kQuoteList);
    Bytes answer = QuoteListAnswer(asList, seed, tick, clockMinute);
    if (answer.size() < 20) return {};
    PutWord(answer, 0, kTickerPush);
    return answer;
}

Bytes DownloadedFilePush(const std::string& name, const std::string& text)
{
    Bytes answer(kDataAt + text.size(), 0);
    PutWord(answer, 0, kFileRequest);
    std::memcpy(answer.data() + kAnswerNameAt, name.data(), std::min(name.size(), kNameBytes - 1));
    const std::uint32_t n = std::uint32_t(text.size());
    for (int i = 0; i < 4; ++i) answer[kLengthAt + std::size_t(i)] = std::uint8_t(n >> (8 * i));
    std::memcpy(answer.data() + kDataAt, text.data(), text.size());
    return answer;
}

Bytes NewsLinesPush() { return DownloadedFilePush("dynnews.ini", kNewsLines); }

Bytes TickerNewsFileAnswer(const Bytes& request)
{
    if (request.size() < kRequestNameAt + kNameBytes || Word(request.data()) != kFileRequest) return {};
    const char* field = reinterpret_cast<const char*>(request.data() + kRequestNameAt);
    std::string name(field, strnlen(field, kNameBytes));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name != "dynnews.ini") return {};
    Bytes answer = NewsLinesPush();
    std::memcpy(answer.data(), request.data(), kAnswerNameAt);
    return answer;
}

} // namespace quoteserver
