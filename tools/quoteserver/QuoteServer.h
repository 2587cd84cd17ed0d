// A stand-in quote server on 127.0.0.1 for tests and manual runs: framed packets, the login
// check, link and timing tests, the second login protocol and the text login, with answers made
// from a seeded generator; also the HTTP gateway of the tunnels.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/quoteserver/HostileFrames.h"
#include "tools/quoteserver/IntradayAnswers.h"

namespace quoteserver {

struct Options {
    std::uint16_t port = 0;  // 0: a free one
    std::string user = "demo";
    std::string password = "demo";
    std::string key = "QUIVERTA";
    std::string refuse;       // a user name that is refused with a reason
    bool compress = true;     // answers above 148 bytes go as 0x8001
    int secondErrno = 0;      // "errno" of the 0x1DBB answer
    std::uint32_t seed = 1;
    std::vector<std::int16_t> extraFlowKinds;  // money-flow sub-kinds 100-102 sent with quote lists
    std::string config;       // the configuration text of an accepted login
    bool push = false;        // after an accepted login: one 0x0101 with the markets, then the shares' 0x0801
                              // latest finance figures and the system blocks' 0x0806 (the program: on)
    // As the information server: a 0x0D04 after each accepted login, and the service table.
    bool infoServer = false;
    int infoVersion = 1;      // the service list's version (l_crc_zx)
    // A procedure the information server fails (0: none): status infoFailStatus with the error
    // row 17, "busy"; a negative status carries that text alone.
    std::int16_t infoFailProcedure = 0;
    std::int32_t infoFailStatus = 5;
    // The market clock (off at -1): its time hhmm at the start, and the length of one market
    // minute. While it runs today's days end at its minute, the registered codes get a running
    // quote push (0x0A01) each second and a minute push (0x0A06) at each minute boundary.
    int marketTime = -1;
    int minuteMs = 60000;
    // The clock's second within its first minute, and whether the next session starts at 09:30
    // once every market has closed at 16:00 (the demo's market never stays shut).
    int startSecond = 0;
    bool nextSessions = false;
    // Between two commentary pushes to a client with registered codes.
    int commentaryMs = 30000;
    // A coin spending detail (0x010C, record kind 3, two items) for the user after its login.
    bool coinDetail = false;
    // One alarm-text list (0x0A07) for the first instrument a client asks quotes of.
    bool alarmText = false;
    // The published version list (the text of clientversion.ini) pushed as a downloaded file
    // (0x0505) after each accepted login; empty: none, so no client starts its update check.
    std::string clientVersion;
    // A lying frame, sent once in place of the third quote push to the first client pushed to:
    // "stall" a head announcing 60,000,000 bytes that never come (within the largest answer, so
    // only giving the frame up ends it), "cut" a push whose head announces its whole length but
    // of which only some 40 % is sent (the frames after it fill it up); "unknown-market" the
    // second floating-quote push (0x0A02) with one more record, of a market no terminal knows;
    // "truncated" and "cut-payload" that push cut like "cut" (at a record's end, inside one);
    // "counts" that push's first two records under a count of 65535, at prices kept for good.
    // Right after it, the probes of the client's page (HostileFrames.h). Empty: none.
    std::string hostileFrame;
    // Quote records a second pushed to each client with a quote list, beside its own pushes: the
    // listed shares in turn, new prices each round (0: none). For timing the terminal under a
    // market's full stream.
    int pushFlood = 0;
    // The code (six characters) whose every push is told on standard error with its price and
    // the wall clock's moment it was sent, for timing a push to the screen. Empty: none.
    std::string stampPushes;
    // Called on the maker's thread before each owed answer (Server's makers) is built; tests
    // hold answers back with it. Empty: none.
    std::function<void()> beforeMaking;
};

// One packet the server took from a client.
struct Seen {
    std::string marker;            // "" for an unframed packet
    std::vector<std::uint8_t> payload;  // inflated when it came compressed
    bool compressed = false;
    std::string via;  // "GET" or "POST" when it came through the HTTP gateway
};

// The figures of one instrument's real-time body; QuoteBody lays them out as its class does.
struct QuoteFigures {
    std::int32_t open = 0, high = 0, low = 0, last = 0;
    std::uint32_t volume = 0;
    float amount = 0.0f;
    std::int32_t bid = 0, ask = 0;  // best prices
    std::uint32_t bidVolume = 0, askVolume = 0;
    std::int32_t lot = 0;
    std::int32_t prevClose = 0;
    // A contract's open interest, in lots, and the previous day's at its close (0: a third of
    // the volume, and that less a fiftieth).
    std::uint32_t openInterest = 0, prevOpenInterest = 0;
    // A contract's average price of the day's trades, its settlement as the day runs (0: none
    // traded yet).
    std::int32_t average = 0;
    // An index's breadth: its exchange's A shares up and down, and how many there are.
    std::int16_t rising = 0, falling = 0, listed = 0;
};
// The breadth of an index of the market word into the figures: its exchange's listed A shares
// counted up or down against their previous closes as the running market stands at the push tick
// (at the market clock's minute when minute >= 0), so that the index agrees with the shares' table.
void PutIndexBreadth(QuoteFigures& figures, std::uint16_t market, std::uint32_t seed, std::uint32_t tick,
                     int minute = -1);
// The same counts at each minute of the seeded day, minute 0 first (minutes past a share's last
// one count its last): the index's rising and falling members of its long/short and lead series.
struct MinuteBreadth {
    std::int16_t rising = 0, falling = 0;
};
std::vector<MinuteBreadth> IndexBreadthOfMinutes(std::uint16_t market, std::uint32_t seed, std::size_t minutes);
// Whether a market word's instruments carry the 112-byte stock body (stocks but indices).
bool HasStockBody(std::uint16_t market);
// The 8-byte codes of the shares the market initialisation lists (no indices, no bonds).
std::vector<std::vector<std::uint8_t>> ListedShareCodes();
// The shares that report finance figures: the listed ones and the Hong Kong shares.
std::vector<std::vector<std::uint8_t>> FinanceShareCodes();
// The real-time body of a market word's class, prices at 0-12 and the volume at 16 in each:
// stocks 112 bytes (the five bid levels from 24 and the five ask levels from 64, a cent apart, each
// price then volume, the lot at 104), indices 80 (rising, falling and listed counts as 16 bits at
// 24, 26 and 28 and the listed count again at 58, the market's bid and ask volumes at 32 and 36,
// the lot at 76), Hong Kong 108
// (bid 24, ask 28, yield 32, five queue volumes a side from 36 and 56, their order counts from 76
// and 86, equilibrium price and volume 96 and 100, the lot at 104), futures and foreign markets
// 96 (open interest 20, bid 24, ask 32 with their volumes behind them, previous settlement 40,
// settlement 44, lot 68, previous open interest 72, opened and closed lots 76-84, average price
// 88, previous close 92),
// forex 56 (bid 16, ask 20); empty for another class.
std::vector<std::uint8_t> QuoteBody(std::uint16_t market, const QuoteFigures& figures);

// The answer to a quote list of the grid (0x0E05) or of a list (0x0201): the request's head
// with the 16-bit count of records, then one real-time record per code slot that holds a code,
// with a 32-byte head and a body of the code's market class, prices seeded by the code as the
// running market stands at the push tick (LiveQuotes.h), at the market clock's minute when it
// runs. Empty for any other request.
std::vector<std::uint8_t> QuoteListAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                          std::uint32_t tick = 0, int clockMinute = -1);

