#include "tools/simtradeserver/SimTradeServer.h"
#include "tools/common/StandInClock.h"

#include "platform/base/Text.h"
#include "tools/common/StandInHttp.h"
#include "tools/common/StandInSocket.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <csignal>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace simtradeserver_detail {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string SwapCaseReversed(std::string s)
{
    std::reverse(s.begin(), s.end());
    for (char& c : s) {
        if (std::islower(static_cast<unsigned char>(c))) c = char(std::toupper(static_cast<unsigned char>(c)));
        else if (std::isupper(static_cast<unsigned char>(c))) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// The query value of a name ("login" of "login=abc&x=1"), empty when absent.
std::string QueryValue(const std::string& query, const std::string& name)
{
    std::size_t at = 0;
    while (at <= query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string part = query.substr(at, end - at);
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t bar = text.find('|', at);
        out.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return out;
}

// The currency pairs: name, the quote stand-in's market of the pair (0: it lists none), the rate
// a pair it doesn't list walks from, decimals, stop distance, units of a lot.
struct PairRow {
    const char* name;
    std::uint16_t market;
    double rate;
    int decimals;
    double stopDistance;
    double lotUnits;
};
constexpr PairRow kPairs[] = {
    {"EURUSD", 0x8101, 1.0850, 4, 0.0010, 100000.0},
    {"GBPUSD", 0x8101, 1.2700, 4, 0.0010, 100000.0},
    {"USDJPY", 0x8101, 150.000, 3, 0.100, 100000.0},
    {"XAUUSD", 0, 1800.00, 2, 1.00, 100.0},
};
// Units of a lot of a pair the table doesn't list.
constexpr double kDefaultLotUnits = 100000.0;

const PairRow* FindPair(const std::string& name)
{
    for (const PairRow& pair : kPairs)
        if (name == pair.name) return &pair;
    return nullptr;
}

// A price as the pair's decimals write it (4 for a pair the table doesn't list).
std::string Price(const std::string& name, double value)
{
    const PairRow* pair = FindPair(name);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", pair ? pair->decimals : 4, value);
    return text;
}

// Steps of a walk a quarter of a market minute each, at most this many units of the pair's last
// decimal place up or down.
constexpr int kWalkStepsPerMinute = 4;
constexpr int kWalkMaxStep = 50;

std::uint64_t MixBits(std::uint64_t v)
{
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

// How far, in units of the last decimal place, a pair the quote stand-in doesn't list has walked
// from its rate by the market clock's minute and second: the sum of the steps so far, each drawn
// from the seed, the pair and the step's number, so one moment gives one price however often it
// is asked.
long long WalkedUnits(const PairRow& pair, std::uint32_t seed, int minute, std::uint32_t second)
{
    const int steps = std::clamp(minute, 0, quoteserver::kClosedMinute) * kWalkStepsPerMinute +
                      (minute >= 0 && minute < quoteserver::kClosedMinute ? int(std::min<std::uint32_t>(second, 59)) * kWalkStepsPerMinute / 60 : 0);
    std::uint64_t name = 0;
    for (const char* c = pair.name; *c; ++c) name = name * 131 + std::uint8_t(*c);
    long long units = 0;
    for (int k = 0; k <= steps; ++k)
        units += static_cast<long long>(MixBits(MixBits(seed ^ name) + std::uint64_t(k)) % (2 * kWalkMaxStep + 1)) - kWalkMaxStep;
    return units;
}

// The buy and sell prices of a pair: the quote stand-in's running quote of the same seed at the
// market clock's minute and second, what the terminal's table and chart show at that moment; a pair
// it doesn't list walks from its rate on the same clock, with a spread of half a unit of its last
// decimal place x 10.
std::pair<double, double> SeededQuote(const PairRow& pair, std::uint32_t seed, int minute, std::uint32_t second)
{
    if (pair.market) {
        const quoteserver::SeededDay day = quoteserver::IntradayDay(pair.market, pair.name, seed);
        std::uint8_t code[8] = {std::uint8_t(pair.market & 0xFF), std::uint8_t(pair.market >> 8)};
        std::memcpy(code + 2, pair.name, 6);
        const quoteserver::LiveQuote q = quoteserver::LiveQuoteAt(day, code, seed, second, minute);
        const double unit = double(quoteserver::SeededPriceUnit(pair.market));
        if (q.bid > 0 && q.ask > q.bid) {
            // At the pair's decimals the two stay at least a unit of the last place apart.
            const double place = std::pow(10.0, -pair.decimals);
            const double sell = std::floor(q.bid / unit / place + 1e-6) * place;
            return {std::max(sell + place, std::ceil(q.ask / unit / place - 1e-6) * place), sell};
        }
    }
    const double place = std::pow(10.0, -pair.decimals);
    const double buy = pair.rate + double(WalkedUnits(pair, seed, minute, second)) * place;
    return {buy, buy - 50.0 * place};
}

constexpr const char* kOrderSuccess = "-1018";
// An order that names no open position or pending order (closed or cancelled already).
constexpr const char* kOrderUnknown = "-1003";
// Not logged in, or the session ended.
constexpr const char* kNoSession = "-1";
// The login's refusal: wrong account or password.
constexpr const char* kPasswordRefused = "-1001";
// A password change whose current password is wrong.
constexpr const char* kOldPasswordWrong = "-1002";
// An order whose margin the account can't hold.
constexpr const char* kMarginShort = "12";
constexpr const char* kListHeader = "单号|时间|商品|买卖|数量|价格\n";
// Margin and fee per lot the stand-in books: the fee of an opening, frozen while a limit order
// waits and charged when it fills (a market order pays it at once).
constexpr double kMarginPerLot = 1000.0;
constexpr double kFeePerLot = 10.0;
// The account's deposit.
constexpr double kDeposit = 100000.0;

// The moment on the demo market's clock started at clockMoment, in market time (UTC+8): an order
// books at a time the market trades, the time of the prices it fills at, as the news are dated.
std::string MarketNowText(std::time_t clockMoment)
{
    const std::time_t now = std::time_t(quoteserver::DemoMarketMoment(clockMoment, std::int64_t(standin::Now()))) + 8 * 3600;
    std::tm local{};
    gmtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string MoneyText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Row(std::initializer_list<std::string> fields)
{
    std::string row;
    for (const std::string& f : fields) row += (row.empty() ? "" : "|") + f;
    return row + "\n";
}

} // namespace simtradeserver_detail

using namespace simtradeserver_detail;

SimTradeServer::SimTradeServer(std::string account, std::string password)
    : m_account(std::move(account)), m_password(std::move(password))
{
    startClock();
}

SimTradeServer::~SimTradeServer()
{
    stop();
    SSL_CTX_free(m_tls);
}

bool SimTradeServer::useCertificate(const std::string& certFile, const std::string& keyFile)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
        SSL_CTX_free(ctx);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    SSL_CTX_free(m_tls);
    m_tls = ctx;
    return true;
}

int SimTradeServer::secureRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_secureRequests;
}

std::string SimTradeServer::Scramble(const std::string& bytes)
{
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (bytes.size() - i == 1) {
        const unsigned v = (unsigned char)bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return SwapCaseReversed(out);
}

std::string SimTradeServer::Unscramble(const std::string& text)
{
    const std::string b64 = SwapCaseReversed(text);
    if (b64.size() % 4 != 0) return {};
    std::string out;
    for (std::size_t i = 0; i < b64.size(); i += 4) {
        unsigned v = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = b64[i + k];
            const char* p = c ? std::strchr(kAlphabet, c) : nullptr;
            if (c == '=') { ++pad; v <<= 6; continue; }
            if (!p || pad) return {};
            v = v << 6 | unsigned(p - kAlphabet);
        }
        out += char(v >> 16);
        if (pad < 2) out += char((v >> 8) & 0xFF);
        if (pad < 1) out += char(v & 0xFF);
    }
    return out;
}

std::string SimTradeServer::PercentDecode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
            std::isxdigit((unsigned char)text[i + 2])) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];  // a raw "+" stays "+": the client encodes its own
        }
    }
    return out;
}

