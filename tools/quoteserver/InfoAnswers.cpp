// The information server's answers of the stand-in: the notice after an information login
// (0x0D04) and the service table of procedure 20054 (0x0C0A), written from the table layouts.
#include "tools/quoteserver/QuoteServer.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kInfoNotice = 0x0D04;
constexpr std::uint16_t kTableType = 0x0C0A;
constexpr std::int16_t kServiceProcedure = 20054;
constexpr std::size_t kPayloadAt = 24;      // the request's query block
constexpr std::size_t kBlockSize = 19;
constexpr char kField = '\x01';

std::uint32_t Rotl(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void Put16At(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32At(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t Read32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }

// The service list: two groups of items (GBK names), as rows of the procedure's columns.
struct ServiceRow {
    const char* number;
    const char* name;
    const char* colour;
    const char* title;
    const char* site;
    const char* link;
};
constexpr ServiceRow kServiceRows[] = {
    {"100", "\xD7\xCA\xD1\xB6", "0", "0", "A", ""},                          // 资讯
    {"101", "\xD0\xC2\xCE\xC5", "255", "1", "A1", "http://127.0.0.1/news"},   // 新闻
    {"102", "\xB9\xAB\xB8\xE6", "16711680", "0", "A2", ""},                  // 公告
};

} // namespace

Bytes InfoLoginNotice()
{
    Bytes b(20, 0);
    Put16At(b, 0, kInfoNotice);
    return b;
}

Bytes InfoTreeTableAnswer(const Bytes& request, int currentVersion)
{
    if (request.size() < kPayloadAt + kBlockSize || (request[0] | request[1] << 8) != kTableType) return {};
    const std::uint8_t* block = request.data() + kPayloadAt;
    if (std::int16_t(block[4] | block[5] << 8) != kServiceProcedure) return {};
    const std::uint32_t textLength = Read32(block + 11);
    if (textLength > request.size() - kPayloadAt - kBlockSize) return {};
    const std::string text(reinterpret_cast<const char*>(block + kBlockSize), textLength);
    // Fields: 2, 1, the two column names, then the user and the client's version.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find(kField); at != std::string::npos; at = text.find(kField, start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) fields.push_back(text.substr(start));
    const int clientVersion = fields.size() >= 6 ? std::atoi(fields[5].c_str()) : 0;
    const std::string version = clientVersion == currentVersion ? "-1" : std::to_string(currentVersion);

    const char* columns[] = {"l_service_no", "vc_service_name", "l_color", "l_title", "vc_service_site",
                             "c_view_type", "vc_link", "l_reservation_no", "l_crc_zx"};
    const std::size_t rowCount = sizeof kServiceRows / sizeof kServiceRows[0];
    std::string table = "9" + std::string(1, kField) + std::to_string(rowCount) + kField;
    for (const char* c : columns) table += std::string(c) + kField;
    for (const ServiceRow& row : kServiceRows)
        for (const std::string v : {std::string(row.number), std::string(row.name), std::string(row.colour),
                                    std::string(row.title), std::string(row.site), std::string("1"),
                                    std::string(row.link), std::string("0"), version})
            table += v + kField;

    // The reply: a 16-byte header (w1 the big-endian data length, w3 its checksum), the block,
    // the table text.
    Bytes reply(16 + kBlockSize + table.size(), 0);
    const std::uint32_t length = std::uint32_t(kBlockSize + table.size());
    const std::uint32_t w1 = __builtin_bswap32(length), w2 = 0x20240101;
    Put32At(reply, 4, w1);
    Put32At(reply, 8, w2);
    Put32At(reply, 12, Rotl(w1, 19) ^ Rotl(w2, 25));
    reply[16] = 1;
    Put16At(reply, 18, 1);
    Put16At(reply, 20, std::uint16_t(kServiceProcedure));
    Put32At(reply, 22, 0x08080808);
    Put32At(reply, 27, std::uint32_t(table.size()));
    std::memcpy(reply.data() + 16 + kBlockSize, table.data(), table.size());

    // The answer: the request's head (its key at 4 names the asking frame), the reply's length
    // at 16, the reply from 20.
    Bytes answer(20, 0);
    Put16At(answer, 0, kTableType);
    std::memcpy(answer.data() + 4, request.data() + 4, 4);
    Put32At(answer, 16, std::uint32_t(reply.size()));
    answer.insert(answer.end(), reply.begin(), reply.end());
    return answer;
}

} // namespace quoteserver
