#include "tools/quoteserver/QuoteServer.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/OrderBookAnswers.h"
#include "tools/quoteserver/BigOrderAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/TickAnswers.h"
#include "tools/quoteserver/BookAnswers.h"
#include "tools/quoteserver/RightPaneAnswers.h"
#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/BlockAnswers.h"
#include "tools/common/StandInSocket.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <deque>
#include <ctime>
#include <initializer_list>
#include <map>
#include <mutex>

namespace quoteserver {

namespace {

constexpr std::int64_t kLengthBound = 104857600;
constexpr std::size_t kUnframedBound = 1 << 20;
constexpr std::size_t kLoginSize = 220;
constexpr std::uint32_t kLoginWord = 0x7F200130;
constexpr std::uint16_t kTypeCompressed = 0x8001;
constexpr std::uint16_t kTypeTest = 0x0904;
constexpr std::uint16_t kTypePasswordQuery = 0x080E;
constexpr std::uint16_t kTypeLink = 0x0905;
constexpr std::uint16_t kTypeSecond = 0x1DBB;
constexpr std::uint16_t kTypeText = 0x07B6;
constexpr std::size_t kCompressAbove = 148;
constexpr std::size_t kLoginAnswerSize = 64;
constexpr std::size_t kQuoteRecords = 60;
constexpr std::uint16_t kTypeCombined = 0x8FFE;
constexpr std::uint16_t kTypePushQuotes = 0x0A01;
// A tick list's subscription to the trades of its Hong Kong code.
constexpr std::uint16_t kTypePushTicks = 0x0A06;
constexpr std::chrono::seconds kFloatPushInterval{2};
constexpr std::uint16_t kCommentaryCategory = 258;
// Where a commentary push's two records keep their date and time: after the 20-byte head, the
// summary record being 77 bytes.
constexpr std::size_t kCommentaryFirstStamp = 20, kCommentarySecondStamp = 20 + 77;
constexpr std::uint16_t kTypePushFutures = 0x0A0A;

using Bytes = std::vector<std::uint8_t>;

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t I32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

std::string Field(const Bytes& b, std::size_t at, std::size_t width)
{
    const char* p = reinterpret_cast<const char*>(b.data() + at);
    std::size_t n = 0;
    while (n < width && p[n])
        ++n;
    return std::string(p, n);
}

std::int32_t Millis()
{
    using namespace std::chrono;
    return std::int32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool SendAll(int fd, const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        return false;
    }
    return true;
}

bool StartsWith(const Bytes& in, const char* text)
{
    const std::size_t n = std::strlen(text);
    return in.size() >= n && std::memcmp(in.data(), text, n) == 0;
}

// The GET tunnel's letter pairs: 'A' + r then 'A' + q of a byte b = 16 q + r (signed).
bool DecodePairs(const std::string& text, Bytes& out)
{
    if (text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int r = text[i] - 'A';
        const int q = text[i + 1] - 'A';
        if (r < -15 || r > 15 || q < -8 || q > 7)
            return false;
        out.push_back(std::uint8_t(16 * q + r));
    }
    return true;
}

// The value of a header, names compared without regard to case; empty when absent.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const std::size_t begin = at + 2;
        const std::size_t end = head.find("\r\n", begin);
        const std::string line = head.substr(begin, end - begin);
        const std::size_t colon = line.find(':');
        if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            std::size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ')
                ++v;
            return line.substr(v);
        }
        at = end;
    }
    return {};
}

bool AllDigits(const std::uint8_t* p)
{
    for (int i = 0; i < 4; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

// Between two rounds of Options::pushFlood.
constexpr int kFloodMs = 50;

struct Server::Client {
    int fd = -1;
    Bytes in;
    bool http = false;   // speaks through the HTTP gateway
    std::string method;  // of the request being answered
    // The push lists of the registrations in combined requests, by type and server kind (a
    // tick list's subscription among them).
    std::map<std::pair<std::uint16_t, int>, std::vector<Bytes>> pushCodes;
    // The codes of the last quote list asked, pushed each second with the marker it came with.
    std::vector<Bytes> askedCodes;
    std::string askedMarker;
    // The market tick the client's figures stand at (its list's answer or its last push), and
    // the pushes made to it.
    std::uint32_t pushedTick = 0;
    std::uint32_t pushes = 0;
    // On the market clock: the clock's minute (ClockMinutesRun's count) and second pushed last.
    long long clockPushedRun = -1;
    int clockPushedSecond = -1;
    bool closePushed = false;
    // The flood's round and the next listed share it pushes.
    std::chrono::steady_clock::time_point lastFlood{};
    std::uint32_t floodTick = 0;
    std::size_t floodNext = 0;
    // The known codes of the last push registration (0x0A02), with new prices every 2 s.
    std::vector<Bytes> floatCodes;
    std::string floatMarker;
    std::chrono::steady_clock::time_point lastFloatPush{};
    std::uint32_t floatTick = 0;
    // The commentary pushes that follow a push registration.
    std::chrono::steady_clock::time_point lastCommentaryPush{};
    std::vector<std::uint8_t> lastCommentary;  // its texts, the stamps left out
    // The market clock's pushes of the registered codes.
    std::string clockMarker;
    long long clockMinuteSent = -1;  // ClockMinutesRun's count
    int hongKongSecond = -1;         // the clock minute's second its Hong Kong trades were pushed to
    std::chrono::steady_clock::time_point lastClockPush{};
    std::uint32_t clockTick = 0;
    // The codes of the last broker queue (0x0A05) and depth book (0x0209) asked, pushed each second.
    std::vector<Bytes> brokerCodes, depthCodes, flowCodes;
    std::string brokerMarker, depthMarker, flowMarker;
    std::uint32_t rightTick = 0;
    std::chrono::steady_clock::time_point lastRightPush{};
    // The codes of the last watch registration (0x0A03), pushed each second.
    std::vector<Bytes> watchCodes;
    std::string watchMarker;
    std::chrono::steady_clock::time_point lastWatchPush{};
    std::uint32_t watchTick = 0;
    bool alarmTextSent = false;
    // Answers still to build and send, in turn; the client's next requests wait behind them, so
    // it gets its answers in the order it asked.
    std::deque<std::pair<std::string, AnswerMaker>> later;
    // The one of them the maker builds now.
    std::shared_ptr<Making> making;
    bool Owes() const { return !later.empty() || making; }
};

// An owed answer on the maker's thread: done once raw (as made) and packed are set.
struct Server::Making {
    std::string marker;
    AnswerMaker make;
    Bytes raw;
    Bytes packed;
    std::atomic<bool> done{false};
};

std::string Server::Encipher(const std::string& password, const std::string& key)
{
    std::string text = password.substr(0, 16);
    text.resize(16, ' ');
    auto decrypt = [](const unsigned char* keyBytes, const unsigned char* in, unsigned char* out) {
        DES_cblock k;
        std::memcpy(k, keyBytes, 8);
        DES_key_schedule schedule;
        DES_set_key_unchecked(&k, &schedule);
        DES_cblock input;
        std::memcpy(input, in, 8);
        DES_cblock output;
        DES_ecb_encrypt(&input, &output, &schedule, DES_DECRYPT);
        std::memcpy(out, output, 8);
    };
    unsigned char k[8] = {};
    std::memcpy(k, key.data(), std::min<std::size_t>(key.size(), 8));
    const auto* a = reinterpret_cast<const unsigned char*>(text.data());
    const auto* b = a + 8;
    unsigned char c1[8], c2[8], c3[8];
    decrypt(k, a, c1);
    decrypt(c1, b, c2);
    decrypt(c2, a, c3);
    std::string out;
    char hex[8];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(hex, sizeof hex, "%02X%02X", c3[i], c2[i]);
        out += hex;
    }
    return out;
}

Server::Server(Options options) : m_options(std::move(options)), m_random(m_options.seed ? m_options.seed : 1) {}

Server::~Server() { Stop(); }

bool Server::Start()
{
    m_listen = standin::ListenOnLoopback(m_options.port, &m_port);
    if (m_listen < 0)
        return false;
    // Non-blocking: the maker's wake-up never waits on a loop that has ended.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_clockStart = std::chrono::steady_clock::now();
    m_makerStop = false;
    m_maker = std::thread([this] { RunMaker(); });
    m_thread = std::thread([this] { Run(); });
    return true;
}

void Server::RunMaker()
{
    for (;;) {
        std::shared_ptr<Making> job;
        {
            std::unique_lock hold(m_makeLock);
            m_makeWake.wait(hold, [this] { return m_makerStop || !m_toMake.empty(); });
            if (m_makerStop)
                return;
            job = std::move(m_toMake.front());
            m_toMake.pop_front();
        }
        if (m_options.beforeMaking)
            m_options.beforeMaking();
        job->raw = job->make();
        job->packed = Packed(job->raw);
        job->done.store(true, std::memory_order_release);
        const char c = 'm';
        [[maybe_unused]] ssize_t r = ::write(m_wake[1], &c, 1);
    }
}

void Server::StopMaker()
{
    if (!m_maker.joinable())
        return;
    {
        std::lock_guard hold(m_makeLock);
        m_makerStop = true;
        m_toMake.clear();
    }
    m_makeWake.notify_all();
    m_maker.join();
}

namespace {
// The market clock at this moment.
MarketClock ClockNow(const Options& options, std::chrono::steady_clock::time_point start)
{
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return MarketClockAt(options.marketTime, options.startSecond, elapsed, options.minuteMs, options.nextSessions);
}
}  // namespace

long long Server::ClockMinutesRun() const
{
    if (m_options.marketTime < 0)
        return -1;
    return ClockNow(m_options, m_clockStart).dayRun;
}

int Server::ClockSecond() const
{
    return m_options.marketTime < 0 ? 0 : int(ClockNow(m_options, m_clockStart).daySecond % 60);
}

namespace {
// The clock at the last second of a minute of the clock's count of minutes run: the demo's clock
// opens the next session once every market has closed; a test's runs on.
int MinuteEndOfRun(const Options& options, long long run)
{
    if (run < 0)
        return -1;
    return DayClock(DaySecondOfRun(run, options.nextSessions) + 59);
}
}  // namespace

namespace {
// Whether a code traded in its own market's minute at the clock's, after second `after` up to
// `upTo`: never outside its sessions.
bool TradedAtClock(const Bytes& code, std::uint32_t seed, int clockMinute, int after, int upTo)
{
    const CodeClock own = CodeClockAt(U16(code.data()), clockMinute, std::uint32_t(std::max(upTo, 0)));
    return own.trading && TradesBetween(DayOfCodeImage(code.data(), seed), own.minute, after, upTo);
}
}  // namespace

int Server::ClockMinute() const
{
    return m_options.marketTime < 0 ? -1 : DayClock(ClockNow(m_options, m_clockStart).daySecond);
}

std::uint32_t Server::LiveTickNow() const
{
    if (m_options.marketTime < 0)
        return m_marketTick;
    // A closed day stands at its last minute's last second, and so does the morning over the
    // lunch break.
    return std::uint32_t(ClockNow(m_options, m_clockStart).second);
}

// On the market clock the watched codes stand where the tables' do. Without one they follow the
// market's tick while a table listens and run on a tick of their own while none does; either way
// a push never stands behind the answer or the push before it.
std::uint32_t Server::WatchTickNow(Client& client, bool push)
{
    if (m_options.marketTime >= 0)
        return LiveTickNow();
    if (push && !TablesListen())
        ++client.watchTick;
    client.watchTick = std::max(client.watchTick, m_marketTick);
    return client.watchTick;
}

bool Server::TablesListen() const
{
    return std::any_of(m_clients.begin(), m_clients.end(), [](const auto& c) { return !c->askedCodes.empty() && !c->http; });
}

bool Server::MarketClosed() const
{
    return m_options.marketTime >= 0 && ClockNow(m_options, m_clockStart).daySecond >= LatestMarketClose();
}

bool Server::SharesClosed() const
{
    return m_options.marketTime >= 0 && ClockNow(m_options, m_clockStart).minute >= kClosedMinute;
}

void Server::PushClockRecords(Client& client)
{
    if (m_options.marketTime < 0 || client.http || client.clockMarker.empty())
        return;
    // One reading of the clock: its minute, second and time of day agree.
    const MarketClock clock = ClockNow(m_options, m_clockStart);
    const int minute = DayClock(clock.daySecond);
    std::vector<Bytes> codes, ticked;
    for (const auto& [key, list] : client.pushCodes) {
        if (key.first == kTypePushQuotes)
            codes.insert(codes.end(), list.begin(), list.end());
        else if (key.first == kTypePushTicks)
            ticked.insert(ticked.end(), list.begin(), list.end());
    }
    const auto now = std::chrono::steady_clock::now();
    // A Hong Kong code trades to whoever registered its quotes or subscribed to its ticks (a
    // tick list does, its quotes come with the asked lists), each code once.
    std::vector<Bytes> hongKong, others;
    for (const Bytes& code : codes)
        (IsHongKongCode(code) ? hongKong : others).push_back(code);
    for (const Bytes& code : ticked)
        if (IsHongKongCode(code) && std::find(hongKong.begin(), hongKong.end(), code) == hongKong.end())
            hongKong.push_back(code);
    if (codes.empty() && hongKong.empty())
        return;
    const long long run = clock.dayRun;
    const bool opened = run > client.clockMinuteSent;
    if (opened) {
        // The minute before ends at its close, its last trades in, so that each minute's price
        // and volume are its own however seldom a push came in it (of the codes whose market
        // traded in it); the others then get the minute's opening, its own volume of its first
        // second, each code at its own market's minute.
        if (const int before = MinuteEndOfRun(m_options, run - 1); client.clockMinuteSent >= 0 && before >= 0) {
            std::vector<Bytes> traded, closing;
            for (const Bytes& code : hongKong)
                if (TradedAtClock(code, m_options.seed, before, client.hongKongSecond, 59))
                    traded.push_back(code);
            for (const Bytes& code : codes)
                if (CodeClockAt(U16(code.data()), before, 59).trading)
                    closing.push_back(code);
            if (!traded.empty())
                SendFramed(client, client.clockMarker, HongKongTickPush(traded, m_options.seed, before, 59));
            if (!closing.empty())
                SendFramed(client, client.clockMarker, RunningQuotePush(closing, m_options.seed, before, 59, 59));
        }
        client.clockMinuteSent = run;
        if (Bytes opening = MinutePush(others, m_options.seed, minute); U16(opening.data() + 16) > 0)
            SendFramed(client, client.clockMarker, std::move(opening));
    }
    // Nothing trades after the last close: each code's last minute has been closed out above.
    if (clock.daySecond >= LatestMarketClose() || (!opened && now - client.lastClockPush < std::chrono::seconds(1)))
        return;
    client.lastClockPush = now;
    const int second = int(clock.daySecond % 60);
    // Hong Kong codes get each trade as it comes (the latest since the last push), with the
    // day's volume after it.
    const int after = opened ? -1 : client.hongKongSecond;
    client.hongKongSecond = second;
    std::vector<Bytes> traded;
    for (const Bytes& code : hongKong)
        if (TradedAtClock(code, m_options.seed, minute, after, second))
            traded.push_back(code);
    if (!traded.empty())
        SendFramed(client, client.clockMarker, HongKongTickPush(traded, m_options.seed, minute, second));
    // A code whose market has closed is pushed no more.
    if (Bytes running = RunningQuotePush(codes, m_options.seed, minute, second, std::uint32_t(clock.second));
        U16(running.data() + 16) > 0)
        SendFramed(client, client.clockMarker, std::move(running));
}

void Server::Stop()
{
    if (m_thread.joinable()) {
        const char c = 'q';
        [[maybe_unused]] ssize_t r = ::write(m_wake[1], &c, 1);
        m_thread.join();
    }
    StopMaker();
    for (auto& c : m_clients)
        ::close(c->fd);
    m_clients.clear();
    for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

std::vector<Seen> Server::Received() const
{
    std::lock_guard lock(m_lock);
    return m_seen;
}

int Server::Logins() const
{
    std::lock_guard lock(m_lock);
    return m_logins;
}

std::vector<AddedAccount> Server::Accounts() const
{
    std::lock_guard lock(m_lock);
    return m_accounts;
}

void Server::DropClients()
{
    {
        std::lock_guard lock(m_lock);
        m_dropClients = true;
    }
    const char c = 'd';
    [[maybe_unused]] ssize_t r = ::write(m_wake[1], &c, 1);
}

void Server::Run()
{
    for (;;) {
        std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        bool owing = false;
        for (auto& c : m_clients) {
            fds.push_back({c->fd, POLLIN, 0});
            // An answer the maker builds wakes the loop through m_wake when it is done.
            owing = owing || (!c->later.empty() && !c->making);
        }
        const int waitMs = owing ? 0 : m_options.pushFlood > 0 ? kFloodMs : 250;
        if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            char c = 0;
            if (::read(m_wake[0], &c, 1) == 1 && c == 'q')
                return;
            std::lock_guard lock(m_lock);
            if (m_dropClients) {
                for (auto& cl : m_clients)
                    ::close(cl->fd);
                m_clients.clear();
                m_dropClients = false;
                continue;
            }
        }
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                auto client = std::make_unique<Client>();
                client->fd = fd;
                m_clients.push_back(std::move(client));
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Client* client = nullptr;
            for (auto& c : m_clients) {
                if (c->fd == fds[i].fd)
                    client = c.get();
            }
            if (!client)
                continue;
            std::uint8_t buffer[65536];
            const ssize_t n = ::recv(client->fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(client->fd);
                std::erase_if(m_clients, [&](const auto& c) { return c.get() == client; });
                continue;
            }
            client->in.insert(client->in.end(), buffer, buffer + n);
            Serve(*client);
        }
        SendLater();
        PushAskedCodes();
    }
}