void SimTradeServer::startClock()
{
    // The quote stand-in's demo clock: the session of the moment, else one of its own from 09:30.
    std::lock_guard<std::mutex> lock(m_mutex);
    const quoteserver::SessionStart start = quoteserver::DemoSessionStart(std::int64_t(standin::Now()));
    m_clockTime = start.marketTime;
    m_clockSecond = start.second;
    m_clockMoment = standin::Now();
}

std::pair<int, std::uint32_t> SimTradeServer::clockNow() const
{
    const long long elapsedMs = (std::int64_t(standin::Now()) - std::int64_t(m_clockMoment)) * 1000;
    const quoteserver::MarketClock clock = quoteserver::MarketClockAt(m_clockTime, m_clockSecond, elapsedMs, 60000, true);
    return {clock.minute, std::uint32_t(clock.second)};
}

std::pair<int, std::uint32_t> SimTradeServer::marketClock() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return clockNow();
}

bool SimTradeServer::start(int orderPort, int infoPort)
{
    startClock();
    std::uint16_t bound = 0;
    m_orderListen = standin::ListenOnLoopback(std::uint16_t(orderPort), &bound);
    m_orderPort = bound;
    m_infoListen = standin::ListenOnLoopback(std::uint16_t(infoPort), &bound);
    m_infoPort = bound;
    if (m_orderListen < 0 || m_infoListen < 0 || ::pipe(m_wake) != 0) {
        stop();
        return false;
    }
    m_thread = std::thread(&SimTradeServer::serve, this);
    return true;
}

void SimTradeServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_holdChanged.notify_all();
    }
    if (m_wake[1] >= 0) { const char c = 0; (void)!::write(m_wake[1], &c, 1); }
    if (m_thread.joinable()) m_thread.join();
    for (auto& t : m_connections) if (t.joinable()) t.join();
    m_connections.clear();
    for (int* fd : {&m_orderListen, &m_infoListen, &m_wake[0], &m_wake[1]})
        if (*fd >= 0) { ::close(*fd); *fd = -1; }
}

void SimTradeServer::serve()
{
    while (true) {
        pollfd p[3] = {{m_orderListen, POLLIN, 0}, {m_infoListen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(p, 3, -1) < 0) continue;
        if (p[2].revents) return;
        for (int k = 0; k < 2; ++k) {
            if (!(p[k].revents & POLLIN)) continue;
            const int fd = ::accept4(p[k].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            m_connections.emplace_back([this, fd, k] {
                // A client gone mid-answer fails the write (TLS writes without MSG_NOSIGNAL too)
                // instead of ending the process that runs the stand-in.
                sigset_t pipe;
                sigemptyset(&pipe);
                sigaddset(&pipe, SIGPIPE);
                pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
                answer(fd, k == 0);
                ::close(fd);
            });
        }
    }
}

void SimTradeServer::answer(int fd, bool orderSide)
{
    // A connection that opens with a TLS handshake record is answered over TLS.
    SSL* ssl = nullptr;
    SSL_CTX* tls = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tls = m_tls;
    }
    if (tls) {
        pollfd p{fd, POLLIN, 0};
        unsigned char first = 0;
        if (::poll(&p, 1, 2000) <= 0 || ::recv(fd, &first, 1, MSG_PEEK) != 1) return;
        if (first == 0x16) {
            const timeval limit{2, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ssl = SSL_new(tls);
            if (!ssl || SSL_set_fd(ssl, fd) != 1 || SSL_accept(ssl) != 1) {
                SSL_free(ssl);
                return;
            }
        }
    }
    std::string head, body;
    const bool read = ssl ? standin::ReadHttpRequestFrom(
                                [ssl](char* buf, int size) { return long(SSL_read(ssl, buf, size)); }, 64 * 1024, head, body)
                          : standin::ReadHttpRequest(fd, 64 * 1024, head, body);
    const auto finish = [&] {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    };
    if (!read) return finish();
    if (ssl) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_secureRequests;
    }
    const std::size_t sp1 = head.find(' ');
    const std::size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return finish();
    const std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::size_t q = target.find('?');
    const std::string path = target.substr(0, q);
    const std::string query = q == std::string::npos ? std::string() : target.substr(q + 1);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_requests.push_back(target);
        if (!m_holdPart.empty() && target.find(m_holdPart) != std::string::npos) {
            m_holdPart.clear();
            m_holdChanged.wait(lock, [this] { return m_holdReleased || m_stopping; });
        }
    }
    std::string reply = orderSide ? (path == "/index.aspx" ? orderAnswer(query) : std::string())
                                  : infoAnswer(path, query);
    std::string status = "200 OK";
    if (reply.empty()) {
        status = "404 Not Found";
        reply = "not found";
    }
    if (!m_utf8) reply = plat::toGbk(reply);
    const std::string out = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                            std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
    std::size_t sent = 0;
    while (sent < out.size()) {
        const long n = ssl ? long(SSL_write(ssl, out.data() + sent, int(out.size() - sent)))
                           : long(::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL));
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    finish();
}

