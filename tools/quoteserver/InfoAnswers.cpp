// The information server's answers of the stand-in: the notice after an information login
// (0x0D04), the service table of procedure 20054 (0x0C0A), written from the table layouts, and
// the seeded info tree's index lists, texts and attachments (0x0502, 0x0503, 0x0507).
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/IntradayAnswers.h"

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

// The fields of a procedure text between the 0x01 separators (none after the last).
std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find(kField); at != std::string::npos; at = text.find(kField, start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) fields.push_back(text.substr(start));
    return fields;
}

// The answer to a 0x0C0A request: the request's head (its key at 4 names the asker), the reply's
// length at 16 and from 20 the reply: a 16-byte header (w1 the big-endian data length, w2 a
// serial, w3 their checksum), the block (word6 at its offset 6) and the text.
Bytes TableFrameAnswer(const Bytes& request, std::int16_t procedure, std::uint32_t word6, std::int32_t status,
                       bool answerFlag, std::uint32_t serial, const std::string& text)
{
    Bytes reply(16 + kBlockSize + text.size(), 0);
    const std::uint32_t w1 = __builtin_bswap32(std::uint32_t(kBlockSize + text.size()));
    Put32At(reply, 4, w1);
    Put32At(reply, 8, serial);
    Put32At(reply, 12, Rotl(w1, 19) ^ Rotl(serial, 25));
    reply[16] = 1;
    reply[17] = answerFlag ? 1 : 0;
    Put16At(reply, 18, 1);
    Put16At(reply, 20, std::uint16_t(procedure));
    Put32At(reply, 22, word6);
    Put32At(reply, 27, std::uint32_t(text.size()));
    Put32At(reply, 31, std::uint32_t(status));
    std::memcpy(reply.data() + 16 + kBlockSize, text.data(), text.size());
    Bytes answer(20, 0);
    Put16At(answer, 0, kTableType);
    std::memcpy(answer.data() + 4, request.data() + 4, 4);
    Put32At(answer, 16, std::uint32_t(reply.size()));
    answer.insert(answer.end(), reply.begin(), reply.end());
    return answer;
}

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
    const std::vector<std::string> fields = SplitFields(text);
    const int clientVersion = fields.size() >= 6 ? std::atoi(fields[5].c_str()) : 0;
    const std::string version = clientVersion == currentVersion ? "-1" : std::to_string(currentVersion);

    const char* columns[] = {"l_service_no", "vc_service_name", "l_color", "l_title", "vc_service_site",
                             "c_view_type", "vc_link", "l_reservation_no", "l_crc_zx"};
    const std::size_t rowCount = sizeof kServiceRows / sizeof kServiceRows[0];
    std::string table = "9" + std::string(1, kField) + std::to_string(rowCount) + kField;
    for (const char* c : columns) table += std::string(c) + kField;
    for (const ServiceRow& row : kServiceRows)
        for (const std::string& v : {std::string(row.number), std::string(row.name), std::string(row.colour),
                                    std::string(row.title), std::string(row.site), std::string("1"),
                                    std::string(row.link), std::string("0"), version})
            table += v + kField;

    return TableFrameAnswer(request, kServiceProcedure, 0x08080808, 0, false, 0x20240101, table);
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