void Server::SendLater()
{
    for (auto& client : m_clients) {
        if (client->making) {
            if (!client->making->done.load(std::memory_order_acquire))
                continue;
            const std::shared_ptr<Making> made = std::move(client->making);
            // Probed prices and stamped pushes are the serving thread's: such an answer is
            // finished here as every other one is.
            if (m_probePrices.empty() && m_options.stampPushes.empty())
                SendPacked(*client, made->marker, std::move(made->packed));
            else
                SendFramed(*client, made->marker, std::move(made->raw));
            // The requests that came meanwhile, now their turn has come.
            if (client->later.empty() && !client->in.empty())
                Serve(*client);
        }
        if (client->later.empty() || client->making)
            continue;
        auto job = std::make_shared<Making>();
        job->marker = std::move(client->later.front().first);
        job->make = std::move(client->later.front().second);
        client->later.pop_front();
        client->making = job;
        {
            std::lock_guard hold(m_makeLock);
            m_toMake.push_back(std::move(job));
        }
        m_makeWake.notify_one();
    }
}

void Server::PushFlood(std::chrono::steady_clock::time_point now)
{
    static const std::vector<Bytes> shares = [this] {
        std::vector<Bytes> listed = ListedShareCodes();
        std::fprintf(stderr, "quoteserver: a flood of %d records a second over %zu listed shares\n",
                     m_options.pushFlood, listed.size());
        return listed;
    }();
    if (shares.empty() || MarketClosed())
        return;
    for (auto& client : m_clients) {
        if (client->askedCodes.empty() || client->http || now - client->lastFlood < std::chrono::milliseconds(kFloodMs))
            continue;
        // The records owed since the last round, so the rate holds when a round comes late.
        const auto since = client->lastFlood == std::chrono::steady_clock::time_point{}
                               ? std::chrono::milliseconds(kFloodMs)
                               : std::chrono::duration_cast<std::chrono::milliseconds>(now - client->lastFlood);
        client->lastFlood = now;
        const auto owed = std::min<long long>(m_options.pushFlood, (long long)m_options.pushFlood * since.count() / 1000);
        std::vector<Bytes> codes;
        for (long long k = 0; k < owed; ++k) {
            if (!m_probePrices.count(shares[client->floodNext]))
                codes.push_back(shares[client->floodNext]);
            if (++client->floodNext == shares.size()) {
                client->floodNext = 0;
                ++client->floodTick;
            }
        }
        if (!codes.empty())
            SendFramed(*client, client->askedMarker, AskedCodesPush(codes, m_options.seed, client->floodTick + 1, ClockMinute()));
    }
}

void Server::RememberWatchCodes(Client& client, const std::string& marker, const Bytes& request)
{
    client.watchCodes = WatchCodes(request);
    client.watchMarker = marker;
    client.lastWatchPush = std::chrono::steady_clock::now();
}

void Server::RememberAskedCodes(Client& client, const std::string& marker, const Bytes& request)
{
    std::vector<Bytes> codes = AskedCodes(request);
    if (codes.empty())
        return;
    // The first to listen starts the market's second: its first push comes a second after.
    if (!TablesListen())
        m_lastMarketTick = std::chrono::steady_clock::now();
    client.askedCodes = std::move(codes);
    client.askedMarker = marker;
    client.pushedTick = m_marketTick;
    client.clockPushedRun = ClockMinutesRun();
    client.clockPushedSecond = ClockSecond();
    // A client that asks quotes of an instrument knows it: the alarm's line names it.
    if (m_options.alarmText && !client.alarmTextSent && !client.http) {
        client.alarmTextSent = true;
        SendFramed(client, marker, AlarmTextPush(client.askedCodes.front().data(), m_options.seed));
    }
}

void Server::PushAskedCodes()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_options.pushFlood > 0)
        PushFlood(now);
    // After the close the quotes stand at the day's last trade: the ticks stop, so that an answer
    // asked later agrees with the last push.
    const bool closed = MarketClosed();
    // One market for every connection: its tick runs on once a second while a client listens, and
    // each listening client is pushed what changed since the tick it stands at, so that a client
    // that comes later (a terminal started again) sees the figures the others saw, never older.
    if (!closed && TablesListen() && now - m_lastMarketTick >= std::chrono::seconds(1)) {
        m_lastMarketTick = now;
        ++m_marketTick;
    }
    // Said once each, so that a test waiting for a market that stands still knows when it does;
    // the demo's clock says each session's, and when the next one opens.
    if (m_options.nextSessions) {
        const long long daySecond = ClockNow(m_options, m_clockStart).daySecond;
        if (daySecond < m_toldDaySecond) {
            m_sharesCloseTold = false;
            std::fprintf(stderr, "quoteserver: the next session opened at 09:30\n");
            std::fflush(stderr);
        }
        m_toldDaySecond = daySecond;
    }
    if (SharesClosed() && !m_sharesCloseTold) {
        m_sharesCloseTold = true;
        std::fprintf(stderr, "quoteserver: the share markets closed at 15:00\n");
        std::fflush(stderr);
    }
    if (closed && !m_closeTold) {
        m_closeTold = true;
        const long long close = LatestMarketClose() / 60;
        std::fprintf(stderr, "quoteserver: every market closed at %02lld:%02lld\n", close / 60, close % 60);
        std::fflush(stderr);
    }
    for (auto& client : m_clients) {
        // At the close each listening client is pushed its codes' closing figures once: the
        // last push of the day's last minute may have come before its last deals.
        if (closed && !client->closePushed && !client->askedCodes.empty() && !client->http) {
            client->closePushed = true;
            SendFramed(*client, client->askedMarker, AskedCodesPush(client->askedCodes, m_options.seed, LiveTickNow(), ClockMinute()));
        }
        if (closed)
            continue;
        if (client->askedCodes.empty() || client->http)
            continue;
        // As a market does: only the instruments that changed, each on its own beat.
        // A probed instrument keeps its probe's price: it is not pushed again.
        std::vector<Bytes> changed;
        if (m_options.marketTime >= 0) {
            // On the market clock an instrument changes when its day trades: the seconds of the
            // clock's minute since the last push.
            // One reading of the clock: its minute, second and time of day agree.
            const MarketClock clock = ClockNow(m_options, m_clockStart);
            const long long run = clock.dayRun;
            const int second = int(clock.daySecond % 60);
            if (run == client->clockPushedRun && second <= client->clockPushedSecond)
                continue;
            const int after = run == client->clockPushedRun ? client->clockPushedSecond : -1;
            // The last trades of the minute before first, at its close.
            if (const int before = MinuteEndOfRun(m_options, run - 1); run == client->clockPushedRun + 1 && before >= 0) {
                std::vector<Bytes> late;
                for (const Bytes& code : client->askedCodes)
                    if (TradedAtClock(code, m_options.seed, before, client->clockPushedSecond, 59))
                        late.push_back(code);
                std::erase_if(late, [&](const Bytes& code) { return m_probePrices.count(code) > 0; });
                if (!late.empty())
                    SendFramed(*client, client->askedMarker, AskedCodesPush(late, m_options.seed, 59, before));
            }
            client->clockPushedRun = run;
            client->clockPushedSecond = second;
            for (const Bytes& code : client->askedCodes)
                if (TradedAtClock(code, m_options.seed, DayClock(clock.daySecond), after, second))
                    changed.push_back(code);
        } else {
            if (client->pushedTick >= m_marketTick)
                continue;
            for (std::uint32_t tick = client->pushedTick + 1; tick <= m_marketTick; ++tick)
                for (Bytes& code : ChangingCodes(client->askedCodes, m_options.seed, tick, ClockMinute()))
                    if (std::find(changed.begin(), changed.end(), code) == changed.end())
                        changed.push_back(std::move(code));
            client->pushedTick = m_marketTick;
        }
        ++client->pushes;
        std::erase_if(changed, [&](const Bytes& code) { return m_probePrices.count(code) > 0; });
        if (changed.empty())
            continue;
        Bytes push = AskedCodesPush(changed, m_options.seed, LiveTickNow(), ClockMinute());
        if ((m_options.hostileFrame == "cut" || m_options.hostileFrame == "stall") && !m_hostileSent &&
            client->pushes >= 3)
            SendHostileFrame(*client, {});
        else
            SendFramed(*client, client->askedMarker, std::move(push));
    }
    for (auto& client : m_clients) {
        if ((client->brokerCodes.empty() && client->depthCodes.empty() && client->flowCodes.empty()) || client->http ||
            now - client->lastRightPush < std::chrono::seconds(1))
            continue;
        client->lastRightPush = now;
        ++client->rightTick;
        if (!client->brokerCodes.empty())
            SendFramed(*client, client->brokerMarker, BrokerQueuePush(client->brokerCodes, m_options.seed, client->rightTick));
        if (!client->depthCodes.empty())
            SendFramed(*client, client->depthMarker, DepthBookPush(client->depthCodes, m_options.seed, LiveTickNow(), ClockMinute()));
        if (!client->flowCodes.empty())
            if (Bytes push = MoneyFlowPush(client->flowCodes, m_options.seed, client->rightTick); !push.empty())
                SendFramed(*client, client->flowMarker, push);
    }
    for (auto& client : m_clients) {
        // After the close too: the strip then floats the closing figures the lists answer.
        if (client->floatCodes.empty() || client->http || now - client->lastFloatPush < kFloatPushInterval)
            continue;
        client->lastFloatPush = now;
        ++client->floatTick;
        // The strip floats the quotes the lists' pushes gave last (the index page's form and the
        // strip under it told two levels of one index), with or without a list of its client.
        Bytes push = FloatQuotesPush(client->floatCodes, m_options.seed, LiveTickNow(), ClockMinute());
        const std::string& hostile = m_options.hostileFrame;
        if (hostile == "unknown-market" && !m_hostileSent && client->floatTick >= 2) {
            // One more record, of a market no terminal knows, among the known ones.
            Bytes stranger(36, 0);
            Put16(stranger, 0, 0x7F00);
            std::memcpy(stranger.data() + 2, "999999", 6);
            push.insert(push.begin() + 20, stranger.begin(), stranger.end());
            Put16(push, 16, std::uint16_t(U16(push.data() + 16) + 1));
            SendHostileFrame(*client, std::move(push));
            continue;
        }
        if ((hostile == "truncated" || hostile == "cut-payload" || hostile == "counts") && !m_hostileSent &&
            client->floatTick >= 2 && !client->askedCodes.empty()) {
            SendHostileFrame(*client, std::move(push));
            continue;
        }
        SendFramed(*client, client->floatMarker, std::move(push));
    }
    for (auto& client : m_clients) {
        if (client->floatCodes.empty() || client->http || now - client->lastCommentaryPush < std::chrono::milliseconds(m_options.commentaryMs))
            continue;
        client->lastCommentaryPush = now;
        Bytes push = CommentaryPush(kCommentaryCategory, m_options.seed, LiveTickNow(), ClockMinute(),
                                    std::int64_t(standin::Now()));
        // A closed day's closing lines are written once, not again every period.
        Bytes texts = push;
        for (const std::size_t stamp : {kCommentaryFirstStamp, kCommentarySecondStamp})
            if (texts.size() >= stamp + 8) std::fill_n(texts.begin() + std::ptrdiff_t(stamp), 8, 0);
        if (push.empty() || (SharesClosed() && texts == client->lastCommentary))
            continue;
        client->lastCommentary = std::move(texts);
        SendFramed(*client, client->floatMarker, std::move(push));
    }
    for (auto& client : m_clients) {
        if (closed || client->watchCodes.empty() || client->http || now - client->lastWatchPush < std::chrono::seconds(1))
            continue;
        client->lastWatchPush = now;
        SendFramed(*client, client->watchMarker,
                   WatchQuotesPush(client->watchCodes, m_options.seed, WatchTickNow(*client, true), ClockMinute()));
    }
    for (auto& client : m_clients)
        PushClockRecords(*client);
}

Bytes Server::RightPaneAnswer(Client& client, const std::string& marker, const Bytes& request)
{
    if (request.size() < 2)
        return {};
    switch (U16(request.data())) {
    case 0x0A0C: return RadarEventAnswer(request, m_options.seed);
    case 0x0B07: {
        // A snapshot starts the money-flow pushes of its code.
        Bytes answer = MoneyFlowAnswer(request, m_options.seed, client.rightTick);
        if (!answer.empty()) {
            client.flowCodes = {Bytes(request.begin() + 20, request.begin() + 28)};
            client.flowMarker = marker;
            client.lastRightPush = std::chrono::steady_clock::now();
        }
        return answer;
    }
    case 0x0609: return HKStaticAnswer(request, m_options.seed);
    case 0x0A05: {
        std::vector<Bytes> codes = BrokerQueueCodes(request);
        if (codes.empty())
            return {};
        Bytes answer = BrokerQueuePush(codes, m_options.seed, client.rightTick);
        client.brokerCodes = std::move(codes);
        client.brokerMarker = marker;
        client.lastRightPush = std::chrono::steady_clock::now();
        return answer;
    }
    case 0x0209:
        if (std::vector<Bytes> codes = DepthBookCodes(request); !codes.empty()) {
            client.depthCodes = std::move(codes);
            client.depthMarker = marker;
            client.lastRightPush = std::chrono::steady_clock::now();
        }
        return BookAnswer(request, m_options.seed, LiveTickNow(), ClockMinute());
    default: return {};
    }
}