std::string SimTradeServer::orderAnswer(const std::string& query)
{
    const std::size_t eq = query.find('=');
    if (eq == std::string::npos) return {};
    const std::string name = query.substr(0, eq);
    const std::string payload = plat::fromGbk(Unscramble(PercentDecode(QueryValue(query, name))));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_payloads.push_back(name + "=" + payload);
    const auto f = Fields(payload);
    const auto alive = [&](const std::string& token) { auto it = m_sessions.find(token); return it != m_sessions.end(); };
    if (name == "login") {
        if (f.size() < 2 || f[0] != m_account || (f[1] != m_password && f[1] != Scramble(m_password))) return kPasswordRefused;
        const std::string token = "T" + std::to_string(m_nextToken++);
        m_sessions[token] = f[0];
        return "OK|" + token;
    }
    if (name == "active") return f.size() >= 2 && alive(f[1]) ? "TRUE" : kNoSession;
    if (name == "logout") {
        for (auto it = m_sessions.begin(); it != m_sessions.end();)
            it = it->second == payload ? m_sessions.erase(it) : std::next(it);
        return "TRUE";
    }
    if (name == "placeorder") {
        if (f.empty() || !alive(f.back())) return kNoSession;
        // A refusal set by a test books nothing.
        if (m_orderReply != kOrderSuccess) return m_orderReply;
        return book(f);
    }
    if (name == "chpass") {
        if (f.size() < 3 || !alive(f[2])) return kNoSession;
        // A session alone doesn't change the password: the change proves the current one, as a login does.
        if (f.size() < 4 || f[0] != m_account || f[3] != m_password) return kOldPasswordWrong;
        m_password = f[1];
        m_sessions.clear();
        return "-1029";
    }
    return {};
}

std::string SimTradeServer::infoAnswer(const std::string& path, const std::string& query)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fillReachedOrders();
    if (path == "/GetUserData.aspx")
        return PercentDecode(QueryValue(query, "userid")) + "|" + (m_accountFields.empty() ? accountFields() : m_accountFields);
    if (path == "/GetOrderData.aspx") {
        const int type = std::atoi(QueryValue(query, "type").c_str());
        if (type < 1 || type > 3) return {};
        const auto set = m_orderLists.find(type);
        return set != m_orderLists.end() ? set->second : renderList(type);
    }
    if (path == "/getnewpriceall.aspx") return priceRows();
    return {};
}

void SimTradeServer::seedPrices(std::uint32_t seed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seed = seed;
    m_quotes.clear();
}

void SimTradeServer::setPrice(const std::string& name, double buy, double sell)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quotes[name] = {buy, sell};
}

std::string SimTradeServer::priceRows() const
{
    std::string rows;
    for (const PairRow& pair : kPairs) {
        const auto [buy, sell] = *quote(pair.name);
        rows += Row({pair.name, Price(pair.name, buy), Price(pair.name, sell), "0", "0", "0",
                     Price(pair.name, pair.stopDistance), Price(pair.name, buy - sell), "0"});
    }
    return rows;
}

std::optional<std::pair<double, double>> SimTradeServer::quote(const std::string& name) const
{
    if (const auto it = m_quotes.find(name); it != m_quotes.end()) return it->second;
    const PairRow* pair = FindPair(name);
    if (!pair) return std::nullopt;
    const auto [minute, second] = clockNow();
    return SeededQuote(*pair, m_seed, minute, second);
}

double SimTradeServer::closingPrice(const Order& position) const
{
    // A buy closes at the sell price, a sell at the buy price.
    const auto q = quote(position.name);
    if (!q) return std::atof(position.price.c_str());
    return position.side == "0" ? q->second : q->first;
}

double SimTradeServer::profit(const Order& position, double lots, double closePrice) const
{
    const double open = std::atof(position.price.c_str());
    const double move = position.side == "0" ? closePrice - open : open - closePrice;
    const PairRow* pair = FindPair(position.name);
    double money = move * lots * (pair ? pair->lotUnits : kDefaultLotUnits);
    // A pair quoted in another currency than the account's is booked at its own rate.
    if (position.name.rfind("USD", 0) == 0 && closePrice > 0) money /= closePrice;
    return money;
}