// The answer to a ranking (0x0203): one page of the instruments the tables list under the
// market word (of both exchanges for a word of both, CombinedTypeCodes; none for a word they
// list nothing under; of the codes the request lists for market 0x800) ranked by the asked
// column's value of the live record (LiveQuoteRecord) at the push
// tick (by code for a column the record holds no value of; equal values in code order), the
// count at 16 and the total at 18. Empty for any other request.
std::vector<std::uint8_t> RankingAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                        std::uint32_t tick = 0, int clockMinute = -1);
// One code's real-time record as a quote push carries it at the tick and the clock's minute (the
// quote list's record with its minute, second and deal count run on): what every list, ranking,
// strip and push of the code is made from. Empty for a code of no known class.
std::vector<std::uint8_t> LiveQuoteRecord(const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick,
                                          int clockMinute = -1);
// Figures of a live record the terminal computes from the same quote, for the rankings to order
// by what is shown: 委比 in hundredths of a per cent from the five levels of each side (0 for a
// record without levels or with both sides equal), 量比 in hundredths (0 without the market
// tables' five-day volume), the day's money in yuan.
std::int32_t RecordOrderRatio(const std::vector<std::uint8_t>& record);
std::int32_t RecordVolumeRatio(const std::vector<std::uint8_t>& record, std::uint32_t seed);
double RecordAmount(const std::vector<std::uint8_t>& record);
// Leaves out the second code of an index (1A0001, 2A01) from a list holding its exchange's own
// code (000001, 399001): one index, one row.
void DropSecondIndexCodes(std::vector<std::vector<std::uint8_t>>& codes);
// The instruments of a word of both exchanges' type (0x1140 所有指数, 0x1141 所有A股, 0x1142 所有B股,
// 0x1143 所有债券 ..., or as requests carry it, 0x1300 plus the type): that type's listed codes of
// Shanghai, then of Shenzhen (for 所有A股 then Shenzhen's two boards), each under its own word.
// Empty for any other word.
std::vector<std::vector<std::uint8_t>> CombinedTypeCodes(std::uint16_t market);
// The instruments the market tables list in the exchange of a market word (every type of it,
// 8-byte images in table order): what a download of the whole market answers for.
std::vector<std::vector<std::uint8_t>> ListedExchangeCodes(std::uint16_t market);
// The name the market tables give a listed code (8-byte image), GBK; empty for a code they don't list.
std::string ListedName(const std::uint8_t* code);

