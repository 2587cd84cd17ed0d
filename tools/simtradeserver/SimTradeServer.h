// The stand-in order server and information server of the simulated-trading client, on
// 127.0.0.1. Its own code: it decodes the scrambled queries itself, keeps one demo account
// with its sessions, its positions, pending orders and deals, books the profit of what it
// closes and floats the open positions at the prices of the quote stand-in's market, which move
// on its clock.
#pragma once


#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <thread>
#include <vector>

struct ssl_ctx_st;

class SimTradeServer {
public:
    // account and password of the demo account.
    SimTradeServer(std::string account, std::string password);
    ~SimTradeServer();
    SimTradeServer(const SimTradeServer&) = delete;
    SimTradeServer& operator=(const SimTradeServer&) = delete;

    // Both servers on 127.0.0.1 (0: free ports); false when either can't listen.
    bool start(int orderPort = 0, int infoPort = 0);
    void stop();
    int orderPort() const { return m_orderPort; }
    int infoPort() const { return m_infoPort; }

    // From then on both servers answer https too (a connection that opens with a TLS hello)
    // with this certificate and key (PEM files); false when they can't be used.
    bool useCertificate(const std::string& certFile, const std::string& keyFile);
    // Requests that came over https so far.
    int secureRequests() const;

    // Replies as UTF-8 (the default is GBK, as the original servers send).
    void setUtf8(bool on) { m_utf8 = on; }
    // Ends every session: the next keep-alive fails.
    void dropSessions();
    // The next placeorder answers this (default -1018, success).
    void setOrderReply(const std::string& reply);
    // The account data reply's fields after the account (7 of them), answered from then on in
    // place of the ones the stand-in reckons from its positions and orders.
    void setAccountFields(const std::string& fields);
    // The next answer for a path holding this text waits for releaseHold (or stop).
    void holdOnce(const std::string& pathPart);
    void releaseHold();
    // Text of an order list reply (type 1-3), header row included; it stands until the next
    // order changes the lists.
    void setOrderList(int type, const std::string& rows);
    // The currency pairs' prices from the quote stand-in's market of that seed (1 unless set), on
    // its demo clock from the moment the server started (the session of that moment, else one of
    // its own from 09:30, a market minute a minute): they move as that market does, and a pair it
    // doesn't list (XAUUSD) walks from its rate on that clock. Ends the prices set below.
    void seedPrices(std::uint32_t seed);
    // The market clock's trading minute and second now (quoteserver::kClosedMinute: closed).
    std::pair<int, std::uint32_t> marketClock() const;
    // Sets the market of one pair, which stands there from then on: the price a buy fills at and a
    // sell fills at.
    void setPrice(const std::string& name, double buy, double sell);
    // The orders kept: open positions, pending limit orders, deals (in the order they came). A
    // deal's price is its own; entryPrice the position's it closed (its own for an opening);
    // profit what it booked (an opening its fee, a closing its gain or loss).
    struct Order {
        int id = 0;
        std::string time, name, side, lots, price, stopLoss, takeProfit, entryPrice;
        double profit = 0.0;
        // A pending order placed under the price it opens at fills when that price rises to it
        // (a stop above a buy's market); otherwise when the price falls to it (a limit below).
        bool fillsRising = false;
    };
    std::vector<Order> positions() const;
    std::vector<Order> pendingOrders() const;
    std::vector<Order> deals() const;

    // Request targets seen so far, and the payloads decoded from them ("login=..." etc.).
    std::vector<std::string> requests() const;
    std::vector<std::string> decodedPayloads() const;
    std::string password() const;

    // The keyless scrambling the client uses, inverted (own code).
    static std::string Unscramble(const std::string& text);
    static std::string Scramble(const std::string& bytes);
    static std::string PercentDecode(const std::string& text);

private:
    void serve();
    void answer(int fd, bool orderSide);
    std::string orderAnswer(const std::string& query);
    std::string infoAnswer(const std::string& path, const std::string& query);
    // Books an order (the caller holds the mutex); the reply code: success, a refusal.
    std::string book(const std::vector<std::string>& fields);
    // The pending orders the market has come to become positions and deals, at their own price,
    // and the positions it has taken to their stop loss or take profit close (the caller holds
    // the mutex).
    void fillReachedOrders();
    // An order that opens a position: the position, and its deal with the opening fee booked.
    void open(const Order& order);
    // Closes that many lots of a position (at least one, at most all) at a price: a deal the
    // other way with the profit booked. The position after it in the list.
    std::vector<Order>::iterator closePosition(std::vector<Order>::iterator position, long lots, double price);
    // The rest under m_mutex. An order list reply (type 1-3) as the orders and prices make it.
    std::string renderList(int type) const;
    std::string priceRows() const;
    // The account reply's fields as the positions, pending orders and prices make them.
    std::string accountFields() const;
    struct Money {
        double equity = 0.0, floating = 0.0, available = 0.0, used = 0.0, frozen = 0.0, fees = 0.0;
    };
    // The account's money as the deposit, booked profit, positions, pending orders and prices make it.
    Money money() const;
    static double Lots(const std::vector<Order>& orders);
    void startClock();
    std::pair<int, std::uint32_t> clockNow() const;
    std::optional<std::pair<double, double>> quote(const std::string& name) const;
    double closingPrice(const Order& position) const;
    // The profit of closing that many lots of a position at a price, in the account's money.
    double profit(const Order& position, double lots, double closePrice) const;

    std::string m_account;
    std::string m_password;
    std::atomic<bool> m_utf8{false};
    int m_orderListen = -1, m_infoListen = -1;
    int m_wake[2] = {-1, -1};
    int m_orderPort = 0, m_infoPort = 0;
    std::thread m_thread;
    std::vector<std::thread> m_connections;
    mutable std::mutex m_mutex;
    std::condition_variable m_holdChanged;
    std::string m_holdPart;
    bool m_holdReleased = false;
    bool m_stopping = false;
    std::map<std::string, std::string> m_sessions;  // token -> account
    int m_nextToken = 1;
    ssl_ctx_st* m_tls = nullptr;
    int m_secureRequests = 0;
    std::string m_orderReply = "-1018";
    std::string m_accountFields;  // set: answered as they are
    std::map<int, std::string> m_orderLists;  // set by a test
    std::uint32_t m_seed = 1;
    int m_clockTime = 930;  // the demo clock's start: hhmm market time and its second
    int m_clockSecond = 0;
    std::time_t m_clockMoment = 0;  // the stand-in clock's moment the market clock started at
    std::map<std::string, std::pair<double, double>> m_quotes;  // set by a test: name -> buy, sell
    double m_realised = 0.0;
    std::vector<Order> m_positions, m_pending, m_deals;
    int m_nextOrderId = 1001;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_payloads;
};