// Takes every whole packet from the client's bytes; garbage is skipped a byte at a time.
void Server::Serve(Client& client)
{
    Bytes& in = client.in;
    if (!client.http && (StartsWith(in, "GET ") || StartsWith(in, "POST ")))
        client.http = true;
    if (client.http) {
        ServeHttp(client);
        return;
    }
    std::size_t pos = 0;
    while (in.size() - pos >= 2 && !client.Owes()) {
        const std::uint8_t* p = in.data() + pos;
        const std::size_t left = in.size() - pos;
        const std::uint16_t type = U16(p);
        if (type == kTypeSecond || type == kTypeText) {
            if (left < 6)
                break;
            const std::int32_t length = I32(p + 2);
            if (length < 0 || std::size_t(length) > kUnframedBound) {
                ++pos;
                continue;
            }
            if (left < 6 + std::size_t(length))
                break;
            Bytes packet(p, p + 6 + length);
            pos += 6 + std::size_t(length);
            {
                std::lock_guard lock(m_lock);
                m_seen.push_back({"", packet, false, ""});
            }
            // The second protocol answers with items from offset 30, the text login with a line.
            const std::string text = type == kTypeSecond ? "errno=" + std::to_string(m_options.secondErrno) + "\n"
                                                         : std::string("result=0 user=1\n");
            const std::size_t head = type == kTypeSecond ? 30 : 6;
            Bytes answer(head, 0);
            Put16(answer, 0, type);
            Put32(answer, 2, std::int32_t(type == kTypeSecond ? head - 6 + text.size() : text.size()));
            answer.insert(answer.end(), text.begin(), text.end());
            SendAll(client.fd, answer);
            continue;
        }
        if (left < 8)
            break;
        if (!AllDigits(p)) {
            ++pos;
            continue;
        }
        const std::int32_t length = I32(p + 4);
        if (length < 0 || length >= kLengthBound) {
            ++pos;
            continue;
        }
        if (left < 8 + std::size_t(length))
            break;
        const std::string marker(reinterpret_cast<const char*>(p), 4);
        Bytes payload(p + 8, p + 8 + length);
        pos += 8 + std::size_t(length);
        Answer(client, marker, std::move(payload));
    }
    in.erase(in.begin(), in.begin() + std::ptrdiff_t(pos));
}

void Server::ServeHttp(Client& client)
{
    Bytes& in = client.in;
    for (;;) {
        const std::string text(in.begin(), in.end());
        const std::size_t end = text.find("\r\n\r\n");
        if (end == std::string::npos)
            return;
        const std::string head = text.substr(0, end + 2);
        const std::size_t headSize = end + 4;
        const std::string line = head.substr(0, head.find("\r\n"));
        if (line.rfind("GET ", 0) == 0) {
            // GET http://host:port/ruduz.dll?<8 digits><letter pairs> HTTP/1.1
            const std::size_t q = line.find('?');
            const std::size_t space = line.find(' ', 4);
            in.erase(in.begin(), in.begin() + std::ptrdiff_t(headSize));
            Bytes packet;
            if (q == std::string::npos || space == std::string::npos || space < q + 1 + 8 ||
                !DecodePairs(line.substr(q + 1 + 8, space - q - 1 - 8), packet))
                continue;
            client.method = "GET";
            Answer(client, "0419", std::move(packet));
            continue;
        }
        if (line.rfind("POST ", 0) == 0) {
            const std::string value = HeaderValue(head, "content-length");
            char* stop = nullptr;
            const long long length = value.empty() ? -1 : std::strtoll(value.c_str(), &stop, 10);
            if (length < 8 || *stop != '\0' || length > kLengthBound + 8) {
                in.clear();
                return;
            }
            if (in.size() < headSize + std::size_t(length))
                return;
            Bytes body(in.begin() + std::ptrdiff_t(headSize), in.begin() + std::ptrdiff_t(headSize + std::size_t(length)));
            in.erase(in.begin(), in.begin() + std::ptrdiff_t(headSize + std::size_t(length)));
            if (!AllDigits(body.data()) || I32(body.data() + 4) != std::int32_t(length - 8))
                continue;
            client.method = "POST";
            Answer(client, std::string(body.begin(), body.begin() + 4), Bytes(body.begin() + 8, body.end()));
            continue;
        }
        in.clear();  // not a request of the gateway
        return;
    }
}

// The account password query: the head of the request, then the account's text at 84 (the
// stand-in's made-up password "pw-" + account).
// Takes the push registrations (quotes, futures, a tick list's Hong Kong trades) out of a
// combined request into the client's lists (an empty one clears its list); malformed tables are
// ignored. True when it was a combined request.
static bool TakePushRegistrations(const Bytes& request, std::map<std::pair<std::uint16_t, int>, std::vector<Bytes>>& lists)
{
    constexpr std::size_t kHead = 18, kCodesAt = 20, kCode = 8;
    if (request.size() < kHead || U16(request.data()) != kTypeCombined)
        return false;
    const std::size_t n = U16(request.data() + 16);
    if (request.size() < kHead + 2 * n)
        return true;
    std::size_t at = kHead + 2 * n;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t len = U16(request.data() + kHead + 2 * i);
        if (at + len > request.size())
            return true;
        std::size_t sub = at;
        // A stamped part: the 16-byte stamp holds the length of what follows.
        if (len >= 16 && U16(request.data() + sub) == kTypeTest && std::size_t(I32(request.data() + sub + 4)) == len - 16) {
            sub += 16;
            len -= 16;
        }
        at += U16(request.data() + kHead + 2 * i);
        if (len < kCodesAt)
            continue;
        const std::uint16_t type = U16(request.data() + sub);
        if (type != kTypePushQuotes && type != kTypePushFutures && type != kTypePushTicks)
            continue;
        const std::size_t m = U16(request.data() + sub + 16);
        if (kCodesAt + kCode * m > len)
            continue;
        std::vector<Bytes> codes;
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint8_t* c = request.data() + sub + kCodesAt + kCode * k;
            codes.emplace_back(c, c + kCode);
        }
        lists[{type, request[sub + 3] >> 2}] = std::move(codes);
    }
    return true;
}

// The sub-requests of a combined request (stamps taken off); malformed tables give what was whole.
static std::vector<Bytes> CombinedParts(const Bytes& request)
{
    constexpr std::size_t kHead = 18;
    std::vector<Bytes> parts;
    if (request.size() < kHead || U16(request.data()) != kTypeCombined)
        return parts;
    const std::size_t n = U16(request.data() + 16);
    if (request.size() < kHead + 2 * n)
        return parts;
    std::size_t at = kHead + 2 * n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t len = U16(request.data() + kHead + 2 * i);
        if (at + len > request.size())
            break;
        std::size_t sub = at, size = len;
        if (size >= 16 && U16(request.data() + sub) == kTypeTest && std::size_t(I32(request.data() + sub + 4)) == size - 16) {
            sub += 16;
            size -= 16;
        }
        parts.emplace_back(request.begin() + std::ptrdiff_t(sub), request.begin() + std::ptrdiff_t(sub + size));
        at += len;
    }
    return parts;
}

bool HasStockBody(std::uint16_t market)
{
    const bool index = (market & 0x0F00) != 0 && ((market & 0xF) == 0 || (market & 0xF) == 14);
    return (market & 0xF000) == 0x1000 && !index;
}

// Body bytes by market class; 0 for a class the stand-in has no quotes for.
static std::size_t QuoteBodyBytes(std::uint16_t market)
{
    switch (market & 0xF000) {
    case 0x1000: return HasStockBody(market) ? 112 : 80;
    case 0x2000: return 108;
    case 0x4000:
    case 0x5000: return 96;
    case 0x8000: return 56;
    default: return 0;
    }
}

Bytes QuoteBody(std::uint16_t market, const QuoteFigures& f)
{
    const std::size_t size = QuoteBodyBytes(market);
    Bytes b(size, 0);
    if (size == 0)
        return b;
    Put32(b, 0, f.open);
    Put32(b, 4, f.high);
    Put32(b, 8, f.low);
    Put32(b, 12, f.last);
    const auto amount = [&](std::size_t at) {
        std::int32_t bits = 0;
        std::memcpy(&bits, &f.amount, 4);
        Put32(b, at, bits);
    };
    switch (market & 0xF000) {
    case 0x8000:
        Put32(b, 16, f.bid);
        Put32(b, 20, f.ask);
        return b;
    case 0x2000:
        Put32(b, 16, std::int32_t(f.volume));
        amount(20);
        Put32(b, 24, f.bid);
        Put32(b, 28, f.ask);
        Put32(b, 32, f.last / 40);  // the dividend yield (a warrant's premium)
        // Five queue levels a side, growing away from the best price, with their order counts.
        for (std::size_t level = 0; level < 5; ++level) {
            const std::uint32_t bids = f.bidVolume * std::uint32_t(level + 1);
            const std::uint32_t asks = f.askVolume * std::uint32_t(level + 1);
            Put32(b, 36 + 4 * level, std::int32_t(bids));
            Put32(b, 56 + 4 * level, std::int32_t(asks));
            if (asks)
                Put16(b, 76 + 2 * level, std::uint16_t(1 + asks % 7));
            if (bids)
                Put16(b, 86 + 2 * level, std::uint16_t(1 + bids % 7));
        }
        Put32(b, 96, (f.bid + f.ask) / 2);  // the equilibrium price and volume
        Put32(b, 100, std::int32_t(f.volume / 50));
        Put32(b, 104, f.lot);
        return b;
    case 0x4000:
    case 0x5000: {
        Put32(b, 16, std::int32_t(f.volume));
        const std::int32_t interest = f.openInterest ? std::int32_t(f.openInterest) : std::int32_t(f.volume / 3);
        Put32(b, 20, interest);
        Put32(b, 24, f.bid);
        Put32(b, 28, std::int32_t(f.bidVolume));
        Put32(b, 32, f.ask);
        Put32(b, 36, std::int32_t(f.askVolume));
        Put32(b, 40, f.prevClose);  // the previous settlement
        Put32(b, 44, f.average);
        Put32(b, 68, f.lot);
        Put32(b, 72, f.openInterest ? std::int32_t(f.prevOpenInterest) : interest - interest / 50);
        // Opened and closed lots of each side, and the day's average price.
        Put32(b, 76, std::int32_t(f.volume / 4));
        Put32(b, 80, std::int32_t(f.volume / 5));
        Put32(b, 84, std::int32_t(f.volume / 6));
        Put32(b, 88, f.average);
        Put32(b, 92, f.prevClose);
        return b;
    }
    default:
        break;
    }
    Put32(b, 16, std::int32_t(f.volume));
    if (!HasStockBody(market)) {
        // An index's amount counts hundreds, as its form and the strip read it.
        const float money = f.amount;
        QuoteFigures hundreds = f;
        hundreds.amount = money / 100.0f;
        std::int32_t bits = 0;
        std::memcpy(&bits, &hundreds.amount, 4);
        Put32(b, 20, bits);
    } else {
        amount(20);
    }
    if (!HasStockBody(market)) {
        // An index: the advance and decline of its listed shares, the market's order volumes.
        Put16(b, 24, std::uint16_t(f.rising));
        Put16(b, 26, std::uint16_t(f.falling));
        Put16(b, 28, std::uint16_t(f.listed));
        Put16(b, 58, std::uint16_t(f.listed));  // the count the form prefers when it is set
        Put32(b, 32, std::int32_t(f.bidVolume));
        Put32(b, 36, std::int32_t(f.askVolume));
        Put32(b, 76, f.lot);
        return b;
    }
    // The five levels of each side, a cent apart (prices are whole cents of the 1/1000 unit, so
    // a step of 1 showed the levels at one price).
    constexpr std::size_t kBids = 24, kAsks = 64, kLevel = 8, kLevels = 5;
    constexpr std::int32_t kCent = 10;
    for (std::size_t level = 0; level < kLevels; ++level) {
        const std::int32_t step = kCent * std::int32_t(level);
        if (f.bid - step > 0) {
            Put32(b, kBids + kLevel * level, f.bid - step);
            Put32(b, kBids + kLevel * level + 4, std::int32_t(f.bidVolume * (level + 1)));
        }
        if (f.ask > 0) {
            Put32(b, kAsks + kLevel * level, f.ask + step);
            Put32(b, kAsks + kLevel * level + 4, std::int32_t(f.askVolume * (level + 1)));
        }
    }
    Put16(b, 104, std::uint16_t(f.lot));
    return b;
}

// The record of a code at the tick; its running quote into *quote when asked.
static Bytes QuoteListRecord(const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick = 0,
                             int clockMinute = -1, LiveQuote* quote = nullptr)
{
    const std::uint16_t market = U16(code);
    if (QuoteBodyBytes(market) == 0)
        return {};
    // One index under two codes quotes alike: its figures come from the exchange's own code.
    std::uint8_t own[8];
    OwnCodeImage(code, own);
    std::uint32_t h = seed * 2654435761u;
    for (int i = 0; i < 8; ++i)
        h = (h ^ own[i]) * 16777619u;
    // A code of the seeded markets quotes its seeded day (the previous close of the market
    // tables, the day's open, range and latest price) as the running market has moved it by the
    // tick, so that the lists, the pushes and the charts agree.
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    text.erase(text.find_last_not_of(std::string(1, '\0')) + 1);
    const SeededDay day = IntradayDay(market, text, seed);
    const bool forex = (market & 0xF000) == 0x8000;
    QuoteFigures f;
    std::int32_t close = 0, deal = 0;
    std::uint32_t outside = 0;
    if (!day.minutes.empty()) {
        const LiveQuote q = LiveQuoteAt(day, code, seed, tick, clockMinute);
        if (quote)
            *quote = q;
        close = q.prevClose;
        deal = q.deal;
        f.open = q.open;
        f.high = q.high;
        f.low = q.low;
        f.last = q.last;
        f.bid = q.bid;
        f.ask = q.ask;
        f.volume = q.volume;
        f.amount = float(q.amount);
        f.bidVolume = q.bidVolume;
        f.askVolume = q.askVolume;
        outside = q.outside;
        // A contract's day so far at its average price, as its intraday page's average line.
        if (q.volume > 0 && ((market & 0xF000) == 0x4000 || (market & 0xF000) == 0x5000))
            f.average = std::int32_t(std::llround(q.amount / double(q.volume)));
        // The contract's holding moves with the day's trading, from yesterday's close on.
        if (HoldsOpenInterest(market)) {
            f.openInterest = OpenInterestAfter(own, seed, day.date, q.volume, day.volume);
            f.prevOpenInterest = OpenInterestAfter(own, seed, day.date, 0, day.volume);
        }
    } else {
        // Another code of a known class: a quote of its own around a seeded close, the value
        // it stood at when the previous day closed. A block index (class 0x1400, whose table
        // the terminal builds with a price unit of 1) stands at an index's level in whole points
        // and moves by up to 2% of it.
        const bool block = (market & 0xFF00) == 0x1400;
        close = block ? 500 + std::int32_t(h % 1500) : 1000 + std::int32_t(h % 9000);
        const std::int32_t step = tick ? std::int32_t(((h >> 3) + tick * 7u) % 11) - 5 : 0;
        const std::int32_t spread = forex ? 5 : 7;
        const std::int32_t move = std::int32_t((h >> 16) % 201) - 100;
        f.last = block ? close + close * move / 5000 + step / 3 : close + move + step;
        f.open = close;
        f.high = std::max(close, f.last) + spread;
        f.low = std::min(close, f.last) - spread;
        f.bid = f.last - 1;
        f.ask = f.last + 1;
        f.volume = 100000 + h % 5000000;
        f.bidVolume = 100 * (1 + h % 90);
        f.askVolume = 100 * (1 + (h >> 4) % 90);
        deal = std::int32_t(100 * (1 + (h >> 8) % 50));
        // No deals to follow: about half of the volume bought at the ask.
        outside = std::uint32_t(std::uint64_t(f.volume) * (45 + h % 11) / 100);
    }
    Bytes r(32, 0);
    std::memcpy(r.data(), code, 8);
    Put32(r, 12, forex ? 0 : deal);  // the latest deal
    Put32(r, 24, close);
    if (!forex) {
        // The minute the quote stands at (the clock's, else the seeded day's last one) and the
        // day's volume as bought at the ask (outside) and sold at the bid (inside).
        if (!day.minutes.empty())
            Put16(r, 8, std::uint16_t(clockMinute >= 0 ? std::min<std::size_t>(std::size_t(CodeClockAt(market, clockMinute, tick).minute),
                                                                               day.minutes.size() - 1)
                                                       : day.minutes.size() - 1));
        Put32(r, 16, std::int32_t(outside));
        Put32(r, 20, std::int32_t(f.volume - outside));
    }
    if (forex) {
        f.volume = 0;
        f.bidVolume = f.askVolume = 0;
    } else {
        f.lot = std::int32_t(SharesPerLot(market));
        f.prevClose = close;
    }
    PutIndexBreadth(f, market, seed, tick, clockMinute);
    const Bytes body = QuoteBody(market, f);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

Bytes QuoteListAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    constexpr std::size_t kHead = 20, kCode = 8;
    if (request.size() < kHead)
        return {};
    const std::uint16_t type = U16(request.data());
    if (type != 0x0E05 && type != 0x0201)
        return {};
    const std::size_t slots = std::min<std::size_t>(U16(request.data() + 16), (request.size() - kHead) / kCode);
    Bytes answer(request.begin(), request.begin() + kHead);
    std::uint16_t count = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        const std::uint8_t* code = request.data() + kHead + kCode * i;
        if (U16(code) == 0)
            continue;
        const Bytes record = QuoteListRecord(code, seed, tick, clockMinute);
        if (record.empty())
            continue;
        answer.insert(answer.end(), record.begin(), record.end());
        ++count;
    }
    Put16(answer, 16, count);
    Put16(answer, 18, 0);
    return answer;
}