// The quote push (0x0A01) of a tick for codes: the 32-bit count at 16, then one real-time
// record per code as in a quote list, its latest price moved by the tick and its trading run on
// by a market second a tick (AdvanceAskedRecord, at the market clock's minute when it runs).
std::vector<std::uint8_t> AskedCodesPush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                         std::uint32_t tick, int clockMinute = -1);
// The codes of a known market class a quote list (0x0E05 or 0x0201) asks for, each 8 bytes;
// empty for other requests.
std::vector<std::vector<std::uint8_t>> AskedCodes(const std::vector<std::uint8_t>& request);

// The money-flow answers (0x0509) that go with a quote list whose flags word asks for them:
// sub-kind 106 for 0x10, 107 for 0x20, 108 for 0x40, one seeded record per listed code.
// With `extraKinds`, also those of sub-kinds 100, 101 and 102 (102: the codes in the server's
// order, last first, without values).
std::vector<std::vector<std::uint8_t>> MoneyFlowAnswers(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                                        const std::vector<std::int16_t>& extraKinds = {});

// The market initialisation answer (0x0101), GBK names, seeded previous closes and today's
// date in UTC+8; pushed (word 18 = 1) or asked (0). Its markets: Shanghai (0x1100: indices
// 000001, 1A0001-1A0003, 1B0001 and the category indices 1B0002 and 1B0004-1B0006, A shares
// 600000-600019, B shares 900901-900905, five treasury bonds 0101xx-0106xx), Shenzhen (0x1200:
// indices 399001, 2A01-2A03, 2C01 and the category indices 2D01 and 2C02-2C05, A shares
// 000001-000020, B shares 200002-200006, five bonds 1001xx-1005xx, the small and medium board
// 002001-002005 and the growth board 300001-300005), each code named apart from
// every other one, Shanghai futures (0x4200: copper, aluminium and rubber contracts), basic
// forex rates (0x8100: five pairs), the Hong Kong main board (0x2100: five shares), Dalian
// futures (0x4100: soybean and soybean-meal contracts), the depth-book markets financial futures
// (0x4900, one decimal, three levels) and the gold exchange (0x5900: two gold contracts and one of silver), Hong Kong's growth board (0x2200) and the domestic futures table
// (0x4000: the index QH0001, then one variety per category with its continuous contract, for
// the varieties menu). Every type trades 240 minutes a day in two sessions.
std::vector<std::uint8_t> MarketInitAnswer(std::uint32_t seed, bool pushed);
// The trading sessions the market tables give the market a market or type word belongs to, as
// minutes of the day; the share markets' for a word they don't list.
TradingSessions MarketSessions(std::uint16_t market);
// The latest close of the markets the tables list, seconds since midnight: from it nothing trades.
long long LatestMarketClose();
// The smallest price step of the market word's instruments in their price unit, by the decimals
// the market tables give their type (a cent of the stock markets' thousandths, a tenth of a cent
// for Shanghai's B shares).
std::int32_t SeededPriceTick(std::uint16_t market);
// The price step at a price (in the market's price unit): a Hong Kong share trades in the
// exchange's steps of its price (0.001 up to 0.25, 0.005 to 0.5, 0.01 to 2, 0.025 to 5, 0.05 to
// 30, 0.1 to 50, 0.25 to 100, 0.5 to 200, 1 to 1,000, 2.5 to 9,995; 0.05 on sub-market 3), as the
// terminal's price table derives its book's levels; a currency pair against the yen in 0.001, as
// the terminal shows it; every other market in its one step.
std::int32_t SeededPriceTickAt(std::uint16_t market, std::int64_t price, std::string_view code = {});
// A market's steps looked up once, for code that steps many prices of one market.
struct PriceSteps {
    std::int32_t fixed = 1;  // the market's one step
    bool byPrice = false;    // a Hong Kong share's: by its price
    bool subMarket3 = false;
    std::int32_t At(std::int64_t price) const;
    // The price on the steps nearest to it, at least one step.
    std::int64_t On(std::int64_t price) const;
};
PriceSteps PriceStepsOf(std::uint16_t market, std::string_view code = {});
// The price unit of the exchange of a market word (1000 for one the tables don't list).
std::int32_t SeededPriceUnit(std::uint16_t market);
// The same markets for the usage text: a line per market with each type's word and codes.
std::string SeededMarketsText();