double SimTradeServer::Lots(const std::vector<Order>& orders)
{
    double sum = 0.0;
    for (const Order& o : orders) sum += std::atof(o.lots.c_str());
    return sum;
}

SimTradeServer::Money SimTradeServer::money() const
{
    Money m;
    for (const Order& o : m_positions) m.floating += profit(o, std::atof(o.lots.c_str()), closingPrice(o));
    m.equity = kDeposit + m_realised + m.floating;
    m.used = Lots(m_positions) * kMarginPerLot;
    m.frozen = Lots(m_pending) * kMarginPerLot;
    m.fees = Lots(m_pending) * kFeePerLot;
    m.available = m.equity - m.used - m.frozen - m.fees;
    return m;
}

void SimTradeServer::fillReachedOrders()
{
    bool filled = false;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const auto q = quote(it->name);
        const double market = q ? (it->side == "0" ? q->first : q->second) : 0.0;
        const double own = std::atof(it->price.c_str());
        if (!q || (it->fillsRising ? market < own : market > own)) {
            ++it;
            continue;
        }
        it->time = MarketNowText(m_clockMoment);
        it->entryPrice = it->price;
        open(*it);
        it = m_pending.erase(it);
        filled = true;
    }
    // A position the market has taken to its stop loss or take profit closes there, at the market.
    for (auto it = m_positions.begin(); it != m_positions.end();) {
        const double stop = std::atof(it->stopLoss.c_str()), take = std::atof(it->takeProfit.c_str());
        const double close = closingPrice(*it);
        const bool buy = it->side == "0";
        const bool stopped = stop > 0 && (buy ? close <= stop : close >= stop);
        const bool taken = take > 0 && (buy ? close >= take : close <= take);
        if (!quote(it->name) || (!stopped && !taken)) {
            ++it;
            continue;
        }
        it = closePosition(it, std::atol(it->lots.c_str()), close);
        filled = true;
    }
    if (filled) m_orderLists.clear();
}

void SimTradeServer::open(const Order& order)
{
    m_positions.push_back(order);
    // The opening deal books its fee.
    Order deal = order;
    deal.profit = -std::atof(order.lots.c_str()) * kFeePerLot;
    m_realised += deal.profit;
    m_deals.push_back(deal);
}

std::vector<SimTradeServer::Order>::iterator SimTradeServer::closePosition(std::vector<Order>::iterator position,
                                                                           long lots, double price)
{
    const long held = std::atol(position->lots.c_str());
    const long closing = std::min(held, std::max(1L, lots));
    Order deal;
    deal.id = m_nextOrderId++;
    deal.time = MarketNowText(m_clockMoment);
    deal.name = position->name;
    deal.side = position->side == "0" ? "1" : "0";
    deal.lots = std::to_string(closing);
    deal.price = Price(position->name, price);
    deal.stopLoss = deal.takeProfit = "0";
    deal.entryPrice = position->price;
    deal.profit = profit(*position, double(closing), price);
    m_realised += deal.profit;
    m_deals.push_back(deal);
    if (held - closing > 0) {
        position->lots = std::to_string(held - closing);
        return std::next(position);
    }
    return m_positions.erase(position);
}