Bytes LiveQuoteRecord(const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    LiveQuote q;
    q.trades = LiveTick(tick, clockMinute);  // a code of no seeded day counts the ticks' deals
    q.tradeSecond = DealSecond(LiveTick(tick, clockMinute), clockMinute);
    Bytes record = QuoteListRecord(code, seed, tick, clockMinute, &q);
    if (!record.empty()) {
        const CodeClock at = CodeClockAt(U16(code), clockMinute, tick);
        AdvanceAskedRecord(record, at.tick, at.minute, q.tradeSecond, q.trades);
    }
    return record;
}

Bytes AskedCodesPush(const std::vector<Bytes>& codes, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    Bytes push(20, 0);
    Put16(push, 0, kTypePushQuotes);
    std::int32_t count = 0;
    for (const Bytes& code : codes) {
        if (code.size() < 8)
            continue;
        const Bytes record = LiveQuoteRecord(code.data(), seed, tick, clockMinute);
        if (record.empty())
            continue;
        push.insert(push.end(), record.begin(), record.end());
        ++count;
    }
    Put32(push, 16, count);
    return push;
}

std::vector<Bytes> AskedCodes(const Bytes& request)
{
    constexpr std::size_t kHead = 20, kCode = 8;
    std::vector<Bytes> codes;
    if (request.size() < kHead || (U16(request.data()) != 0x0E05 && U16(request.data()) != 0x0201))
        return codes;
    const std::size_t slots = std::min<std::size_t>(U16(request.data() + 16), (request.size() - kHead) / kCode);
    for (std::size_t i = 0; i < slots; ++i) {
        const std::uint8_t* code = request.data() + kHead + kCode * i;
        if (U16(code) != 0 && QuoteBodyBytes(U16(code)) != 0)
            codes.emplace_back(code, code + kCode);
    }
    return codes;
}

std::vector<Bytes> MoneyFlowAnswers(const Bytes& request, std::uint32_t seed, const std::vector<std::int16_t>& extraKinds)
{
    constexpr std::size_t kHead = 20, kCode = 8, kRecordsAt = 36;
    std::vector<Bytes> answers;
    if (request.size() < kHead || (U16(request.data()) != 0x0E05 && U16(request.data()) != 0x0201))
        return answers;
    const std::uint16_t flags = U16(request.data() + 18);
    const std::size_t slots = std::min<std::size_t>(U16(request.data() + 16), (request.size() - kHead) / kCode);
    struct Group {
        std::uint16_t bit;
        std::int16_t kind;
        std::size_t floats;
    };
    for (const Group g : {Group{0x10, 106, 12}, Group{0x20, 107, 12}, Group{0x40, 108, 9}}) {
        if (!(flags & g.bit))
            continue;
        Bytes answer(kRecordsAt, 0);
        std::memcpy(answer.data(), request.data(), 16);
        Put16(answer, 0, 0x0509);
        Put16(answer, 16, std::uint16_t(g.kind));
        std::int32_t count = 0;
        for (std::size_t i = 0; i < slots; ++i) {
            const std::uint8_t* code = request.data() + kHead + kCode * i;
            if (U16(code) == 0)
                continue;
            const std::size_t at = answer.size();
            answer.resize(at + kCode + 4 * g.floats, 0);
            std::memcpy(answer.data() + at, code, kCode);
            std::uint32_t h = seed * 2246822519u + std::uint32_t(g.kind);
            for (int k = 0; k < 8; ++k)
                h = (h ^ code[k]) * 16777619u;
            for (std::size_t f = 0; f < g.floats; ++f) {
                h = h * 1103515245u + 12345u;
                const float v = float(std::int32_t((h >> 8) % 20001) - 10000) / 1000.0f;
                std::uint32_t bits = 0;
                std::memcpy(&bits, &v, 4);
                Put32(answer, at + kCode + 4 * f, std::int32_t(bits));
            }
            ++count;
        }
        Put32(answer, 32, count);
        answers.push_back(std::move(answer));
    }
    // The optional sub-kinds: 100 three int32 per code, 101 five int16, 102 the server's order of
    // the codes (last first), codes only.
    for (const std::int16_t kind : extraKinds) {
        const std::size_t values = kind == 100 ? 12 : kind == 101 ? 10 : kind == 102 ? 0 : SIZE_MAX;
        if (values == SIZE_MAX)
            continue;
        Bytes answer(kRecordsAt, 0);
        std::memcpy(answer.data(), request.data(), 16);
        Put16(answer, 0, 0x0509);
        Put16(answer, 16, std::uint16_t(kind));
        std::vector<const std::uint8_t*> codes;
        for (std::size_t i = 0; i < slots; ++i)
            if (U16(request.data() + kHead + kCode * i) != 0)
                codes.push_back(request.data() + kHead + kCode * i);
        if (kind == 102)
            std::reverse(codes.begin(), codes.end());
        for (const std::uint8_t* code : codes) {
            const std::size_t at = answer.size();
            answer.resize(at + kCode + values, 0);
            std::memcpy(answer.data() + at, code, kCode);
            std::uint32_t h = seed * 2246822519u + std::uint32_t(kind);
            for (int k = 0; k < 8; ++k)
                h = (h ^ code[k]) * 16777619u;
            for (std::size_t v = 0; v < values; v += (kind == 100 ? 4 : 2)) {
                h = h * 1103515245u + 12345u;
                const std::int32_t value = std::int32_t((h >> 8) % 41) - 20;
                if (kind == 100)
                    Put32(answer, at + kCode + v, value);
                else
                    Put16(answer, at + kCode + v, std::uint16_t(std::int16_t(value)));
            }
        }
        Put32(answer, 32, std::int32_t(codes.size()));
        answers.push_back(std::move(answer));
    }
    return answers;
}


namespace {

// The value a ranking orders a real-time record by: the column's field of the record (the code's
// text for the code column and any column the record does not hold, so that the order is whole).
double RankingKey(const Bytes& record, std::int32_t column, std::uint32_t seed, bool* byCode)
{
    const std::uint16_t market = U16(record.data());
    const std::size_t body = 32;
    const auto at = [&](std::size_t offset) { return double(I32(record.data() + body + offset)); };
    const double close = I32(record.data() + 24), last = at(12);
    *byCode = false;
    const bool stock = HasStockBody(market);
    switch (column) {
    case 10057: return close > 0 && last > 0 ? (last - close) / close : 0.0;
    case 10050: return last > 0 ? last - close : 0.0;
    case 10049: return last;
    case 10048: return at(0);
    case 10053: return at(4);
    case 10054: return at(8);
    case 10059: return close;
    case 10051:
    case 10171: return double(std::uint32_t(I32(record.data() + body + 16)));
    case 10060: return RecordVolumeRatio(record, seed);
    case 10067: return RecordAmount(record);
    case 10071: return RecordOrderRatio(record);
    case 10052: return I32(record.data() + 12);
    case 10070: return close > 0 ? (at(4) - at(8)) / close : 0.0;
    case 10055: return stock ? at(24) : 0.0;
    case 10056: return stock ? at(64) : 0.0;
    case 10160: return stock ? at(28) : 0.0;
    case 10161: return stock ? at(68) : 0.0;
    default: *byCode = true; return 0.0;
    }
}

// The instruments the market tables list under a type word (8-byte images, in table order).
std::vector<Bytes> ListedCodesOf(std::uint16_t market);

}  // namespace

void DropSecondIndexCodes(std::vector<Bytes>& codes)
{
    const auto own = [](const Bytes& code) {
        return OwnIndexCode(std::string(reinterpret_cast<const char*>(code.data() + 2), 6));
    };
    const auto listed = [&](const std::string& text) {
        return std::any_of(codes.begin(), codes.end(), [&](const Bytes& c) {
            return c.size() >= 8 && std::string(reinterpret_cast<const char*>(c.data() + 2), 6) == text;
        });
    };
    std::vector<Bytes> kept;
    for (const Bytes& code : codes) {
        const bool second = code.size() >= 8 &&
                            own(code) != std::string(reinterpret_cast<const char*>(code.data() + 2), 6) &&
                            listed(own(code));
        if (!second)
            kept.push_back(code);
    }
    codes = std::move(kept);
}

Bytes RankingAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    constexpr std::size_t kBody = 20, kCodesAt = 36;
    if (request.size() < kCodesAt || U16(request.data()) != 0x0203)
        return {};
    const std::uint16_t market = U16(request.data() + kBody);
    const std::size_t first = U16(request.data() + 22);
    const std::size_t rows = U16(request.data() + 24);
    const bool descending = request[26] != 0;
    const std::int32_t column = I32(request.data() + 28);
    const std::size_t n = U16(request.data() + 32);
    std::vector<Bytes> codes;
    if (market == 0x0800) {
        for (std::size_t i = 0; i < n && kCodesAt + 8 * (i + 1) <= request.size(); ++i)
            codes.emplace_back(request.begin() + std::ptrdiff_t(kCodesAt + 8 * i),
                               request.begin() + std::ptrdiff_t(kCodesAt + 8 * (i + 1)));
    } else {
        // Both exchanges' type (沪深A股 ...) ranks their listed codes; a market word the tables
        // list nothing under (上证基金 ...) ranks none, so that the table says it is empty.
        codes = CombinedTypeCodes(market);
        if (codes.empty())
            codes = ListedCodesOf(market);
        DropSecondIndexCodes(codes);
    }
    struct Ranked {
        double key;
        std::string code;
        Bytes record;
    };
    std::vector<Ranked> ranked;
    bool byCode = false;
    for (const Bytes& code : codes) {
        // The record as the lists and pushes show it now, so that the order is the one shown.
        const Bytes record = LiveQuoteRecord(code.data(), seed, tick, clockMinute);
        if (record.empty())
            continue;
        const double key = RankingKey(record, column, seed, &byCode);
        ranked.push_back({key, std::string(record.begin() + 2, record.begin() + 8), record});
    }
    // Equal values keep the order of their codes, so that every page of the ranking holds together.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.code < b.code; });
    if (!byCode)
        std::stable_sort(ranked.begin(), ranked.end(), [descending](const Ranked& a, const Ranked& b) {
            return descending ? a.key > b.key : a.key < b.key;
        });
    else if (descending)
        std::reverse(ranked.begin(), ranked.end());
    Bytes answer(request.begin(), request.begin() + 20);
    std::uint16_t count = 0;
    for (std::size_t i = first; i < ranked.size() && i < first + rows; ++i, ++count)
        answer.insert(answer.end(), ranked[i].record.begin(), ranked[i].record.end());
    Put16(answer, 16, count);
    Put16(answer, 18, std::uint16_t(std::min<std::size_t>(ranked.size(), 0x7FFF)));
    return answer;
}

static Bytes PasswordQueryAnswer(const Bytes& request)
{
    constexpr std::size_t kAccountAt = 216, kAccountWidth = 32, kTextAt = 84, kTextWidth = 128;
    Bytes answer(kTextAt + kTextWidth, 0);
    Put16(answer, 0, kTypePasswordQuery);
    const std::string account = request.size() >= kAccountAt + kAccountWidth ? Field(request, kAccountAt, kAccountWidth)
                                                                              : std::string();
    const std::string text = "pw-" + account;
    std::memcpy(answer.data() + kTextAt, text.data(), std::min(text.size(), kTextWidth - 1));
    return answer;
}

namespace {

constexpr std::uint16_t kLoginKindStock = 0x0102;
constexpr std::uint16_t kFeatureHeadPreClose = 0x4000;
constexpr std::uint16_t kTypeMarketInit = 0x0101;
constexpr std::size_t kMarketTypeSize = 80;
constexpr std::size_t kMarketCodeSize = 32;

// A type stands at the row of its word's low four bits in its market's type list (the client
// finds a type's codes by that row); a row without codes of its own is an empty type.
struct SeededType {
    std::uint16_t word;
    const char* nameGbk;
    std::vector<std::string> codes;
    std::vector<std::string> namesGbk;  // per code; without them ShareName gives one
    // Previous closes in the market's price unit: a level per code (indices, named instruments),
    // else a band the type's codes are spread over.
    std::vector<std::int32_t> levels = {};
    std::int32_t low = 3000, high = 50000;
    std::int16_t decimals = -1;  // the market's when negative
};

// One market of the initialisation: its word, names, price unit and decimals, and its two
// trading sessions as minutes of the day (240 minutes in all, as the seeded days have).
struct SeededMarket {
    std::uint16_t word;
    const char* nameGbk;
    const char* label;  // for the usage text
    std::int16_t priceUnit;
    std::int16_t decimals;
    std::int16_t sessions[2][2];
    std::vector<SeededType> types;
};

// The name of a listed code the tables give no name of, one of its own for every code: 股票 and
// the last three digits in Shanghai (and on the growth board), 深股 (深B for B shares) in
// Shenzhen, 国债 and the last four digits for a bond.
std::string ShareName(std::uint16_t type, const std::string& code)
{
    if ((type & 0xF) == 3 && (type & 0xF000) == 0x1000)
        return "\xb9\xfa\xd5\xae" + code.substr(2);
    if (type == 0x1206) return "\xd6\xd0\xd0\xa1" + code.substr(3);
    if (type == 0x120B) return "\xb4\xb4\xd2\xb5" + code.substr(3);
    if ((type & 0xFF00) == 0x1200)
        return std::string((type & 0xF) == 2 ? "\xc9\xee" "B" : "\xc9\xee\xb9\xc9") + code.substr(3);
    return "\xb9\xc9\xc6\xb1" + code.substr(3);
}

std::vector<std::string> NumberedCodes(int first, int count)
{
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", first + i);
        codes.emplace_back(code);
    }
    return codes;
}