// The answer to a push registration (0x0A02): one 36-byte record per listed code the seeded
// markets know (the 8-byte code, then price, amount and previous close x 1000 at snapshot bytes
// 0, 8 and 12); codes it does not know are left out. Empty for any other request.
// Each record stands as the code's quote record does at the tick and the clock's minute.
std::vector<std::uint8_t> FloatQuotesAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                            std::uint32_t tick = 0, int clockMinute = -1);
// The known codes of a push registration (8-byte images), and what is pushed of them every 2 s
// after it: a 0x0A02 head with the count at 16 and their records at the tick's new prices.
std::vector<std::vector<std::uint8_t>> FloatCodes(const std::vector<std::uint8_t>& request);
std::vector<std::uint8_t> FloatQuotesPush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                          std::uint32_t tick, int clockMinute = -1);

// The real-time commentary push (0x0A08) of a category: the category at 16, the count 2 at 18,
// then a summary record (more flag 1, no text: 77 bytes) and a text record (76 + n bytes, the
// text with its zero). Both say what the market did as it stands at the push tick and the
// clock's minute (as every list answers it): the summary the Shanghai index's change and level in
// the session's phase (早盘, 午后, 尾盘, 收盘), the text its A shares' breadth and the one that rose
// most. Dated on the day of `now` (seconds since 1970) in market time (UTC+8), at the clock's
// minute and second (the tick) when it runs, else at now's time.
// The whole item of a commentary line as the info server gives it when it is opened (0x0503):
// its heading and its text; empty for a title that is no commentary line.
std::string CommentaryItemText(const std::string& title);
std::vector<std::uint8_t> CommentaryPush(std::uint16_t category, std::uint32_t seed, std::uint32_t tick, int clockMinute,
                                         std::int64_t now);

