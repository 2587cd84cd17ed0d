// What a pane tells its page (events, notices, a new trading day) and the data it asks the
// page to fetch: the page's requests, its timers and the requests of linked panes.
#pragma once

#include <cstdint>
#include <vector>

struct StockUserInfo;

class PaneRequests {
public:
    virtual void OnPaneEvent(int a, int b, int c, int d) = 0;
    virtual void OnObjectNotify(int value) = 0;
    virtual void OnDataNotify(int a, int b, int c, int d, int e) = 0;
    // An answer carried a trading date later than the market table's.
    virtual void CheckTradingDayEnd() = 0;
    virtual void RestartPageTimer(int which) = 0;
    virtual void RequestPageData() = 0;
    virtual void RequestViewData() = 0;
    virtual int CollectLinkedRequests(std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths) = 0;
    // The info-index request of the path kind onto the arrays.
    virtual void GetInfoPath(StockUserInfo* stock, std::uint8_t serial, int pathKind,
        std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths) = 0;

protected:
    ~PaneRequests() = default;
};