// A stock exchange's types at the places their words give: the index type (type 14, the first
// given) last, the share types at their own, the rows between empty. Type 0 stays without a
// name, so that a list of the exchange's word (type 0) is the list of its last type, the indices.
std::vector<SeededType> WithIndexTypeLast(std::uint16_t exchange, std::vector<SeededType> given)
{
    std::vector<SeededType> types(15, SeededType{0, "", {}, {}});
    types[0].word = exchange;
    for (SeededType& type : given)
        types[std::size_t(type.word & 0xF)] = std::move(type);
    return types;
}

// The delivery months a variety lists on a trading date, as its contracts name them ("2702" for
// February 2027): from the date's own month while that month's contract trades (up to its 15th,
// when it expires), else from the next; each step takes the first month from there on that it
// fits (1 any month, 2 an odd month, 3 a quarter month) and goes on from the month after it; a
// negative step passes over its month without listing it. The list changes mid-month, never at
// a month's turn.
std::vector<std::string> DeliveryMonths(std::int32_t date, std::initializer_list<int> steps)
{
    int year = date / 10000, month = date / 100 % 100;
    if (date % 100 > 15 && ++month > 12) {
        month = 1;
        ++year;
    }
    std::vector<std::string> months;
    for (const int step : steps) {
        const int every = step < 0 ? -step : step;
        while ((every == 2 && month % 2 == 0) || (every == 3 && month % 3 != 0))
            if (++month > 12) {
                month = 1;
                ++year;
            }
        if (step > 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d%02d", year % 100, month);
            months.emplace_back(text);
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return months;
}

// The contracts of a variety for the months: its letters, or its GBK name, and the month.
std::vector<std::string> Contracts(const std::string& prefix, const std::vector<std::string>& months)
{
    std::vector<std::string> out;
    for (const std::string& month : months) out.push_back(prefix + month);
    return out;
}

// The markets in the order of the answer. GBK: 上海, 深圳, 上证指数, A股指数, B股指数, 国债指数,
// 深证成指, 成份A指, 成份B指, 深证综指, 上证A股, 上证B股, 深证A股, 深证B股, 上海期货, 铜, 铝,
// 橡胶, 沪铜, 沪铝, 外汇, 基本汇率, 美元日元, 欧元美元, 英镑美元, 美元瑞郎, 澳元美元, 香港, 主板,
// 汇丰控股, 长江实业, 中电控股, 香港中华煤气, 恒生银行, 大连期货, 豆一, 豆粕, 中金期货, 股指,
// 上海黄金, 黄金, 黄金9999, 黄金T+D, 白银, 白银T+D, 创业板, 中国金融期货, 股指期货, 国内期货, 期货指数,
// 沪铜, 沪铝, 橡胶, 豆一, 豆粕, 股指.
// The markets of a trading date: the futures list the contracts of the months after it.
std::vector<SeededMarket> SeededMarketsOf(std::int32_t date)
{
    const auto months12 = DeliveryMonths(date, {1, 1});
    const auto month1 = DeliveryMonths(date, {1});
    const auto odd = DeliveryMonths(date, {2, 2});
    const auto odd1 = DeliveryMonths(date, {2});
    // The index futures' two tables list months apart: the next two, and three quarter months.
    const auto nearIndex = DeliveryMonths(date, {1, 1});
    const auto farIndex = DeliveryMonths(date, {-1, -1, 3, 3, 3});
    return {
        {0x1100, "\xc9\xcf\xba\xa3", "Shanghai", 1000, 2, {{570, 690}, {780, 900}},
         WithIndexTypeLast(0x1100, {{0x110E, "\xc9\xcf\xd6\xa4\xd6\xb8\xca\xfd",
           {"000001", "1A0001", "1A0002", "1A0003", "1B0001", "1B0002", "1B0004", "1B0005", "1B0006"},
           {"\xc9\xcf\xd6\xa4\xd6\xb8\xca\xfd", "\xc9\xcf\xd6\xa4\xd6\xb8\xca\xfd", "A\xb9\xc9\xd6\xb8\xca\xfd",
            "B\xb9\xc9\xd6\xb8\xca\xfd", "\xb9\xfa\xd5\xae\xd6\xb8\xca\xfd", "\xb9\xa4\xd2\xb5\xd6\xb8\xca\xfd",
            "\xc9\xcc\xd2\xb5\xd6\xb8\xca\xfd", "\xb5\xd8\xb2\xfa\xd6\xb8\xca\xfd", "\xb9\xab\xd3\xc3\xd6\xb8\xca\xfd"},
           {3050000, 3050000, 3197000, 258000, 205000, 2480000, 2900000, 1850000, 2350000}},
          {0x1101, "\xc9\xcf\xd6\xa4" "A\xb9\xc9", NumberedCodes(600000, 20), {}, {}, 3000, 60000},
          // Quoted in US dollars to the tenth of a cent, as the exchange quotes them.
          {0x1102, "\xc9\xcf\xd6\xa4" "B\xb9\xc9", NumberedCodes(900901, 5), {}, {}, 300, 1500, 3},
          // 上证债券: treasury bonds near their face value of 100.
          {0x1103, "\xc9\xcf\xd6\xa4\xd5\xae\xc8\xaf", {"010107", "010213", "010303", "010504", "010609"}, {}, {},
           98000, 104000}})},
        {0x1200, "\xc9\xee\xdb\xda", "Shenzhen", 1000, 2, {{570, 690}, {780, 900}},
         WithIndexTypeLast(0x1200, {{0x120E, "\xc9\xee\xd6\xa4\xb3\xc9\xd6\xb8",
           {"399001", "2A01  ", "2A02  ", "2A03  ", "2C01  ", "2D01  ", "2C02  ", "2C03  ", "2C04  ", "2C05  "},
           {"\xc9\xee\xd6\xa4\xb3\xc9\xd6\xb8", "\xc9\xee\xd6\xa4\xb3\xc9\xd6\xb8",
            "\xb3\xc9\xb7\xdd" "A" "\xd6\xb8", "\xb3\xc9\xb7\xdd" "B" "\xd6\xb8", "\xc9\xee\xd6\xa4\xd7\xdb\xd6\xb8",
            "\xc9\xee\xd6\xa4\xd0\xc2\xd6\xb8", "\xc9\xee\xd6\xa4\xb9\xa4\xd2\xb5", "\xc9\xee\xd6\xa4\xc9\xcc\xd2\xb5",
            "\xc9\xee\xd6\xa4\xb5\xd8\xb2\xfa", "\xc9\xee\xd6\xa4\xb9\xab\xd3\xc3"},
           {10150000, 10150000, 10620000, 5400000, 1910000, 5600000, 2100000, 1800000, 1450000, 2250000}},
          {0x1201, "\xc9\xee\xd6\xa4" "A\xb9\xc9", NumberedCodes(1, 20), {}, {}, 3000, 60000},
          {0x1202, "\xc9\xee\xd6\xa4" "B\xb9\xc9", NumberedCodes(200002, 5), {}, {}, 2000, 15000},
          // 深证债券.
          {0x1203, "\xc9\xee\xd6\xa4\xd5\xae\xc8\xaf", {"100115", "100220", "100325", "100430", "100535"}, {}, {},
           98000, 104000},
          // 中小板 and 创业板, the boards the quick numbers 9, 8, 69, 70, 89 and 90 and 所有A股 list.
          {0x1206, "\xd6\xd0\xd0\xa1\xb0\xe5", NumberedCodes(2001, 5), {}, {}, 3000, 60000},
          {0x120B, "\xb4\xb4\xd2\xb5\xb0\xe5", NumberedCodes(300001, 5), {}, {}, 3000, 60000}})},
        {0x4200, "\xc9\xcf\xba\xa3\xc6\xda\xbb\xf5", "Shanghai futures", 1, 0, {{540, 690}, {810, 900}},
         {{0x4200, "\xc9\xcf\xba\xa3\xc6\xda\xbb\xf5", {}, {}},
          {0x4201, "\xcd\xad", Contracts("CU", months12), Contracts("\xbb\xa6\xcd\xad", months12), {}, 68000, 72000},
          {0x4202, "\xc2\xc1", Contracts("AL", months12), Contracts("\xbb\xa6\xc2\xc1", months12), {}, 18500, 19500},
          {0x4203, "\xcf\xf0\xbd\xba", Contracts("RU", month1), Contracts("\xcf\xf0\xbd\xba", month1), {}, 14000, 16000}}},
        {0x8100, "\xcd\xe2\xbb\xe3", "forex", 10000, 4, {{540, 690}, {780, 870}},
         {{0x8101, "\xbb\xf9\xb1\xbe\xbb\xe3\xc2\xca", {"USDJPY", "EURUSD", "GBPUSD", "USDCHF", "AUDUSD"},
           {"\xc3\xc0\xd4\xaa\xc8\xd5\xd4\xaa", "\xc5\xb7\xd4\xaa\xc3\xc0\xd4\xaa", "\xd3\xa2\xb0\xf7\xc3\xc0\xd4\xaa",
            "\xc3\xc0\xd4\xaa\xc8\xf0\xc0\xc9", "\xb0\xc4\xd4\xaa\xc3\xc0\xd4\xaa"},
           {1500000, 10850, 12700, 8800, 6600}}}},
        {0x2100, "\xcf\xe3\xb8\xdb", "Hong Kong", 1000, 3, {{600, 750}, {870, 960}},
         {{0x2101, "\xd6\xf7\xb0\xe5", {"00001", "00002", "00003", "00005", "00011"},
           {"\xb3\xa4\xbd\xad\xca\xb5\xd2\xb5", "\xd6\xd0\xb5\xe7\xbf\xd8\xb9\xc9",
            "\xcf\xe3\xb8\xdb\xd6\xd0\xbb\xaa\xc3\xba\xc6\xf8", "\xbb\xe3\xb7\xe1\xbf\xd8\xb9\xc9",
            "\xba\xe3\xc9\xfa\xd2\xf8\xd0\xd0"},
           {40000, 65000, 7000, 65000, 110000}}}},
        // Dalian futures (大连商品交易所), then the depth-book markets of the futures forms, after
        // the others so that their order stays.
        {0x4100, "\xb4\xf3\xc1\xac\xc6\xda\xbb\xf5", "Dalian futures", 1, 0, {{540, 690}, {810, 900}},
         {{0x4100, "\xb4\xf3\xc1\xac\xc6\xda\xbb\xf5", {}, {}},
          {0x4101, "\xb6\xb9\xd2\xbb", Contracts("A", odd), Contracts("\xb6\xb9\xd2\xbb", odd), {}, 4000, 4400},
          {0x4102, "\xb6\xb9\xc6\xc9", Contracts("M", odd1), Contracts("\xb6\xb9\xc6\xc9", odd1), {}, 2900, 3300}}},
        {0x4900, "\xd6\xd0\xbd\xf0\xc6\xda\xbb\xf5", "financial futures", 1, 1, {{570, 690}, {780, 900}},
         {{0x4901, "\xb9\xc9\xd6\xb8", Contracts("IF", nearIndex), Contracts("\xb9\xc9\xd6\xb8", nearIndex), {}, 3400, 3600}}},
        // The gold exchange (上海黄金): gold in yuan a gram to the cent, silver in whole yuan a
        // kilogram, as the exchange quotes them.
        {0x5900, "\xc9\xcf\xba\xa3\xbb\xc6\xbd\xf0", "Shanghai gold", 100, 2, {{540, 690}, {810, 900}},
         {{0x5900, "\xc9\xcf\xba\xa3\xbb\xc6\xbd\xf0", {}, {}},
          {0x5901, "\xbb\xc6\xbd\xf0", {"AU9999", "AUTD"},
           {"\xbb\xc6\xbd\xf0" "9999", "\xbb\xc6\xbd\xf0" "T+D"}, {}, 62000, 66000},
          {0x5902, "\xb0\xd7\xd2\xf8", {"AGTD"}, {"\xb0\xd7\xd2\xf8" "T+D"}, {}, 780000, 820000, 0}}},
        // Hong Kong's second board (创业板), last so that the markets before it keep their places.
        {0x2200, "\xb4\xb4\xd2\xb5\xb0\xe5", "Hong Kong growth", 1000, 3, {{600, 750}, {870, 960}},
         {{0x2201, "\xb4\xb4\xd2\xb5\xb0\xe5", {"08001", "08002", "08003"}, {}, {}, 500, 5000}}},
        // The index futures the quote menu's 股指期货 shows (type 0x4510), after the others.
        {0x4510, "\xd6\xd0\xb9\xfa\xbd\xf0\xc8\xda\xc6\xda\xbb\xf5", "index futures", 1, 1, {{570, 690}, {780, 900}},
         {{0x4510, "\xb9\xc9\xd6\xb8\xc6\xda\xbb\xf5", Contracts("IF", farIndex),
           Contracts("\xb9\xc9\xd6\xb8", farIndex), {}, 3400, 3600}}},
        // The domestic futures table the varieties menu lists: the index first, then one
        // category per variety with its continuous contract; last, as the growth board above.
        {0x4000, "\xb9\xfa\xc4\xda\xc6\xda\xbb\xf5", "domestic futures", 1, 0, {{540, 690}, {810, 900}},
         {{0x4000, "\xc6\xda\xbb\xf5\xd6\xb8\xca\xfd", {"QH0001"},
            {"\xc9\xcc\xc6\xb7\xd6\xb8\xca\xfd"}, {}, 1400, 1600},
          {0x4001, "\xbb\xa6\xcd\xad", {"CU0000"}, {"\xbb\xa6\xcd\xad\xc1\xac\xd0\xf8"}, {}, 68000, 72000},
          {0x4002, "\xbb\xa6\xc2\xc1", {"AL0000"}, {"\xbb\xa6\xc2\xc1\xc1\xac\xd0\xf8"}, {}, 18500, 19500},
          {0x4003, "\xcf\xf0\xbd\xba", {"RU0000"}, {"\xcf\xf0\xbd\xba\xc1\xac\xd0\xf8"}, {}, 14000, 16000},
          {0x4004, "\xb6\xb9\xd2\xbb", {"A0000"}, {"\xb6\xb9\xd2\xbb\xc1\xac\xd0\xf8"}, {}, 4000, 4400},
          {0x4005, "\xb6\xb9\xc6\xc9", {"M0000"}, {"\xb6\xb9\xc6\xc9\xc1\xac\xd0\xf8"}, {}, 2900, 3300},
          {0x4006, "\xb9\xc9\xd6\xb8", {"IF0000"}, {"\xb9\xc9\xd6\xb8\xc1\xac\xd0\xf8"}, {}, 3400, 3600}}},
        // The global indices the quote menu's 外盘报价 lists (全球指数, the table of the first
        // region's word), on the stock markets' hours; last, as the tables above. GBK: 全球指数,
        // 澳洲标普200, 富时100, 德国DAX, 法国CAC40, 道琼斯工业, 标普500, 纳斯达克, 日经225, 韩国综合.
        {0x5110, "\xc8\xab\xc7\xf2\xd6\xb8\xca\xfd", "global indices", 1000, 2, {{570, 690}, {780, 900}},
         {{0x5110, "\xc8\xab\xc7\xf2\xd6\xb8\xca\xfd",
           {"AS51", "FTSE", "GDAXI", "FCHI", "DJI", "SPX", "IXIC", "N225", "KS11"},
           {"\xb0\xc4\xd6\xde\xb1\xea\xc6\xd5" "200", "\xb8\xbb\xca\xb1" "100", "\xb5\xc2\xb9\xfa" "DAX",
            "\xb7\xa8\xb9\xfa" "CAC40", "\xb5\xc0\xc7\xed\xcb\xb9\xb9\xa4\xd2\xb5", "\xb1\xea\xc6\xd5" "500",
            "\xc4\xc9\xcb\xb9\xb4\xef\xbf\xcb", "\xc8\xd5\xbe\xad" "225", "\xba\xab\xb9\xfa\xd7\xdb\xba\xcf"},
           {7800000, 7600000, 16800000, 7500000, 38500000, 4900000, 15800000, 38000000, 2600000}}}},
    };
}

// Every answer looks the markets up here: built once per trading date (map nodes stay in place,
// a built list is never changed).
const std::vector<SeededMarket>& SeededMarkets()
{
    static std::mutex lock;
    static std::map<std::int32_t, std::vector<SeededMarket>> byDate;
    const std::int32_t date = TradingDate();
    std::lock_guard hold(lock);
    std::vector<SeededMarket>& markets = byDate[date];
    if (markets.empty()) markets = SeededMarketsOf(date);
    return markets;
}

}  // namespace

std::string ListedName(const std::uint8_t* code)
{
    const std::uint16_t word = std::uint16_t(code[0] | code[1] << 8);
    // A short code (00001, A2703) comes padded in its 6-byte field.
    const std::string digits = UnpaddedCode(std::string(reinterpret_cast<const char*>(code) + 2, 6));
    for (const SeededMarket& m : SeededMarkets())
        for (const SeededType& type : m.types) {
            if (type.word != word) continue;
            for (std::size_t i = 0; i < type.codes.size(); ++i)
                if (type.codes[i] == digits)
                    return i < type.namesGbk.size() ? std::string(type.namesGbk[i]) : ShareName(type.word, digits);
        }
    return {};
}

TradingSessions MarketSessions(std::uint16_t market)
{
    for (const SeededMarket& m : SeededMarkets())
        if ((m.word & 0xFF00) == (market & 0xFF00))
            return {{{m.sessions[0][0], m.sessions[0][1]}, {m.sessions[1][0], m.sessions[1][1]}}};
    return kShareSessions;
}

long long LatestMarketClose()
{
    int close = kShareSessions.session[1][1];
    for (const SeededMarket& m : SeededMarkets())
        close = std::max<int>(close, m.sessions[1][1]);
    return close * 60LL;
}

std::int32_t SeededPriceTick(std::uint16_t market)
{
    for (const SeededMarket& m : SeededMarkets()) {
        if ((m.word & 0xFF00) != (market & 0xFF00))
            continue;
        int decimals = m.decimals;
        for (const SeededType& type : m.types)
            if (type.word == market && type.decimals >= 0)
                decimals = type.decimals;
        std::int32_t tick = m.priceUnit;
        for (int d = 0; d < decimals; ++d)
            tick /= 10;
        return std::max<std::int32_t>(tick, 1);
    }
    return (market & 0xF000) == 0x1000 ? 10 : 1;
}

namespace {

// A code's previous close: its level moved by up to 1% (one index under two codes moves the
// same), or a place in its type's band; stock markets quote whole cents.
std::int32_t SeededPrevClose(std::uint16_t market, const SeededType& type, std::size_t i, std::uint32_t h)
{
    const std::uint16_t word = type.word ? type.word : market;
    std::int64_t close = 0;
    if (i < type.levels.size()) {
        const std::int32_t level = type.levels[i];
        const std::uint32_t v = (std::uint32_t(level) * 2654435761u) >> 16;
        close = std::int64_t(level) + std::int64_t(level) * (std::int64_t(v % 201) - 100) / 10000;
    } else {
        close = type.low + std::int64_t((h >> 16) % std::uint32_t(std::max(type.high - type.low, 1)));
    }
    const std::int64_t tick = SeededPriceTickAt(word, close, i < type.codes.size() ? type.codes[i] : std::string());
    return std::int32_t(std::max<std::int64_t>(tick, close / tick * tick));
}

void AppendMarketRecord(Bytes& out, const SeededMarket& market, std::uint32_t seed)
{
    const std::size_t at = out.size();
    out.resize(at + 32, 0);
    std::memcpy(out.data() + at, market.nameGbk, std::min<std::size_t>(std::strlen(market.nameGbk), 19));
    Put16(out, at + 20, market.word);
    Put16(out, at + 22, std::uint16_t(market.types.size()));
    Put32(out, at + 24, TradingDate());
    Put32(out, at + 28, std::int32_t(seed));
    int first = 0;
    for (const SeededType& type : market.types) {
        const std::size_t t = out.size();
        out.resize(t + kMarketTypeSize, 0);
        std::memcpy(out.data() + t, type.nameGbk, std::min<std::size_t>(std::strlen(type.nameGbk), 19));
        Put16(out, t + 20, type.word);
        Put16(out, t + 22, std::uint16_t(type.codes.size()));
        Put16(out, t + 24, std::uint16_t(first));
        // A divisor of 1 goes as 0: where the terminal asks a code's divisor a field up to 10
        // counts decimal digits (1 read as 10, and a futures page showed 6998 for 69982), and 0
        // means 1 to every reader.
        Put16(out, t + 26, std::uint16_t(market.priceUnit == 1 ? 0 : market.priceUnit));
        Put16(out, t + 28, 240);
        for (int p = 0; p < 2; ++p) {
            Put16(out, t + 32 + 4 * std::size_t(p), std::uint16_t(market.sessions[p][0]));
            Put16(out, t + 34 + 4 * std::size_t(p), std::uint16_t(market.sessions[p][1]));
        }
        for (int p = 2; p < 11; ++p)
            Put16(out, t + 32 + 4 * std::size_t(p), std::uint16_t(-1));
        Put16(out, t + 78, std::uint16_t(type.decimals >= 0 ? type.decimals : market.decimals));
        first += int(type.codes.size());
    }
    const std::size_t c = out.size();
    out.resize(c + 4, 0);
    Put32(out, c, first);
    std::uint32_t h = seed * 2654435761u + market.word;
    for (const SeededType& type : market.types)
        for (std::size_t i = 0; i < type.codes.size(); ++i) {
            const std::string& code = type.codes[i];
            const std::size_t r = out.size();
            out.resize(r + kMarketCodeSize, 0);
            const std::string name = i < type.namesGbk.size() ? std::string(type.namesGbk[i])
                                                              : ShareName(type.word, code);
            std::memcpy(out.data() + r, name.data(), std::min<std::size_t>(name.size(), 15));
            Put16(out, r + 16, type.word);
            std::memcpy(out.data() + r + 18, code.data(), std::min<std::size_t>(code.size(), 6));
            h = h * 1103515245u + 12345u;
            Put32(out, r + 24, SeededPrevClose(market.word, type, i, h));  // in the market's price unit
            // The volume-ratio divisor: the five-day average of a day's volume in shares, about
            // the seeded day's (240 minutes of 1 to 500 lots), so that 量比 reads near 1: a Hong
            // Kong lot is 1,000 shares, ten times a mainland share's day; a contract's lot is one,
            // a hundredth of it.
            Put32(out, r + 28,
                  std::int32_t(std::uint64_t(kSeededDayVolume / 100 * (80 + h % 41)) * SharesPerLot(type.word) / 100));
        }
}

}  // namespace

Bytes MarketInitAnswer(std::uint32_t seed, bool pushed)
{
    Bytes out(20, 0);
    Put16(out, 0, kTypeMarketInit);
    Put16(out, 16, std::uint16_t(SeededMarkets().size()));
    Put16(out, 18, pushed ? 1 : 0);
    for (const SeededMarket& market : SeededMarkets())
        AppendMarketRecord(out, market, seed);
    return out;
}

std::string SeededMarketsText()
{
    std::string text;
    for (const SeededMarket& market : SeededMarkets()) {
        char head[64];
        std::snprintf(head, sizeof head, "  %s (%04X):", market.label, unsigned(market.word));
        text += head;
        for (const SeededType& type : market.types) {
            if (type.codes.empty())
                continue;
            std::snprintf(head, sizeof head, " %04X", unsigned(type.word));
            text += head;
            for (const std::string& code : type.codes)
                text += " " + code.substr(0, code.find_last_not_of(' ') + 1);
            text += ";";
        }
        text.back() = '\n';
    }
    return text;
}

PriceSteps PriceStepsOf(std::uint16_t market, std::string_view code)
{
    PriceSteps steps;
    steps.byPrice = (market & 0xF000) == 0x2000;
    steps.subMarket3 = steps.byPrice && (market & 0xF) == 3;
    if (!steps.byPrice)
        steps.fixed = SeededPriceTick(market);
    // The dollar-yen pair is quoted to three decimals (as the terminal shows it), the others to four.
    if ((market & 0xF000) == 0x8000 && code.find("USDJPY") != std::string_view::npos)
        steps.fixed = std::max<std::int32_t>(SeededPriceUnit(market) / 1000, 1);
    return steps;
}

std::int32_t PriceSteps::At(std::int64_t price) const
{
    if (!byPrice)
        return fixed;
    if (subMarket3)
        return 50;
    // In thousandths of a Hong Kong dollar: the price up to which each step holds.
    static constexpr std::int64_t kSteps[][2] = {{250, 1},       {500, 5},       {2000, 10},      {5000, 25},
                                                 {30000, 50},    {50000, 100},   {100000, 250},   {200000, 500},
                                                 {1000000, 1000}, {9995000, 2500}};
    for (const auto& [upTo, step] : kSteps)
        if (price <= upTo)
            return std::int32_t(step);
    return 1;
}

std::int64_t PriceSteps::On(std::int64_t price) const
{
    const std::int64_t tick = std::max<std::int32_t>(At(price), 1);
    return std::max<std::int64_t>(tick, (price + tick / 2) / tick * tick);
}

std::int32_t SeededPriceTickAt(std::uint16_t market, std::int64_t price, std::string_view code)
{
    return PriceStepsOf(market, code).At(price);
}

std::int32_t SeededPriceUnit(std::uint16_t market)
{
    for (const SeededMarket& m : SeededMarkets())
        if ((m.word & 0xFF00) == (market & 0xFF00))
            return m.priceUnit;
    return 1000;
}

namespace {

std::vector<Bytes> ListedCodesOf(std::uint16_t market)
{
    std::vector<Bytes> codes;
    for (const SeededMarket& m : SeededMarkets())
        for (const SeededType& type : m.types) {
            if (type.word != market || market == 0)
                continue;
            // A type without a name lists as its market's last type, as the terminal reads the tables.
            const SeededType& shown = type.nameGbk[0] == '\0' ? m.types.back() : type;
            for (const std::string& listed : shown.codes) {
                Bytes code(8, 0);
                Put16(code, 0, shown.word);
                std::memcpy(code.data() + 2, listed.data(), std::min<std::size_t>(listed.size(), 6));
                codes.push_back(std::move(code));
            }
        }
    return codes;
}

// Each seeded day of the shares an index of the market counts; nothing for a market without one.
template <typename Take>
void ForEachIndexShareDay(std::uint16_t market, std::uint32_t seed, Take take)
{
    if ((market & 0xF000) != 0x1000 || HasStockBody(market))
        return;
    for (const Bytes& code : ListedCodesOf(std::uint16_t((market & 0xFF00) | 0x01))) {
        std::string text(reinterpret_cast<const char*>(code.data() + 2), 6);
        text.erase(text.find_last_not_of(std::string(1, '\0')) + 1);
        const SeededDay day = IntradayDay(U16(code.data()), text, seed);
        if (!day.minutes.empty())
            take(code, day);
    }
}

}  // namespace

void PutIndexBreadth(QuoteFigures& figures, std::uint16_t market, std::uint32_t seed, std::uint32_t tick, int minute)
{
    if ((market & 0xF000) != 0x1000 || HasStockBody(market))
        return;
    figures.rising = figures.falling = figures.listed = 0;
    ForEachIndexShareDay(market, seed, [&](const Bytes& code, const SeededDay& day) {
        const std::int32_t last = LiveQuoteAt(day, code.data(), seed, tick, minute).last;
        ++figures.listed;
        figures.rising += last > day.prevClose;
        figures.falling += last < day.prevClose;
    });
}

std::vector<MinuteBreadth> IndexBreadthOfMinutes(std::uint16_t market, std::uint32_t seed, std::size_t minutes)
{
    std::vector<MinuteBreadth> out(minutes);
    ForEachIndexShareDay(market, seed, [&](const Bytes&, const SeededDay& day) {
        for (std::size_t i = 0; i < minutes; ++i) {
            const std::int32_t price = day.minutes[std::min(i, day.minutes.size() - 1)].price;
            out[i].rising = std::int16_t(out[i].rising + (price > day.prevClose));
            out[i].falling = std::int16_t(out[i].falling + (price < day.prevClose));
        }
    });
    return out;
}

// A word of both exchanges' type as requests carry it: 0x1300 plus the type.
constexpr std::uint16_t kAllOfTypeForm = 0x1300;

std::vector<Bytes> CombinedTypeCodes(std::uint16_t market)
{
    std::vector<Bytes> codes;
    if ((market & 0xFFF0) == kAllOfTypeForm)
        market = std::uint16_t(0x1140 | (market & 0xF));
    if ((market & 0xFFF0) != 0x1140)
        return codes;
    // 所有指数 is the exchanges' index types; 所有A股 holds Shenzhen's two boards too.
    const std::uint16_t type = (market & 0xF) == 0 ? 0xE : std::uint16_t(market & 0xF);
    std::vector<std::uint16_t> words {std::uint16_t(0x1100 | type), std::uint16_t(0x1200 | type)};
    if (type == 1)
        words.insert(words.end(), {std::uint16_t(0x1206), std::uint16_t(0x120B)});
    for (const std::uint16_t word : words) {
        std::vector<Bytes> listed = ListedCodesOf(word);
        codes.insert(codes.end(), listed.begin(), listed.end());
    }
    return codes;
}

std::vector<Bytes> ListedExchangeCodes(std::uint16_t market)
{
    std::vector<Bytes> codes;
    for (const SeededMarket& m : SeededMarkets())
        for (const SeededType& type : m.types)
            if ((type.word & 0xFF00) == (market & 0xFF00) && !type.codes.empty())
                for (Bytes& code : ListedCodesOf(type.word))
                    codes.push_back(std::move(code));
    return codes;
}

namespace {

// Whether the seeded markets list the code (6 bytes) in the exchange of the market word.
bool IsSeededMarketCode(std::uint16_t market, const std::string& code)
{
    for (const SeededMarket& m : SeededMarkets())
        for (const SeededType& type : m.types)
            if ((market & 0xFF00) == (type.word & 0xFF00))
                for (std::string listed : type.codes) {
                    listed.resize(6, '\0');
                    if (listed == code)
                        return true;
                }
    return false;
}

}  // namespace

// The known codes of a push registration, each its 8-byte image.
std::vector<Bytes> FloatCodes(const Bytes& request)
{
    constexpr std::size_t kCodeImage = 8;
    std::vector<Bytes> codes;
    if (request.size() < 20 || U16(request.data()) != 0x0A02)
        return codes;
    const std::size_t listed = std::min<std::size_t>(U16(request.data() + 16), (request.size() - 20) / kCodeImage);
    for (std::size_t i = 0; i < listed; ++i) {
        const std::uint8_t* code = request.data() + 20 + i * kCodeImage;
        const std::string text(reinterpret_cast<const char*>(code + 2), 6);
        if (IsSeededMarketCode(U16(code), text) || IsForexRateCode(code))
            codes.emplace_back(code, code + kCodeImage);
    }
    return codes;
}

// One 36-byte record per code behind the head: an instrument of the markets as its quote record
// stands at the tick (and the clock's minute), so that the strip shows what the lists show; a
// rate of its own moved by the tick.
static Bytes FloatQuotesRecords(Bytes head, const std::vector<Bytes>& codes, std::uint32_t seed, std::uint32_t tick,
                                int clockMinute)
{
    constexpr std::size_t kCodeImage = 8;
    constexpr std::size_t kFloatRecord = 36;
    head.resize(20, 0);
    Put16(head, 0, 0x0A02);
    for (const Bytes& code : codes) {
        const std::string text(reinterpret_cast<const char*>(code.data() + 2), 6);
        std::uint32_t h = seed * 2654435761u + std::uint32_t(std::atoi(text.c_str()));
        h = h * 1103515245u + 12345u;
        const std::int32_t rate = ForexRatePrice(code.data());
        std::uint32_t moved = h + tick * 2246822519u;
        moved = moved * 1103515245u + 12345u;
        const std::int32_t step = tick ? std::int32_t((moved >> 16) % 41) - 20 : 0;
        // An instrument of the markets floats its own quote (prices x 1000), as the lists give it.
        const Bytes record = rate ? Bytes() : QuoteListRecord(code.data(), seed, tick, clockMinute);
        const double toThousandths = 1000.0 / std::max<double>(1.0, SeededPriceUnit(U16(code.data())));
        const std::int32_t close =
            rate ? rate : record.size() >= 48 ? std::int32_t(I32(record.data() + 24) * toThousandths) : 0;
        const std::int32_t last =
            rate ? rate + step : record.size() >= 48 ? std::int32_t(I32(record.data() + 32 + 12) * toThousandths) : 0;
        const std::size_t at = head.size();
        head.resize(at + kFloatRecord, 0);
        std::memcpy(head.data() + at, code.data(), kCodeImage);
        Put32(head, at + kCodeImage, last);
        // The day's amount in hundreds, as the strip reads it (an index's record counts them).
        float amount = 0.0f;
        if (record.size() >= 32 + 24)
            std::memcpy(&amount, record.data() + 32 + 20, 4);
        const double hundreds = HasStockBody(U16(code.data())) ? double(amount) / 100.0 : double(amount);
        Put32(head, at + kCodeImage + 8,
              std::int32_t(std::clamp(hundreds, 0.0, double(std::numeric_limits<std::int32_t>::max()))));
        Put32(head, at + kCodeImage + 12, close);
    }
    Put16(head, 16, std::uint16_t(codes.size()));
    return head;
}

Bytes FloatQuotesAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < 20 || U16(request.data()) != 0x0A02)
        return {};
    return FloatQuotesRecords(Bytes(request.begin(), request.begin() + 20), FloatCodes(request), seed, tick, clockMinute);
}