// The information server's notice after its login (0x0D04, no data).
std::vector<std::uint8_t> InfoLoginNotice();
// The answer to the table request of procedure 20054 (0x0C0A): the service table with the page's
// columns, its key at 4 copied from the request; l_crc_zx "-1" when the client's version is the
// current one. Empty for any other request.
std::vector<std::uint8_t> InfoTreeTableAnswer(const std::vector<std::uint8_t>& request, int currentVersion);
// The information service's other answers (0x0C0A): procedures 20012 grades, 20037 the grades'
// columns, 20030 a grade application, 20111 the application check, 20105 the reservation list
// (of the number asked, 7 having one) and 20100 a reservation, from seeded tables, the block's
// requester at 6 and the request's key at 4 copied; and the verbs getrankinfo, getdepartment
// and getservicedetail ("Action=<verb>" as the request's text) as key=value lines. Empty for
// any other request.
std::vector<std::uint8_t> InfoServiceAnswer(const std::vector<std::uint8_t>& request, const Options& options);

// The seeded info tree's answers to the 420-byte information requests: 0x0502 an index list
// (for the info server's trees, secrettree.ini or baseinfotree.ini: three server notices with
// authors, sources, levels and attachments; else two days of two items each), 0x0503 an item's
// text (a notice's with its attachments' name lines), 0x0507 an attachment's data. The answer
// is the request's head with the source entry at 32, the data length at 416 and the data from
// 420. Empty for any other request.
std::vector<std::uint8_t> InfoItemAnswer(const std::vector<std::uint8_t>& request);
// The server screening (0x0506): the request's header, the text length at 416 and from 420 the
// matching lines "type,exchange,code[,note]" (none for the condition "none").
std::vector<std::uint8_t> ScreeningAnswer(const std::vector<std::uint8_t>& request);

// The information server's page requests (PageAnswers.cpp). An add-account record (0x0B30,
// 190 bytes) as it came: the sequence at 2, the record count at 16, the branch at 18, the user
// and password (16 bytes each) at 23 and 39, the logins at 56, the time-out at 57, the comment
// (128 bytes) at 62.
struct AddedAccount {
    std::uint8_t sequence = 0;
    std::uint16_t records = 0;
    std::uint8_t branch = 0;
    std::string user, password;
    std::uint8_t limit = 0, overtime = 0;
    std::string comment;
};
// Whether the request is an add-account record; its fields into *account when one is given.
bool ReadAddAccount(const std::vector<std::uint8_t>& request, AddedAccount* account);
// The file fetch (9: the path count at 16, 260-byte paths from 20) and the page list (8: the
// list's path at 16): the request's first 16 bytes, the entry count at 16 and from 20 the entries,
// each a 260-byte name, a 32-bit length, the data and a zero byte. A fetch answers one entry per
// non-empty path, named as asked; a page list one page named by its path. Empty for anything else.
std::vector<std::uint8_t> PageFileAnswer(const std::vector<std::uint8_t>& request);

