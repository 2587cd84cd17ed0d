#include "tools/simtradeserver/SimTradeServer.h"
#include "tools/common/StandInClock.h"

#include "platform/base/Text.h"
#include "tools/common/StandInHttp.h"
#include "tools/common/StandInSocket.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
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

// The currency pairs at the quote stand-in's rates, so a ticket shows what the terminal's chart does.
const char* kPriceRows =
    "EURUSD|1.0850|1.0848|0|0|0|0.0010|0.0002|0\n"
    "GBPUSD|1.2700|1.2697|0|0|0|0.0010|0.0003|0\n"
    "USDJPY|150.000|149.980|0|0|0|0.100|0.020|0\n"
    "XAUUSD|1800.00|1799.50|0|0|0|1.00|0.50|0\n";

constexpr const char* kOrderSuccess = "-1018";
constexpr const char* kOrderUnknown = "-1";
// The login's refusal: wrong account or password.
constexpr const char* kPasswordRefused = "-1001";
constexpr const char* kListHeader = "单号|时间|商品|买卖|数量|价格\n";
// Margin and fee per lot the stand-in books.
constexpr double kMarginPerLot = 1000.0;
constexpr double kFeePerLot = 10.0;
// The account's equity; its prices never move, so nothing floats.
constexpr double kEquity = 100000.0;

std::string NowText()
{
    const std::time_t now = standin::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Money(double value)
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
    // A header row of fewer fields than any shown row, and no orders yet.
    for (int type = 1; type <= 3; ++type) m_orderLists[type] = kListHeader;
}

SimTradeServer::~SimTradeServer() { stop(); }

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

bool SimTradeServer::start(int orderPort, int infoPort)
{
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
            m_connections.emplace_back([this, fd, k] { answer(fd, k == 0); ::close(fd); });
        }
    }
}

void SimTradeServer::answer(int fd, bool orderSide)
{
    std::string head, body;
    if (!standin::ReadHttpRequest(fd, 64 * 1024, head, body)) return;
    const std::size_t sp1 = head.find(' ');
    const std::size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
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
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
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
    if (name == "active") return f.size() >= 2 && alive(f[1]) ? "TRUE" : "-1";
    if (name == "logout") {
        for (auto it = m_sessions.begin(); it != m_sessions.end();)
            it = it->second == payload ? m_sessions.erase(it) : std::next(it);
        return "TRUE";
    }
    if (name == "placeorder") {
        if (f.empty() || !alive(f.back())) return "-1";
        // A refusal set by a test books nothing.
        if (m_orderReply != kOrderSuccess) return m_orderReply;
        return book(f) ? m_orderReply : kOrderUnknown;
    }
    if (name == "chpass") {
        if (f.size() < 3 || !alive(f[2])) return "-1";
        // A session alone doesn't change the password: the change proves the current one, as a login does.
        if (f.size() < 4 || f[0] != m_account || f[3] != m_password) return kPasswordRefused;
        m_password = f[1];
        m_sessions.clear();
        return "-1029";
    }
    return {};
}

std::string SimTradeServer::infoAnswer(const std::string& path, const std::string& query)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path == "/GetUserData.aspx")
        return PercentDecode(QueryValue(query, "userid")) + "|" + (m_accountFields.empty() ? accountFields() : m_accountFields);
    if (path == "/GetOrderData.aspx") {
        auto it = m_orderLists.find(std::atoi(QueryValue(query, "type").c_str()));
        return it == m_orderLists.end() ? std::string() : it->second;
    }
    if (path == "/getnewpriceall.aspx") return kPriceRows;
    return {};
}

bool SimTradeServer::book(const std::vector<std::string>& f)
{
    const std::string& kind = f[0];
    const auto findIn = [](std::vector<Order>& list, const std::string& id) {
        return std::find_if(list.begin(), list.end(), [&](const Order& o) { return std::to_string(o.id) == id; });
    };
    const auto order = [&](std::size_t stopLoss, std::size_t takeProfit) {
        Order o;
        o.id = m_nextOrderId++;
        o.time = NowText();
        o.name = f[1];
        o.lots = f[2];
        o.price = f[3];
        o.side = f[4];
        o.stopLoss = stopLoss ? f[stopLoss] : "0";
        o.takeProfit = takeProfit ? f[takeProfit] : "0";
        return o;
    };
    if (kind == "MarketOpen" && f.size() >= 7) {
        Order o = order(0, 0);
        m_positions.push_back(o);
        m_deals.push_back(o);
    } else if (kind == "LimitOpen" && f.size() >= 9) {
        m_pending.push_back(order(5, 6));
    } else if (kind == "Cancelled" && f.size() >= 8) {
        const auto it = findIn(m_pending, f[5]);
        if (it == m_pending.end()) return false;
        m_pending.erase(it);
    } else if (kind == "MarketClose" && f.size() >= 8) {
        const auto it = findIn(m_positions, f[5]);
        if (it == m_positions.end()) return false;
        Order deal = order(0, 0);
        deal.side = it->side == "0" ? "1" : "0";
        const long left = std::atol(it->lots.c_str()) - std::atol(f[2].c_str());
        if (left > 0) it->lots = std::to_string(left);
        else m_positions.erase(it);
        m_deals.push_back(deal);
    } else if (kind == "LimitClose" && f.size() >= 10) {
        const auto it = findIn(m_positions, f[7]);
        if (it == m_positions.end()) return false;
        it->stopLoss = f[5];
        it->takeProfit = f[6];
    } else {
        return false;
    }
    renderLists();
    return true;
}

std::string SimTradeServer::accountFields() const
{
    const auto lots = [](const std::vector<Order>& orders) {
        double sum = 0.0;
        for (const Order& o : orders) sum += std::atof(o.lots.c_str());
        return sum;
    };
    // Equity, floating profit, available margin, margin in use, frozen margin, frozen fees, risk %.
    const double used = lots(m_positions) * kMarginPerLot;
    const double frozen = lots(m_pending) * kMarginPerLot;
    const double fees = lots(m_pending) * kFeePerLot;
    return Money(kEquity) + "|0.00|" + Money(kEquity - used - frozen - fees) + "|" + Money(used) + "|" + Money(frozen) +
           "|" + Money(fees) + "|" + Money(used / kEquity * 100.0);
}

void SimTradeServer::renderLists()
{
    std::string positions = kListHeader, pending = kListHeader, deals = kListHeader;
    for (const Order& o : m_positions) {
        const double lots = std::atof(o.lots.c_str());
        const std::string id = std::to_string(o.id);
        positions += Row({id, m_account, id, "0", o.time, o.name, o.side, o.lots, o.price, o.stopLoss, o.takeProfit,
                          o.price, o.price, "0.00", "0", Money(lots * kMarginPerLot), "0"});
    }
    for (const Order& o : m_pending) {
        const double lots = std::atof(o.lots.c_str());
        const std::string id = std::to_string(o.id);
        pending += Row({id, m_account, id, "0", o.time, o.name, o.side, o.lots, o.price, o.stopLoss, o.takeProfit,
                        Money(lots * kMarginPerLot), Money(lots * kFeePerLot), "0"});
    }
    for (const Order& o : m_deals) {
        const std::string id = std::to_string(o.id);
        deals += Row({id, m_account, id, "0", o.time, o.name, o.side, o.lots, o.price, o.price, "0.00", "0", o.price, "0"});
    }
    m_orderLists[1] = positions;
    m_orderLists[2] = pending;
    m_orderLists[3] = deals;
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