Bytes FloatQuotesPush(const std::vector<Bytes>& codes, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    return FloatQuotesRecords({}, codes, seed, tick, clockMinute);
}

void Server::Answer(Client& client, const std::string& marker, Bytes payload)
{
    bool compressed = false;
    if (payload.size() >= 13 && U16(payload.data()) == kTypeCompressed) {
        const std::int32_t packed = I32(payload.data() + 4);
        const std::int32_t plain = I32(payload.data() + 8);
        if (packed <= 0 || plain <= 0 || plain >= kLengthBound || std::size_t(packed) > payload.size() - 12)
            return;
        Bytes out(static_cast<std::size_t>(plain));
        uLongf outLen = uLongf(plain);
        if (::uncompress(out.data(), &outLen, payload.data() + 12, uLong(packed)) != Z_OK || outLen != uLongf(plain))
            return;
        payload = std::move(out);
        compressed = true;
    }
    {
        std::lock_guard lock(m_lock);
        m_seen.push_back({marker, payload, compressed, client.http ? client.method : std::string()});
    }
    if (payload.size() < 4)
        return;  // the empty keep-alive of a client before its login
    const std::uint16_t type = U16(payload.data());
    if (payload.size() == kLoginSize && std::uint32_t(I32(payload.data() + 4)) == kLoginWord) {
        const std::int16_t units = std::int16_t(U16(payload.data() + 16));
        const std::uint16_t flags = U16(payload.data() + 18);
        const std::string user = Field(payload, 20, 64);
        const std::string password = Field(payload, 84, 64);
        std::string expected = (flags & 0x0002) ? m_options.password : Encipher(m_options.password, m_options.key);
        std::string reason;
        if (units != 25 || !(flags & 0x0200) || !(flags & (0x0002 | 0x0008)))
            reason = "bad login packet";
        else if (user == m_options.refuse)
            reason = "user " + user + " is refused";
        else if (user != m_options.user || password != expected)
            reason = "wrong user name or password";
        Bytes answer(kLoginAnswerSize, 0);
        Put16(answer, 0, type);
        if (reason.empty()) {
            Put32(answer, 4, 1);  // differs from the first word
            // The stock login, status 0, the configuration text and its NUL.
            Put16(answer, 8, kLoginKindStock);
            // The heads of its quote records carry each code's previous close: the rows the
            // terminal lists of its own (the block indices) have none from the markets.
            Put16(answer, 10, kFeatureHeadPreClose);
            Put32(answer, 20, std::int32_t(m_options.config.size()));
            answer.resize(24);
            answer.insert(answer.end(), m_options.config.begin(), m_options.config.end());
            answer.push_back(0);
            if (answer.size() < kLoginAnswerSize)
                answer.resize(kLoginAnswerSize, 0);
            {
                std::lock_guard lock(m_lock);
                ++m_logins;
            }
        } else {
            Put16(answer, 16, std::uint16_t(-1));
            Put32(answer, 20, std::int32_t(reason.size()));
            answer.resize(24);
            answer.insert(answer.end(), reason.begin(), reason.end());
            answer.push_back(0);
        }
        const bool accepted = reason.empty();
        SendFramed(client, marker, std::move(answer));
        if (accepted && m_options.push) {
            SendFramed(client, marker, MarketInitAnswer(m_options.seed, true));
            // The shares' latest finance figures, as a server sends them with the markets.
            SendFramed(client, marker, LatestFinanceAnswer(FinanceShareCodes(), m_options.seed));
            SendFramed(client, marker, ExRightsAnswer(m_options.seed));
            // The system blocks' files.
            SendFramed(client, marker, SystemBlockAnswer());
            // The news ticker's lines.
            SendFramed(client, marker, NewsLinesPush());
            // The Hong Kong broker seats the broker queues name.
            SendFramed(client, marker, DownloadedFilePush("broker.ini", BrokerTableText()));
        }
        // The information server tells its clients to ask for their service list.
        if (accepted && m_options.infoServer)
            SendFramed(client, marker, InfoLoginNotice());
        if (accepted && m_options.coinDetail)
            SendFramed(client, marker, CoinDetailPush(user));
        if (accepted && !m_options.clientVersion.empty())
            SendFramed(client, marker, DownloadedFilePush("clientversion.ini", m_options.clientVersion));
        return;
    }
    if (type == kTypeLink) {
        SendFramed(client, marker, payload);
        return;
    }
    if (type == kTypeTest) {
        const std::int32_t start = Millis();
        std::int32_t inner = payload.size() >= 8 ? I32(payload.data() + 4) : 0;
        if (inner < 0 || std::size_t(inner) > payload.size() - std::min<std::size_t>(payload.size(), 16))
            inner = 0;
        Bytes answer(32 + std::size_t(inner), 0);
        Put16(answer, 0, kTypeTest);
        Put32(answer, 4, inner);
        Put32(answer, 8, payload.size() >= 12 ? I32(payload.data() + 8) : 0);
        Put32(answer, 20, start);
        if (inner > 0)
            std::memcpy(answer.data() + 32, payload.data() + 16, std::size_t(inner));
        Put32(answer, 24, Millis());
        SendFramed(client, marker, std::move(answer));
        return;
    }
    if (type == kTypePasswordQuery) {
        SendFramed(client, marker, PasswordQueryAnswer(payload));
        return;
    }
    if (std::vector<AnswerMaker> makers = OperatorAnswerMakers(payload, m_options.seed, LiveTickNow(), ClockMinute());
        !makers.empty()) {
        // Through the gateway each answer is a response of its own: all of them at once.
        if (client.http) {
            for (const AnswerMaker& make : makers) SendFramed(client, marker, make());
            return;
        }
        for (AnswerMaker& make : makers) client.later.push_back({marker, std::move(make)});
        return;
    }
    if (type == 0x0A02) {
        SendFramed(client, marker, FloatQuotesAnswer(payload, m_options.seed, LiveTickNow(), ClockMinute()));
        client.floatCodes = FloatCodes(payload);
        client.floatMarker = marker;
        client.lastFloatPush = std::chrono::steady_clock::now();
        client.lastCommentaryPush = client.lastFloatPush;
        return;
    }
    // The information server's tables and verbs.
    if (type == 0x0C0A && m_options.infoServer) {
        Bytes table = InfoTreeTableAnswer(payload, m_options.infoVersion);
        if (table.empty())
            table = InfoServiceAnswer(payload, m_options);
        if (!table.empty()) {
            SendFramed(client, marker, std::move(table));
            return;
        }
    }
    if (Bytes help = HelpFileAnswer(payload); !help.empty()) {
        SendFramed(client, marker, std::move(help));
        return;
    }
    // The news ticker's block quotes and its news file.
    if (Bytes ticker = type == 0x0A03 ? TickerQuoteAnswer(payload, m_options.seed, WatchTickNow(client, false), ClockMinute()) : TickerNewsFileAnswer(payload);
        !ticker.empty()) {
        SendFramed(client, marker, std::move(ticker));
        if (type == 0x0A03)
            RememberWatchCodes(client, marker, payload);
        return;
    }
    // The published items: submissions, voids and their lists, bodies and attachments.
    if (type == 0x0C06 || type == 0x0C08) {
        if (Bytes answer = type == 0x0C06 ? m_items.Submit(payload) : m_items.Void(payload); !answer.empty())
            SendFramed(client, marker, std::move(answer));
        return;
    }
    if (Bytes mine = m_items.Answer(payload); !mine.empty()) {
        SendFramed(client, marker, std::move(mine));
        return;
    }
    // The seeded info tree's lists, texts and attachments.
    if (Bytes info = InfoItemAnswer(payload); !info.empty()) {
        SendFramed(client, marker, std::move(info));
        return;
    }
    if (Bytes screening = ScreeningAnswer(payload); !screening.empty()) {
        SendFramed(client, marker, std::move(screening));
        return;
    }
    // The information server's page requests: accounts are kept, files and page lists answered.
    if (AddedAccount account; ReadAddAccount(payload, &account)) {
        std::lock_guard lock(m_lock);
        m_accounts.push_back(std::move(account));
        return;
    }
    if (Bytes files = PageFileAnswer(payload); !files.empty()) {
        SendFramed(client, marker, std::move(files));
        return;
    }
    if (type == 0x0905 || type == 0x1905) {
        SendFramed(client, marker, payload);
        return;
    }
    if (type == 0x0203) {
        SendFramed(client, marker, RankingAnswer(payload, m_options.seed, LiveTickNow(), ClockMinute()));
        return;
    }
    if (type == 0x0202) {
        SendFramed(client, marker, StarFieldAnswer(payload, m_options.seed, LiveTickNow(), ClockMinute()));
        return;
    }
    // The intraday answers (IntradayAnswers.cpp); their 0x0E06 carries the day's minutes after
    // the quote part, so it answers before the ranking family's plain quote.
    // The tick list's trades (TickAnswers.cpp), the books and statistics (BookAnswers.cpp).
    if (Bytes ticks = TickListAnswer(payload, m_options.seed, ClockMinute(), LiveTickNow()); !ticks.empty()) {
        SendFramed(client, marker, std::move(ticks));
        return;
    }
    if (Bytes trades = DayTradesAnswer(payload, m_options.seed, ClockMinute(), LiveTickNow()); !trades.empty()) {
        SendFramed(client, marker, std::move(trades));
        return;
    }
    if (Bytes pane = RightPaneAnswer(client, marker, payload); !pane.empty()) {
        SendFramed(client, marker, std::move(pane));
        return;
    }
    // The order-book panel's snapshots (OrderBookAnswers.cpp).
    if (Bytes snapshots = OrderBookAnswer(payload, m_options.seed, ClockMinute()); !snapshots.empty()) {
        SendFramed(client, marker, std::move(snapshots));
        return;
    }
    if (Bytes book = BookAnswer(payload, m_options.seed, LiveTickNow(), ClockMinute()); !book.empty()) {
        SendFramed(client, marker, std::move(book));
        return;
    }
    if (Bytes bars = KLineAnswer(payload, m_options.seed, ClockMinute(), LiveTickNow()); !bars.empty()) {
        SendFramed(client, marker, std::move(bars));
        return;
    }
    if (Bytes day = IntradayAnswer(payload, m_options.seed, ClockMinute(), LiveTickNow()); !day.empty()) {
        SendFramed(client, marker, std::move(day));
        return;
    }
    // The finance records (FinanceAnswers.cpp).
    if (Bytes finance = FinanceAnswer(payload, m_options.seed); !finance.empty()) {
        SendFramed(client, marker, std::move(finance));
        return;
    }
    // The detail tables' answers (DetailAnswers.cpp).
    if (Bytes detail = DetailAnswer(payload, m_options.seed, ClockMinute(), LiveTickNow()); !detail.empty()) {
        SendFramed(client, marker, std::move(detail));
        return;
    }
    // The big-order panel's list and a push of its market (BigOrderAnswers.cpp).
    if (std::vector<Bytes> orders = BigOrderAnswers(payload, m_options.seed); !orders.empty()) {
        for (Bytes& order : orders) SendFramed(client, marker, std::move(order));
        return;
    }
    // Server screening and broker seats (ScreeningAnswers.cpp).
    if (Bytes screened = ScreeningFamilyAnswer(payload, m_options.seed); !screened.empty()) {
        SendFramed(client, marker, std::move(screened));
        return;
    }
    // Rankings and single quotes (RankingAnswers.cpp).
    if (Bytes ranked = RankingFamilyAnswer(payload, m_options.seed, LiveTickNow(), ClockMinute()); !ranked.empty()) {
        SendFramed(client, marker, std::move(ranked));
        return;
    }
    if (type == 0x0E05 || type == 0x0201)
        RememberAskedCodes(client, marker, payload);
    if (type == 0x0E05 || type == 0x0201) {
        Bytes quotes = QuoteListAnswer(payload, m_options.seed, LiveTickNow(), ClockMinute());
        if (U16(quotes.data() + 16) > 0 || type == 0x0E05) {
            SendFramed(client, marker, std::move(quotes));
            for (Bytes& flow : MoneyFlowAnswers(payload, m_options.seed, m_options.extraFlowKinds))
                SendFramed(client, marker, std::move(flow));
            return;
        }
    }
    const bool combined = TakePushRegistrations(payload, client.pushCodes);
    if (combined && m_options.marketTime >= 0) {
        // The clock's minute of the answer is the one already sent.
        client.clockMarker = marker;
        client.clockMinuteSent = ClockMinutesRun();
        client.lastClockPush = std::chrono::steady_clock::now();
    }
    if (combined) {
        std::vector<Bytes> answers;
        for (const Bytes& part : CombinedParts(payload)) {
            // The strip's floating quotes inside a combined request: answered, then pushed.
            if (part.size() >= 20 && U16(part.data()) == 0x0A02) {
                answers.push_back(FloatQuotesAnswer(part, m_options.seed, LiveTickNow(), ClockMinute()));
                client.floatCodes = FloatCodes(part);
                client.floatMarker = marker;
                client.lastFloatPush = std::chrono::steady_clock::now();
                client.lastCommentaryPush = client.lastFloatPush;
                continue;
            }
            if (std::vector<Bytes> orders = BigOrderAnswers(part, m_options.seed); !orders.empty()) {
                for (Bytes& order : orders) answers.push_back(std::move(order));
                continue;
            }
            // The watched codes (0x0A03): answered, then pushed each second.
            if (part.size() >= 20 && U16(part.data()) == 0x0A03) {
                answers.push_back(TickerQuoteAnswer(part, m_options.seed, WatchTickNow(client, false), ClockMinute()));
                RememberWatchCodes(client, marker, part);
                continue;
            }
            RememberAskedCodes(client, marker, part);
            Bytes quotes = QuoteListAnswer(part, m_options.seed, LiveTickNow(), ClockMinute());
            if (quotes.empty())
                quotes = RankingAnswer(part, m_options.seed, LiveTickNow(), ClockMinute());
            if (quotes.empty())
                quotes = StarFieldAnswer(part, m_options.seed, LiveTickNow(), ClockMinute());
            // The intraday answers (IntradayAnswers.cpp), then rankings and single quotes.
            if (quotes.empty())
                quotes = TickListAnswer(part, m_options.seed, ClockMinute(), LiveTickNow());
            if (quotes.empty())
                quotes = DayTradesAnswer(part, m_options.seed, ClockMinute(), LiveTickNow());
            if (quotes.empty())
                quotes = RightPaneAnswer(client, marker, part);
            if (quotes.empty())
                quotes = BookAnswer(part, m_options.seed, LiveTickNow(), ClockMinute());
            if (quotes.empty())
                quotes = KLineAnswer(part, m_options.seed, ClockMinute(), LiveTickNow());
            if (quotes.empty())
                quotes = IntradayAnswer(part, m_options.seed, ClockMinute(), LiveTickNow());
            if (quotes.empty())
                quotes = DetailAnswer(part, m_options.seed, ClockMinute(), LiveTickNow());
            if (quotes.empty())
                quotes = FinanceAnswer(part, m_options.seed);
            if (quotes.empty())
                quotes = RankingFamilyAnswer(part, m_options.seed, LiveTickNow(), ClockMinute());
            if (quotes.empty())
                quotes = ScreeningFamilyAnswer(part, m_options.seed);
            if (quotes.empty())
                quotes = m_items.Answer(part);
            if (quotes.empty())
                quotes = HelpFileAnswer(part);
            if (quotes.size() > 20)
                answers.push_back(std::move(quotes));
            for (Bytes& flow : MoneyFlowAnswers(part, m_options.seed, m_options.extraFlowKinds))
                answers.push_back(std::move(flow));
        }
        SendCombined(client, marker, payload, std::move(answers));
    }
    // Requests of other types get no answer; a combined one was answered above.
    if (!combined && type != 0x0E05 && type != 0x0201)
        return;
    if (combined) {
        std::vector<Bytes> pushed;
        for (const auto& [key, codes] : client.pushCodes)
            if (key.first == kTypePushQuotes)
                pushed.insert(pushed.end(), codes.begin(), codes.end());
        // The registered codes' quotes as they stand, so that the first push agrees with the lists.
        if (!pushed.empty())
            SendFramed(client, marker, AskedCodesPush(pushed, m_options.seed, LiveTickNow(), ClockMinute()));
        return;
    }
    // A quote list of no known codes: its head back with a run of generated quote records.
    Bytes answer(payload.begin(), payload.begin() + std::min<std::size_t>(payload.size(), 20));
    answer.resize(20, 0);
    std::int32_t price = 10000;
    for (std::size_t i = 0; i < kQuoteRecords; ++i) {
        m_random = m_random * 1103515245u + 12345u;
        price += std::int32_t((m_random >> 16) % 21) - 10;
        const std::size_t at = answer.size();
        answer.resize(at + 8, 0);
        Put32(answer, at, std::int32_t(i));
        Put32(answer, at + 4, price);
    }
    SendFramed(client, marker, std::move(answer));
}