// The news ticker's answers (TickerAnswers.cpp). 0x0A03, the push registration of a block: the
// request's head, the record count (32-bit) at 16 and one quote record per known code from 20,
// as a quote list answers them at the tick and the clock's minute. 0x0505 asking for
// "dynnews.ini" (its name at 228): the request's head, the name at 224, the length at 416 and
// from 420 the seeded news lines. Else empty.
std::vector<std::uint8_t> TickerQuoteAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                            std::uint32_t tick = 0, int clockMinute = -1);
// The watched codes of a 0x0A03 registration (WatchPushAnswers.cpp), and what is pushed of them
// each second after its answer: a 0x0A03 head with the 32-bit count at 16 and one quote record
// per code, its latest price moved by the tick as in the quote push.
std::vector<std::vector<std::uint8_t>> WatchCodes(const std::vector<std::uint8_t>& request);
std::vector<std::uint8_t> WatchQuotesPush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                          std::uint32_t tick, int clockMinute = -1);
std::vector<std::uint8_t> TickerNewsFileAnswer(const std::vector<std::uint8_t>& request);
// A downloaded file (0x0505) the server sends unasked: the name at 224 (192 bytes), the length
// at 416 and the text from 420.
std::vector<std::uint8_t> DownloadedFilePush(const std::string& name, const std::string& text);
// The news ticker's lines file dynnews.ini as a server sends it after the login.
std::vector<std::uint8_t> NewsLinesPush();
// The help file (HelpFileAnswers.cpp): 0x0505 asking for "help.chm" (its name at 228) is answered
// with the request's head, the name at 224, the length at 416 and from 420 HelpFileContent, a
// compiled help file of one page, its pages stored uncompressed. Else empty.
std::vector<std::uint8_t> HelpFileAnswer(const std::vector<std::uint8_t>& request);
std::string HelpFileContent();

// Rankings and single quotes (RankingAnswers.cpp). The composite ranking (0x0205): a 24-byte
// head (mask of kinds at 16, items per kind at 18, period at 22), then for each kind asked, in bit
// order, that many 16-byte items (code, price, value) of the market's seeded instruments. The
// paged rankings (0x020D: market 20, kind 22, period 24, first row 26, rows 28; 0x020E: the
// block's code from 20, class mask 52, period 54, first row 56, rows 58): a 28-byte head (kind 16, count 18, total 20,
// period 22, first row 24), then the items. One instrument's quote (0x0E06, the code at 20, else at 8):
// 160 bytes, the code at 8, the record's head at 20, its body from 44 and the previous close in
// the last word. Each is empty for any other request; RankingFamilyAnswer picks by type.
std::vector<std::uint8_t> CompositeRankingAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                          std::uint32_t tick = 0, int clockMinute = -1);
std::vector<std::uint8_t> PagedRankingAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                      std::uint32_t tick = 0, int clockMinute = -1);
std::vector<std::uint8_t> StockQuoteAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                    std::uint32_t tick = 0, int clockMinute = -1);
std::vector<std::uint8_t> RankingFamilyAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                       std::uint32_t tick = 0, int clockMinute = -1);


// The information server's store of published items (PublishAnswers.cpp), kept by author (slot 9
// of the head): a submission (0x0C06: 4 zero bytes, the 256-byte head, the body length, five
// attachment sizes, the body, the contents, a zero byte) is kept with a new information id in
// slot 0 and its column found by the "[name]" its title begins with; a void (0x0C08: 4 zero
// bytes, the position, the head) sets bit 4 of the kept head's status. The information requests
// of the category 资讯类别 are answered from it: 0x0502 for a column (its id the source's key): a
// 16-byte list header and the column's heads; 0x0503 for an id: the body as submitted; 0x0507
// for an id and "<name stem><attachment id>" at 228: the contents. Answers copy the request's
// head (serial, requester) as the info tree's do. Every count and length is checked against the
// bytes that came.
class InfoItemStore {
public:
    struct Item {
        std::int32_t id = 0;
        std::int32_t author = 0;
        std::int32_t column = 0;
        std::vector<std::uint8_t> head;  // 256 bytes
        std::vector<std::uint8_t> body;
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> attachments;  // GBK name, contents
    };
    // The answer to a submission (the request's 20-byte head, the new id at 20) or a void (the
    // request's head); empty for any other packet or one that does not hold together.
    std::vector<std::uint8_t> Submit(const std::vector<std::uint8_t>& request);
    std::vector<std::uint8_t> Void(const std::vector<std::uint8_t>& request);
    // The answer to an information request of the store's category; empty for others.
    std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& request) const;
    // Puts a head in as it stands (tests: other authors', returned and reviewed items).
    void Put(Item item);
    std::vector<Item> Items() const;