std::string SimTradeServer::book(const std::vector<std::string>& f)
{
    fillReachedOrders();
    const std::string& kind = f[0];
    const auto findIn = [](std::vector<Order>& list, const std::string& id) {
        return std::find_if(list.begin(), list.end(), [&](const Order& o) { return std::to_string(o.id) == id; });
    };
    const auto order = [&](std::size_t stopLoss, std::size_t takeProfit) {
        Order o;
        o.id = m_nextOrderId++;
        o.time = MarketNowText(m_clockMoment);
        o.name = f[1];
        o.lots = f[2];
        o.price = f[3];
        o.side = f[4];
        o.stopLoss = stopLoss ? f[stopLoss] : "0";
        o.takeProfit = takeProfit ? f[takeProfit] : "0";
        o.entryPrice = o.price;
        return o;
    };
    const auto marginFits = [&] { return money().available >= std::atof(f[2].c_str()) * (kMarginPerLot + kFeePerLot); };
    if (kind == "MarketOpen" && f.size() >= 7) {
        if (!marginFits()) return kMarginShort;
        Order o = order(0, 0);
        // A market order fills at the market: a buy at the buy price, a sell at the sell price.
        if (const auto q = quote(o.name)) o.price = o.entryPrice = Price(o.name, o.side == "0" ? q->first : q->second);
        open(o);
    } else if (kind == "LimitOpen" && f.size() >= 9) {
        if (!marginFits()) return kMarginShort;
        Order o = order(5, 6);
        if (const auto q = quote(o.name))
            o.fillsRising = (o.side == "0" ? q->first : q->second) < std::atof(o.price.c_str());
        m_pending.push_back(o);
    } else if (kind == "Cancelled" && f.size() >= 8) {
        const auto it = findIn(m_pending, f[5]);
        if (it == m_pending.end()) return kOrderUnknown;
        m_pending.erase(it);
    } else if (kind == "MarketClose" && f.size() >= 8) {
        const auto it = findIn(m_positions, f[5]);
        if (it == m_positions.end()) return kOrderUnknown;
        closePosition(it, std::atol(f[2].c_str()), closingPrice(*it));
    } else if (kind == "LimitClose" && f.size() >= 10) {
        const auto it = findIn(m_positions, f[7]);
        if (it == m_positions.end()) return kOrderUnknown;
        it->stopLoss = f[5];
        it->takeProfit = f[6];
    } else {
        return kOrderUnknown;
    }
    m_orderLists.clear();  // lists a test set give way to the orders booked
    return kOrderSuccess;
}

std::string SimTradeServer::accountFields() const
{
    // Equity, floating profit, available margin, margin in use, frozen margin, frozen fees, risk %.
    const Money m = money();
    return MoneyText(m.equity) + "|" + MoneyText(m.floating) + "|" + MoneyText(m.available) + "|" + MoneyText(m.used) +
           "|" + MoneyText(m.frozen) + "|" + MoneyText(m.fees) + "|" +
           MoneyText(m.equity > 0 ? m.used / m.equity * 100.0 : 0.0);
}

std::string SimTradeServer::renderList(int type) const
{
    std::string rows = kListHeader;
    if (type == 1) {
        for (const Order& o : m_positions) {
            const double lots = std::atof(o.lots.c_str());
            const double close = closingPrice(o);
            const std::string id = std::to_string(o.id);
            rows += Row({id, m_account, id, "0", o.time, o.name, o.side, o.lots, o.price, o.stopLoss, o.takeProfit,
                         o.price, Price(o.name, close), MoneyText(profit(o, lots, close)), "0",
                         MoneyText(lots * kMarginPerLot), "0"});
        }
    } else if (type == 2) {
        for (const Order& o : m_pending) {
            const double lots = std::atof(o.lots.c_str());
            const std::string id = std::to_string(o.id);
            rows += Row({id, m_account, id, "0", o.time, o.name, o.side, o.lots, o.price, o.stopLoss, o.takeProfit,
                         MoneyText(lots * kMarginPerLot), MoneyText(lots * kFeePerLot), "0"});
        }
    } else {
        // A deal: its entry price (the position's, for a closing deal), its own price, its profit.
        for (const Order& o : m_deals) {
            const std::string id = std::to_string(o.id);
            rows += Row({id, m_account, id, "0", o.time, o.name, o.side, o.lots, o.entryPrice, o.price,
                         MoneyText(o.profit), "0", o.entryPrice, "0"});
        }
    }
    return rows;
}

std::vector<SimTradeServer::Order> SimTradeServer::positions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_positions;
}

std::vector<SimTradeServer::Order> SimTradeServer::pendingOrders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending;
}

std::vector<SimTradeServer::Order> SimTradeServer::deals() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deals;
}

void SimTradeServer::dropSessions()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.clear();
}

void SimTradeServer::setOrderReply(const std::string& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orderReply = reply;
}

void SimTradeServer::setAccountFields(const std::string& fields)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accountFields = fields;
}

void SimTradeServer::setOrderList(int type, const std::string& rows)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orderLists[type] = rows;
}

void SimTradeServer::holdOnce(const std::string& pathPart)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdPart = pathPart;
    m_holdReleased = false;
}

void SimTradeServer::releaseHold()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdReleased = true;
    m_holdChanged.notify_all();
}

std::vector<std::string> SimTradeServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<std::string> SimTradeServer::decodedPayloads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_payloads;
}

std::string SimTradeServer::password() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_password;
}