void Server::SendCombined(Client& client, const std::string& marker, const Bytes& request, std::vector<Bytes> answers)
{
    if (answers.empty())
        return;
    for (Bytes& answer : answers)
        KeepProbePrices(answer, m_probePrices);
    constexpr std::size_t kPartMax = 32767;
    const bool fits = answers.size() <= kPartMax &&
                      std::all_of(answers.begin(), answers.end(), [](const Bytes& a) { return a.size() <= kPartMax; });
    if (!fits) {
        for (Bytes& answer : answers)
            SendFramed(client, marker, std::move(answer));
        return;
    }
    // One combined answer: the request's head, the count at 16, the lengths from 18, the parts.
    Bytes out(request.begin(), request.begin() + std::min<std::size_t>(request.size(), 16));
    out.resize(18 + 2 * answers.size(), 0);
    Put16(out, 0, kTypeCombined);
    Put16(out, 16, std::uint16_t(answers.size()));
    for (std::size_t i = 0; i < answers.size(); ++i)
        Put16(out, 18 + 2 * i, std::uint16_t(answers[i].size()));
    for (const Bytes& answer : answers)
        out.insert(out.end(), answer.begin(), answer.end());
    SendFramed(client, marker, std::move(out));
}

void Server::SendHostileFrame(Client& client, Bytes floating)
{
    m_hostileSent = true;
    const std::vector<Bytes> probes = ProbeCodes(client.askedCodes);
    for (const Bytes& code : probes)
        m_probePrices[code] = ProbePrice(code.data(), m_options.seed);
    std::vector<Bytes> probeFrames;
    for (const Bytes& code : probes) {
        Bytes push = AskedCodesPush({code}, m_options.seed, LiveTickNow(), ClockMinute());
        KeepProbePrices(push, m_probePrices);
        probeFrames.push_back(PlainFrame(client.askedMarker, push));
    }
    const std::string& mode = m_options.hostileFrame;
    Bytes bytes;
    if (mode == "counts") {
        // The over-counted push's records keep their prices: the strip shows them for good.
        for (const auto& [code, price] : OverCountFloatingPush(floating)) {
            m_probePrices[code] = price;
            std::string text(reinterpret_cast<const char*>(code.data() + 2), 6);
            text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
            std::fprintf(stderr, "quoteserver: strip probe %s at %d.%02d\n", text.c_str(), price / 1000, price % 1000 / 10);
        }
    }
    if (mode == "unknown-market" || mode == "counts") {
        SendFramed(client, client.floatMarker, std::move(floating));
        for (const Bytes& frame : probeFrames)
            bytes.insert(bytes.end(), frame.begin(), frame.end());
    } else {
        const bool floatingFrame = mode == "truncated" || mode == "cut-payload";
        bytes = HostileFrameBytes(mode, floatingFrame ? client.floatMarker : client.askedMarker,
                                  floatingFrame ? client.floatCodes : client.askedCodes, m_options.seed, m_marketTick,
                                  probeFrames);
        if (bytes.empty()) {
            std::fprintf(stderr, "quoteserver: no hostile frame %s: too few instruments to probe\n", mode.c_str());
            return;
        }
    }
    SendAll(client.fd, bytes);
    // The probes first: a reader of this log who sees the frame sent knows them all.
    for (const Bytes& code : probes) {
        std::string text(reinterpret_cast<const char*>(code.data() + 2), 6);
        text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
        std::fprintf(stderr, "quoteserver: probe %s at %s\n", text.c_str(),
                     ProbePriceText(code.data(), m_probePrices[code]).c_str());
    }
    std::fprintf(stderr, "quoteserver: hostile frame %s sent\n", mode.c_str());
}