private:
    mutable std::mutex m_lock;
    std::map<std::int32_t, std::vector<Item>> m_byAuthor;
    std::int32_t m_nextId = 1000;
};

// The coin spending detail pushed after a login with coinDetail (0x010C): the record kind 3 at
// 4, the user's name at 16 (132 bytes), the count 2 at 148, then two 304-byte items (coins,
// valid days, a GBK name of 64 and description of 128 bytes, date, time, ip of 32 and mac of 64).
std::vector<std::uint8_t> CoinDetailPush(const std::string& user);

// The alarm-text list pushed with alarmText (0x0A07): at 18 the int16 1, at 20 the items' length,
// from 24 one item {int32 kind 1, int32 length 144, the line}: the instrument's 8-byte code, the
// GBK condition "股价上破预警价" at 8 (96 bytes), its latest price as text at 104 (36 bytes), the
// price in its unit at 140.
inline constexpr std::uint16_t kAlarmTextType = 0x0A07;
std::vector<std::uint8_t> AlarmTextPush(const std::uint8_t* code, std::uint32_t seed);

// The operator tools' answers (OperatorAnswers.cpp): the download command 0x0403 (the market
// list, files of seeded bars, deletions, today's twelve server files, the finished answer and
// 0x0104 texts), the relay 0x0406 with a 0x0C03 process report, and the market initialisation
// asked by 0x0101 (alone or in a combined request of such). Empty for any other request. The
// files of day bars count lots, as the K-line answers do, today's bar as the running market
// stands at the push tick (at the clock's minute when clockMinute >= 0).
std::vector<std::vector<std::uint8_t>> OperatorAnswers(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                                       std::uint32_t tick = 0, int clockMinute = -1);
// The same answers, each built when it is called: the server sends a long download's answers
// one by one between its other clients' turns.
using AnswerMaker = std::function<std::vector<std::uint8_t>()>;
std::vector<AnswerMaker> OperatorAnswerMakers(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                              std::uint32_t tick = 0, int clockMinute = -1);

// The server screening answer (0x0408: the head's first 16 bytes, the asked name at 16, the
// length of the code list + 4 at 48, 888 at 52, seeded A-share codes from 56, for any name) and
// the Hong Kong broker seat answer (0x0805: the block count at 16, one block per asked seat with
// buy and sell entries; a seat ending in 0 has none). Empty for other requests.
std::vector<std::uint8_t> ScreeningFamilyAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);

class Server {
public:
    explicit Server(Options options);
    ~Server();  // stops
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1 and serves on a thread of its own; false when it cannot listen.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_port; }

    std::vector<Seen> Received() const;
    // Closes every client connection from the server's side.
    void DropClients();
    // Number of logins checked and accepted so far.
    int Logins() const;
    // The add-account records taken so far, in order.
    std::vector<AddedAccount> Accounts() const;
    // The published items (submissions and voids answered from it).
    InfoItemStore& Items() { return m_items; }

    // The password text the client writes for a password and key (for checks).
    static std::string Encipher(const std::string& password, const std::string& key);

