// The stand-in order server and information server of the simulated-trading client, on
// 127.0.0.1. Its own code: it decodes the scrambled queries itself, keeps one demo account
// with its sessions, seeded prices and a few orders, for the client's tests and the local demo.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // The orders kept: open positions, pending limit orders, deals (in the order they came).
    struct Order {
        int id = 0;
        std::string time, name, side, lots, price, stopLoss, takeProfit;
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
    // Books a successful order (the caller holds the mutex): false when it names no kept order.
    bool book(const std::vector<std::string>& fields);
    void renderLists();
    // The account reply's fields as the positions and pending orders make them (under m_mutex).
    std::string accountFields() const;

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
    std::string m_orderReply = "-1018";
    std::string m_accountFields;  // set: answered as they are
    std::map<int, std::string> m_orderLists;
    std::vector<Order> m_positions, m_pending, m_deals;
    int m_nextOrderId = 1001;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_payloads;
};