void Server::SendFramed(Client& client, const std::string& marker, Bytes answer)
{
    KeepProbePrices(answer, m_probePrices);
    std::int32_t stamped = 0;
    const bool stamp = !m_options.stampPushes.empty() && PushedPrice(answer, m_options.stampPushes, &stamped);
    SendPacked(client, marker, Packed(std::move(answer)));
    if (stamp) {
        const long long sentMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        std::fprintf(stderr, "quoteserver: pushed %s at %d sent %lld\n", m_options.stampPushes.c_str(), stamped, sentMs);
        std::fflush(stderr);
    }
}

Bytes Server::Packed(Bytes answer) const
{
    if (m_options.compress && answer.size() > kCompressAbove) {
        uLongf packedLen = compressBound(uLong(answer.size()));
        Bytes packed(packedLen);
        if (::compress(packed.data(), &packedLen, answer.data(), uLong(answer.size())) == Z_OK) {
            Bytes wrapped(12 + packedLen + 1, 0);
            Put16(wrapped, 0, kTypeCompressed);
            Put32(wrapped, 4, std::int32_t(packedLen));
            Put32(wrapped, 8, std::int32_t(answer.size()));
            std::memcpy(wrapped.data() + 12, packed.data(), packedLen);
            answer = std::move(wrapped);
        }
    }
    return answer;
}

void Server::SendPacked(Client& client, const std::string& marker, Bytes answer)
{
    Bytes frame(8, 0);
    std::memcpy(frame.data(), marker.data(), 4);
    Put32(frame, 4, std::int32_t(answer.size()));
    frame.insert(frame.end(), answer.begin(), answer.end());
    if (client.http) {
        // The gateway answers with the frame as body: content length L + 8.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                 std::to_string(frame.size()) + "\r\n\r\n";
        frame.insert(frame.begin(), head.begin(), head.end());
    }
    SendAll(client.fd, frame);
}

// --- star-field column values (0x0202) ---

namespace {

constexpr std::uint16_t kTypeStarField = 0x0202;
constexpr std::size_t kStarRequestHead = 44;
constexpr std::size_t kStarAnswerHead = 16;
constexpr std::size_t kStarRecordsAt = 28;
constexpr std::uint16_t kStarListForm = 0x0800;
constexpr std::uint16_t kStarBlockForm = 0x0400;
constexpr int kStarQuoteBits = 28;
constexpr int kStarExtensionBits = 6;

// The 8-byte codes of the instruments the stand-in's market initialisation lists, with their
// type words, read back from that answer so both always agree.
std::vector<std::pair<std::uint16_t, Bytes>> SeededTypeCodes()
{
    const Bytes init = MarketInitAnswer(1, false);
    std::vector<std::pair<std::uint16_t, Bytes>> out;
    std::size_t at = 20;
    for (int m = 0; m < U16(init.data() + 16) && at + 32 <= init.size(); ++m) {
        const std::size_t types = U16(init.data() + at + 22);
        at += 32 + types * kMarketTypeSize;
        if (at + 4 > init.size())
            break;
        const std::size_t codes = std::size_t(I32(init.data() + at));
        at += 4;
        for (std::size_t i = 0; i < codes && at + kMarketCodeSize <= init.size(); ++i, at += kMarketCodeSize) {
            Bytes code(8, 0);
            const std::uint16_t word = U16(init.data() + at + 16);
            Put16(code, 0, word);
            std::memcpy(code.data() + 2, init.data() + at + 18, 6);
            out.emplace_back(word, std::move(code));
        }
    }
    return out;
}

}  // namespace

std::vector<Bytes> ListedShareCodes()
{
    std::vector<Bytes> shares;
    // Bonds (type 3) carry the stock body but no shares.
    for (auto& [word, code] : SeededTypeCodes())
        if ((word & 0xF000) == 0x1000 && HasStockBody(word) && (word & 0xF) != 3)
            shares.push_back(std::move(code));
    return shares;
}

std::vector<Bytes> FinanceShareCodes()
{
    std::vector<Bytes> shares = ListedShareCodes();
    for (auto& [word, code] : SeededTypeCodes())
        if ((word & 0xF000) == 0x2000)
            shares.push_back(std::move(code));
    return shares;
}

Bytes StarFieldAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < kStarRequestHead || U16(request.data()) != kTypeStarField)
        return {};
    const std::uint32_t mask1 = std::uint32_t(I32(request.data() + 20));
    const std::uint32_t mask2 = std::uint32_t(I32(request.data() + 24));
    const std::uint16_t form = U16(request.data() + 28);
    std::vector<Bytes> codes;
    if (form == kStarListForm) {
        const std::size_t n = U16(request.data() + 30);
        for (std::size_t i = 0; i < n && 32 + 8 * (i + 1) <= request.size(); ++i)
            codes.emplace_back(request.begin() + std::ptrdiff_t(32 + 8 * i),
                               request.begin() + std::ptrdiff_t(32 + 8 * (i + 1)));
    } else if (form != kStarBlockForm) {  // the stand-in keeps no blocks: a block lists nothing
        codes = CombinedTypeCodes(form);
        if ((form & 0xFF00) != kAllOfTypeForm)
            for (auto& [word, code] : SeededTypeCodes())
                if (word == form)
                    codes.push_back(code);
    }
    Bytes answer(request.begin(), request.begin() + kStarAnswerHead);
    answer.resize(kStarRecordsAt, 0);
    Put32(answer, 16, std::int32_t(mask1));
    Put32(answer, 20, std::int32_t(mask2));
    for (const Bytes& code : codes) {
        // The running quote, as the table's rows and pushes have it: a block's sums agree with them.
        const Bytes record = LiveQuoteRecord(code.data(), seed, tick, clockMinute);
        if (record.empty())
            continue;
        answer.insert(answer.end(), code.begin(), code.end());
        // One word per set bit, in bit order: the quote body's words, then the extension block.
        for (int bit = 0; bit < kStarQuoteBits; ++bit) {
            if (!(mask1 & (1u << bit)))
                continue;
            const std::size_t word = 32 + 4 * std::size_t(bit);
            const std::size_t at = answer.size();
            answer.resize(at + 4, 0);
            if (word + 4 <= record.size())
                std::memcpy(answer.data() + at, record.data() + word, 4);
        }
        for (int bit = 0; bit < kStarExtensionBits; ++bit) {
            if (!(mask2 & (1u << bit)))
                continue;
            const std::size_t at = answer.size();
            answer.resize(at + 4, 0);
            Put32(answer, at, std::int32_t(1000 * (bit + 1) + (U16(code.data()) & 0xFF)));
        }
    }
    Put32(answer, 24, std::int32_t(answer.size() - kStarRecordsAt));
    return answer;
}

}  // namespace quoteserver