private:
    struct Client;
    struct Making;
    void Run();
    // Builds and packs owed answers (Client::later) off the serving thread, one at a time, so
    // that a long one (a whole market's day files) holds up no other client's answers.
    void RunMaker();
    void StopMaker();
    void Serve(Client& client);
    // The HTTP gateway of both tunnels: a packet in a GET's URL or a frame as a POST's body.
    void ServeHttp(Client& client);
    void Answer(Client& client, const std::string& marker, std::vector<std::uint8_t> payload);
    void SendFramed(Client& client, const std::string& marker, std::vector<std::uint8_t> answer);
    // An answer as it goes out (packed when Options::compress and long), framed and sent.
    std::vector<std::uint8_t> Packed(std::vector<std::uint8_t> answer) const;
    void SendPacked(Client& client, const std::string& marker, std::vector<std::uint8_t> packed);
    // The answers of a combined request's parts in one combined answer while every length fits
    // 16 bits, else one by one.
    void SendCombined(Client& client, const std::string& marker, const std::vector<std::uint8_t>& request,
                      std::vector<std::vector<std::uint8_t>> answers);
    // The last quote list's codes of a client are pushed to it each second (0x0A01).
    void RememberAskedCodes(Client& client, const std::string& marker, const std::vector<std::uint8_t>& request);
    // The codes of a watch registration (0x0A03) are pushed to it each second.
    void RememberWatchCodes(Client& client, const std::string& marker, const std::vector<std::uint8_t>& request);
    void PushAskedCodes();
    // Sends each client's owed answer once made and hands its next one to the maker
    // (Client::later, Client::making).
    void SendLater();
    void PushFlood(std::chrono::steady_clock::time_point now);
    // The lying frame of Options::hostileFrame in place of a push (for "unknown-market" the
    // floating push given), then its probes of the client's page (HostileFrames.h); both told on
    // standard error.
    void SendHostileFrame(Client& client, std::vector<std::uint8_t> floating);
    bool m_hostileSent = false;
    bool m_closeTold = false, m_sharesCloseTold = false;
    long long m_toldDaySecond = 0;  // the clock's time of day when the close was last looked at
    // The probed instruments' prices, kept in every quote record sent after the probes.
    ProbePrices m_probePrices;
    // The right-hand pane's event list, broker queues, static figures and depth books
    // (RightPaneAnswers.cpp, BookAnswers.cpp); broker and depth codes are pushed each second.
    std::vector<std::uint8_t> RightPaneAnswer(Client& client, const std::string& marker,
                                              const std::vector<std::uint8_t>& request);
    // The market clock now as the answers take it (its time of day, DayClock); -1 while it is off.
    int ClockMinute() const;
    // The clock's minutes since its start's session opened, every one of them (the lunch break's
    // and the sessions after the first counted on).
    long long ClockMinutesRun() const;
    // The second of the clock's minute of the day.
    int ClockSecond() const;
    // The tick the answers and pushes quote at: the push tick without a clock, with one the
    // second of the clock's minute, so that the running quote trades in that minute alone.
    std::uint32_t LiveTickNow() const;
    // The tick a client's watched codes are answered (push false) or pushed at.
    std::uint32_t WatchTickNow(Client& client, bool push);
    // Whether some client listens to a quote list's pushes (the market's tick runs on).
    bool TablesListen() const;
    // Whether the market clock has run past every market's close, and past the share markets'.
    bool MarketClosed() const;
    bool SharesClosed() const;
    void PushClockRecords(Client& client);
    std::chrono::steady_clock::time_point m_clockStart{};

    Options m_options;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::thread m_thread;
    std::thread m_maker;
    std::mutex m_makeLock;
    std::condition_variable m_makeWake;
    std::deque<std::shared_ptr<Making>> m_toMake;
    bool m_makerStop = false;
    mutable std::mutex m_lock;
    std::vector<Seen> m_seen;
    std::vector<std::unique_ptr<Client>> m_clients;
    bool m_dropClients = false;
    int m_logins = 0;
    std::vector<AddedAccount> m_accounts;
    InfoItemStore m_items;
    std::uint32_t m_random = 1;
    // The running market's tick, one for every connection (LiveQuotes.h), and when it last ran on.
    std::uint32_t m_marketTick = 0;
    std::chrono::steady_clock::time_point m_lastMarketTick{};
};

// The star-field column values (0x0202): the request's first 16 bytes, both masks at 16 and 20,
// the record-area length at 24, then per instrument of the list, or of the seeded market type
// the market form names (0x13tt: type tt of every exchange), its code and one word per set bit
// of mask 1 (bits 0-27, the quote body's words) and of mask 2 (bits 0-5). A block lists
// nothing. Empty for any other request. The words are those of the running quote at the tick and
// clock minute.
std::vector<std::uint8_t> StarFieldAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                          std::uint32_t tick = 0, int clockMinute = -1);

}  // namespace quoteserver
