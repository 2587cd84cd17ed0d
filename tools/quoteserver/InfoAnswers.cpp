// The information server's answers of the stand-in: the notice after an information login
// (0x0D04), the service table of procedure 20054 (0x0C0A), written from the table layouts, and
// the seeded info tree's index lists, texts and attachments (0x0502, 0x0503, 0x0507).
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cctype>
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

namespace quoteserver {

namespace {

constexpr std::size_t kInfoRequestSize = 420;
constexpr std::size_t kInfoRequestSourceAt = 36;
constexpr std::size_t kInfoAnswerSourceAt = 32;
constexpr std::size_t kInfoSourceBytes = 128;
constexpr std::size_t kInfoRequestTitleAt = 164;
constexpr std::size_t kInfoRequestPathAt = 228;
constexpr std::size_t kInfoLengthAt = 416;
constexpr std::size_t kItemSize = 256;
constexpr std::size_t kNameLineBytes = 82;

// A seeded server notice: GBK title, author and source, required level, notice number and
// attachment names.
struct SeededNotice {
    const char* title;
    const char* author;
    const char* source;
    std::int32_t level;
    std::int32_t number;
    std::int32_t date;
    std::uint8_t subKind;
    std::vector<const char*> attachments;
};
const std::vector<SeededNotice>& SeededNotices()
{
    static const std::vector<SeededNotice> notices = {
        // 年度报告 / 编辑部 / 本站, two attachments 年报.pdf, 附表.xls
        {"\xC4\xEA\xB6\xC8\xB1\xA8\xB8\xE6", "\xB1\xE0\xBC\xAD\xB2\xBF", "\xB1\xBE\xD5\xBE", -1, 77, 20240105, 0,
         {"\xC4\xEA\xB1\xA8.pdf", "\xB8\xBD\xB1\xED.xls"}},
        // 会员快讯 for level 2, a web archive
        {"\xBB\xE1\xD4\xB1\xBF\xEC\xD1\xB6", "\xB1\xE0\xBC\xAD\xB2\xBF", "\xB1\xBE\xD5\xBE", 2, 78, 20240105, 2, {}},
        // 旧闻 of the day before, one attachment 说明.txt, no notice number
        {"\xBE\xC9\xCE\xC5", "\xD0\xA1\xCD\xF5", "\xCD\xF8\xD5\xBE", -1, 0, 20240104, 0, {"\xCB\xB5\xC3\xF7.txt"}},
    };
    return notices;
}

void PutText(Bytes& b, std::size_t at, std::size_t width, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), width - 1));
}

std::string TextAt(const Bytes& b, std::size_t at, std::size_t width)
{
    std::string s(reinterpret_cast<const char*>(b.data() + at), width);
    s.resize(strnlen(s.c_str(), width));
    return s;
}

Bytes PlainItem(const std::string& title, std::int32_t date, std::int32_t time, const std::string& path)
{
    Bytes item(kItemSize, 0);
    Put32At(item, 3, std::uint32_t(date));
    Put32At(item, 7, std::uint32_t(time));
    PutText(item, 11, 64, title);
    PutText(item, 75, 80, path);
    return item;
}

Bytes NoticeItem(const SeededNotice& n, int index)
{
    Bytes item = PlainItem(n.title, n.date, 93000 + 100 * index, "notice/" + std::to_string(index) + ".htm");
    item[0] = 127;
    item[255] = n.subKind;
    PutText(item, 163, 9, n.author);
    PutText(item, 171, 13, n.source);
    Put32At(item, 199, 7);                                  // the column
    Put32At(item, 203, n.level == -1 ? 0 : 1);              // the level flag
    Put32At(item, 207, 0x02000000);                         // three stars
    for (std::size_t i = 0; i < n.attachments.size() && i < 5; ++i) Put32At(item, 211 + 4 * i, std::uint32_t(31 + i));
    Put32At(item, 231, std::uint32_t(n.level));
    Put32At(item, 247, std::uint32_t(n.number));
    return item;
}

bool FromInfoServer(const std::string& source)
{
    std::string lower = source;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("secrettree.ini") != std::string::npos || lower.find("baseinfotree.ini") != std::string::npos;
}

} // namespace

Bytes InfoItemAnswer(const Bytes& request)
{
    if (request.size() < kInfoRequestSize) return {};
    const std::uint16_t type = std::uint16_t(request[0] | request[1] << 8);
    if (type != 0x0502 && type != 0x0503 && type != 0x0507) return {};
    const std::string source = TextAt(request, kInfoRequestSourceAt, kInfoSourceBytes);
    const std::string title = TextAt(request, kInfoRequestTitleAt, 64);
    const std::string path = TextAt(request, kInfoRequestPathAt, 192);
    Bytes data;
    if (type == 0x0502) {
        if (FromInfoServer(source)) {
            for (std::size_t i = 0; i < SeededNotices().size(); ++i) {
                const Bytes item = NoticeItem(SeededNotices()[i], int(i));
                data.insert(data.end(), item.begin(), item.end());
            }
        } else {
            // Two days, the later one first, two items each.
            const std::pair<std::int32_t, std::int32_t> stamps[] = {
                {20240105, 93000}, {20240105, 140000}, {20240104, 93000}, {20240104, 100000}};
            int n = 0;
            for (const auto& [date, time] : stamps) {
                const Bytes item = PlainItem("item" + std::to_string(++n), date, time, "mine/" + std::to_string(n) + ".txt");
                data.insert(data.end(), item.begin(), item.end());
            }
        }
    } else if (type == 0x0503) {
        std::string text = "<p>" + title + "</p>\r\n";
        for (const SeededNotice& n : SeededNotices()) {
            if (title != n.title) continue;
            for (const char* name : n.attachments) {
                std::string line(name);
                line.resize(kNameLineBytes - 2, '\0');
                text += line + "\r\n";
            }
        }
        data.assign(text.begin(), text.end());
    } else {
        const std::string contents = "%PDF-1.4 " + path;
        data.assign(contents.begin(), contents.end());
    }
    Bytes answer(kInfoRequestSize + data.size(), 0);
    std::memcpy(answer.data(), request.data(), kInfoAnswerSourceAt);
    std::memcpy(answer.data() + kInfoAnswerSourceAt, request.data() + kInfoRequestSourceAt, kInfoSourceBytes);
    std::memcpy(answer.data() + kInfoRequestTitleAt, request.data() + kInfoRequestTitleAt, 64);
    std::memcpy(answer.data() + kInfoRequestPathAt, request.data() + kInfoRequestPathAt, 188);
    Put32At(answer, kInfoLengthAt, std::uint32_t(data.size()));
    std::memcpy(answer.data() + kInfoRequestSize, data.data(), data.size());
    return answer;
}

} // namespace quoteserver