// A seeded server notice: GBK title, author and source, required level, notice number, its
// trading day (0 the stand-in's trading date, 1 the one before) and attachment names.
struct SeededNotice {
    const char* title;
    const char* author;
    const char* source;
    std::int32_t level;
    std::int32_t number;
    int daysBack;
    std::uint8_t subKind;
    std::vector<const char*> attachments;
};
const std::vector<SeededNotice>& SeededNotices()
{
    static const std::vector<SeededNotice> notices = {
        // 年度报告 / 编辑部 / 本站, two attachments 年报.pdf, 附表.xls
        {"\xC4\xEA\xB6\xC8\xB1\xA8\xB8\xE6", "\xB1\xE0\xBC\xAD\xB2\xBF", "\xB1\xBE\xD5\xBE", -1, 77, 0, 0,
         {"\xC4\xEA\xB1\xA8.pdf", "\xB8\xBD\xB1\xED.xls"}},
        // 会员快讯 for level 2, a web archive
        {"\xBB\xE1\xD4\xB1\xBF\xEC\xD1\xB6", "\xB1\xE0\xBC\xAD\xB2\xBF", "\xB1\xBE\xD5\xBE", 2, 78, 0, 2, {}},
        // 旧闻 of the day before, one attachment 说明.txt, no notice number
        {"\xBE\xC9\xCE\xC5", "\xD0\xA1\xCD\xF5", "\xCD\xF8\xD5\xBE", -1, 0, 1, 0, {"\xCB\xB5\xC3\xF7.txt"}},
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

Bytes NoticeItem(const SeededNotice& n, int index, const std::vector<std::int32_t>& days)
{
    Bytes item = PlainItem(n.title, days[std::size_t(n.daysBack)], 93000 + 100 * index, "notice/" + std::to_string(index) + ".htm");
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
        // The stand-in's trading date and the trading day before it.
        const std::vector<std::int32_t> days = SeededHistoryDates(2);
        if (FromInfoServer(source)) {
            for (std::size_t i = 0; i < SeededNotices().size(); ++i) {
                const Bytes item = NoticeItem(SeededNotices()[i], int(i), days);
                data.insert(data.end(), item.begin(), item.end());
            }
        } else {
            // Two days, the later one first, two items each.
            const std::pair<std::int32_t, std::int32_t> stamps[] = {
                {days[0], 93000}, {days[0], 140000}, {days[1], 93000}, {days[1], 100000}};
            int n = 0;
            for (const auto& [date, time] : stamps) {
                ++n;
                const Bytes item = PlainItem("item" + std::to_string(n), date, time, "mine/" + std::to_string(n) + ".txt");
                data.insert(data.end(), item.begin(), item.end());
            }
        }
    } else if (type == 0x0503) {
        std::string text = CommentaryItemText(title);
        if (text.empty()) text = "<p>" + title + "</p>\r\n";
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

Bytes ScreeningAnswer(const Bytes& request)
{
    constexpr std::size_t kScreeningHeadSize = 28;
    if (request.size() < kScreeningHeadSize || (request[0] | request[1] << 8) != 0x0506) return {};
    const std::uint32_t textLength = std::uint32_t(request[24] | request[25] << 8 | request[26] << 16 |
                                                   std::uint32_t(request[27]) << 24);
    if (textLength > request.size() - kScreeningHeadSize) return {};
    // The condition "none" finds nothing; any other finds two seeded lines: type, exchange,
    // code and an optional note.
    const std::string condition(reinterpret_cast<const char*>(request.data() + kScreeningHeadSize), textLength);
    const std::string text = condition == "none" ? std::string() : "1,SH,600000\r\n2,SZ,000001,\xC1\xFA\xCD\xB7\r\n";
    Bytes answer(kInfoRequestSize + text.size(), 0);
    std::memcpy(answer.data(), request.data(), 20);
    Put32At(answer, kInfoLengthAt, std::uint32_t(text.size()));
    std::memcpy(answer.data() + kInfoRequestSize, text.data(), text.size());
    return answer;
}

} // namespace quoteserver

namespace quoteserver {

namespace {

constexpr std::size_t kServiceBlockAt = 24;
constexpr char kEntry = '\x02';
constexpr char kBreak = '\x03';

using Row = std::vector<std::string>;
struct SeededTable {
    std::int16_t procedure;
    Row columns;
    std::vector<Row> rows;
};

#define BRONZE "\xCD\xAD\xC5\xC6"
#define SILVER "\xD2\xF8\xC5\xC6"
#define GOLD "\xBD\xF0\xC5\xC6"

const std::vector<SeededTable>& SeededTables()
{
    static const std::vector<SeededTable> tables = {
        {20012,
         {"l_depart_no", "l_rank_no", "c_index_type", "l_rank_type", "vc_rank_name", "en_index_max", "en_index_min",
          "en_rank_fee", "en_rank_fee1", "en_rank_fee2", "en_rank_fee3", "l_rank_ts", "vc_agreement", "en_commision",
          "l_level"},
         {{"10000", "1", "0", "3", BRONZE, "10", "0", "0", "0", "0", "0", "0", "", "0", "1"},
          {"10000", "2", "0", "3", SILVER, "50", "10", "30", "80", "150", "300", "0", "\xD0\xAD\xD2\xE9", "0", "2"},
          {"10000", "3", "0", "3", GOLD, "0", "50", "60", "160", "300", "600", "0", "\xD0\xAD\xD2\xE9", "0", "3"}}},
        {20037,
         {"l_depart_no", "l_rank_no", "vc_rank_name", "l_service_no", "l_title", "vc_service_name", "vc_kind_link",
          "vc_service_site", "vc_service_type", "vc_service_content"},
         {{"10000", "2", SILVER, "101", "1", "\xB3\xBF\xBB\xE1\xBC\xCD\xD2\xAA", "", "A1", "1", ""},
          {"10000", "3", GOLD, "102", "1", "\xB8\xF6\xB9\xC9\xB5\xE3\xC6\xC0", "", "A2", "1", ""},
          // 研究报告 under grades 1 (titles) and 2 (in full), on a one-character site
          {"10000", "1", BRONZE, "104", "0", "\xD1\xD0\xBE\xBF\xB1\xA8\xB8\xE6", "", "B", "1", "\xC8\xD5\xB1\xA8"},
          {"10000", "2", SILVER, "104", "1", "\xD1\xD0\xBE\xBF\xB1\xA8\xB8\xE6", "", "B", "1", "\xC8\xD5\xB1\xA8"}}},
        {20030, {"error_no", "error_info"}, {{"0", "\xC9\xEA\xC7\xEB\xB3\xC9\xB9\xA6"}}},
        {20111, {"vc_answer", "vc_applicate_rank"}, {{"1", SILVER "\r\n2"}}},
        {20105, {"l_reservation_no", "vc_reservation_name", "vc_comments"},
         {{"7", "\xB5\xE7\xBB\xB0\xBB\xD8\xB7\xC3", "\xD4\xA4\xD4\xBC\xB7\xFE\xCE\xF1"},
          {"8", "\xB6\xCC\xD0\xC5\xCC\xE1\xD0\xD1", ""}}},
        {20100, {"error_no", "error_info"}, {{"0", "\xC9\xEA\xC7\xEB\xB3\xC9\xB9\xA6"}}},
    };
    return tables;
}

// The request's value of a field name: "n, 1, names..., values...".
std::string RequestValue(const std::vector<std::string>& fields, const std::string& name)
{
    if (fields.empty()) return {};
    const std::size_t n = std::size_t(std::max(0, std::atoi(fields[0].c_str())));
    for (std::size_t i = 0; i < n && 2 + i < fields.size(); ++i)
        if (fields[2 + i] == name) return 2 + n + i < fields.size() ? fields[2 + n + i] : std::string();
    return {};
}

std::string TableText(const Row& columns, const std::vector<Row>& rows)
{
    std::string text = std::to_string(columns.size()) + kField + std::to_string(rows.size()) + kField;
    for (const std::string& c : columns) text += c + kField;
    for (const Row& row : rows)
        for (const std::string& v : row) text += v + kField;
    return text;
}

Bytes VerbAnswer(const Bytes& request, const std::string& verb)
{
    std::string payload;
    if (verb == "getrankinfo") {
        // name|min|max|half-year fee|quarter fee|month fee|index kind|agreement number|-|agreement
        payload = "rankinfo=1|" BRONZE "|0|10|0|0|0|1||0|-" + std::string(1, kEntry) + "2|" SILVER "|10|50|300|150|80|1|5|0|" +
                  "\xD0\xAD\xD2\xE9" + kBreak + "2" + kEntry + "3|" GOLD "|50|0|600|300|160|1|6|0|" +
                  "\xD0\xAD\xD2\xE9" + kBreak + "3";
    } else if (verb == "getdepartment") {
        payload = "department=10000|\xD7\xDC\xB2\xBF\xD3\xAA\xD2\xB5\xB2\xBF|1" + std::string(1, kEntry) +
                  "10001|\xC9\xCF\xBA\xA3\xD3\xAA\xD2\xB5\xB2\xBF";
    } else if (verb == "getservicedetail") {
        payload = "servicedetail=1|\xD1\xD0\xBE\xBF|101|\xB3\xBF\xBB\xE1\xBC\xCD\xD2\xAA|" + std::string(1, kEntry) +
                  "1|\xD1\xD0\xBE\xBF|102|\xB8\xF6\xB9\xC9\xB5\xE3\xC6\xC0,1|" + kEntry +
                  "2|\xD7\xCA\xD1\xB6|103|\xD7\xCA\xD1\xB6|desc";
    } else {
        return {};
    }
    const std::string text = "Action=" + verb + "\r\nerrorno=1\r\nerrorinfo=ok\r\n" + payload + "\r\n";
    Bytes answer(20, 0);
    Put16At(answer, 0, kTableType);
    std::memcpy(answer.data() + 4, request.data() + 4, 4);
    Put32At(answer, 16, std::uint32_t(text.size()));
    answer.insert(answer.end(), text.begin(), text.end());
    return answer;
}

} // namespace

Bytes InfoServiceAnswer(const Bytes& request, const Options& options)
{
    if (request.size() < kServiceBlockAt || (request[0] | request[1] << 8) != kTableType) return {};
    const std::string rest(reinterpret_cast<const char*>(request.data() + kServiceBlockAt), request.size() - kServiceBlockAt);
    if (rest.rfind("Action=", 0) == 0) {
        std::string verb = rest.substr(7);
        for (char& c : verb) c = char(std::tolower(static_cast<unsigned char>(c)));
        return VerbAnswer(request, verb);
    }
    if (request.size() < kServiceBlockAt + kBlockSize) return {};
    const std::uint8_t* block = request.data() + kServiceBlockAt;
    const std::int16_t procedure = std::int16_t(block[4] | block[5] << 8);
    const std::uint32_t requester = Read32(block + 6);
    const std::uint32_t textLength = Read32(block + 11);
    if (textLength > request.size() - kServiceBlockAt - kBlockSize) return {};
    const std::vector<std::string> fields =
        SplitFields(std::string(reinterpret_cast<const char*>(block + kBlockSize), textLength));
    for (const SeededTable& table : SeededTables()) {
        if (table.procedure != procedure) continue;
        if (procedure == options.infoFailProcedure) {
            const std::string text = options.infoFailStatus < 0
                                         ? std::string("\xC3\xA6")  // 忙
                                         : TableText({"error_no", "error_info"}, {{"17", "busy"}});
            return TableFrameAnswer(request, procedure, requester, options.infoFailStatus, true, 0x20240102, text);
        }
        std::vector<Row> rows = table.rows;
        if (procedure == 20105) {
            // Number 0 asks for the whole list.
            const std::string wanted = RequestValue(fields, "l_reservation_no");
            if (wanted != "0") std::erase_if(rows, [&](const Row& r) { return r[0] != wanted; });
        }
        return TableFrameAnswer(request, procedure, requester, 0, true, 0x20240102, TableText(table.columns, rows));
    }
    return {};
}

} // namespace quoteserver
