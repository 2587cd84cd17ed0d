// The K-line page's requests: the K-line request of each data set, the tick subscription, the
// formula data request with the push of the instruments its formulas name, batched into one
// round with the right-hand panel's and the quote list's; the requests stay kept until the
// batch copied them. It reads the page's period record, data sets and figures.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

struct CodeInfo;

class CCutTechAnalysis;
struct StockUserInfo;

class TechPageRequests {
public:
    explicit TechPageRequests(CCutTechAnalysis& page) : page_(page) {}

    // The page's own K-line request (returned, kept) and, with the arrays, the info index's, the
    // overlays' and (type 0) the formula requests appended.
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths);
    // One round for the code; none while a round was sent and not answered (or in passive mode).
    void SendPageRequests(const CodeInfo& code, int mode, int serial);
    // The K-line request of the code: 44 bytes, empty in passive mode or when the period has none.
    std::vector<std::uint8_t> BuildKLineRequest(const CodeInfo& code, std::uint8_t serial, bool computeCounts);
    bool NeedsFuturesPush(std::uint16_t market) const;
    // The referenced codes of the figures' formulas as 16-byte entries {0, code, count}.
    int GetFormulaCodes(std::vector<std::uint8_t>* list);
    // barsWanted of the request; 0 once the server delivered the whole history.
    int GetMoreHistoryCount() const;
    void AskMoreHistory();
    // Asks for more bars of the main instrument (a drag reached the left edge); false when no
    // more history can come.
    bool RequestMoreHistory();
    int GetRequestSent() const { return sent_; }
    void SetRequestSent(int sent) { sent_ = sent; }

private:
    // Keeps a request until the batch copied it; the buffer and its length go onto the arrays.
    void AppendRequest(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t*>* buffers,
                       std::vector<std::uint16_t>* lengths);
    std::vector<std::uint8_t> BuildTickSubscription(const CodeInfo& code) const;
    std::vector<std::uint8_t> BuildFormulaRequests(std::uint8_t serial, std::vector<std::uint8_t>* push);

    CCutTechAnalysis& page_;
    std::deque<std::vector<std::uint8_t>> store_;
    int sent_ = 0;
};
