// The bar-saving view: requests an instrument's day bars and merges every answer into its
// LMEDATA file, then tells its host; on screen only the code in the top right corner.
#pragma once

#include "data/comm/RequestOwner.h"
#include "view/ViewCutPage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CodeInfo;

inline constexpr int kAnswerDayBarSize = 32;
inline constexpr int kLmeDayBarSize = 28;
inline constexpr int kBarRequestSize = 44;
inline constexpr int kNameBufferSize = 25;
inline constexpr int kMaxBarCount = 32000;
inline constexpr int kMinBarCount = 10;
inline constexpr const char* kLmeFolder = "LMEDATA";

// A day bar of the answers (oldest first there).
struct AnswerDayBar {
    std::int32_t date = 0;
    std::int32_t open = 0, high = 0, low = 0, close = 0;
    std::int32_t amount = 0;
    std::uint32_t volume = 0;
};
// A bar of an LMEDATA file (newest first there).
struct LmeDayBar {
    std::int32_t date = 0;
    float open = 0, high = 0, low = 0, close = 0;
    float volume = 0;
    float amount = 0; // the answer's amount / 10
    bool operator==(const LmeDayBar&) const = default;
};

// The file's bars; a length that is no multiple of 28 reads as no bars.
std::vector<LmeDayBar> ReadLmeBars(const std::string& bytes);
std::string WriteLmeBars(const std::vector<LmeDayBar>& bars);
// Merges an answer (oldest first) into the stored bars (newest first): the answer's bars take
// the place of stored ones of the same date; the result is newest first.
std::vector<LmeDayBar> MergeLmeBars(const std::vector<LmeDayBar>& stored, const std::vector<AnswerDayBar>& answer,
    int divisor);
// "<flag>-<code>.dat": flag 1 for a Shanghai stock market word.
std::string LmeFileName(const CodeInfo& code);
// The bars to ask for: 32000 without a start date, else the days since it (10 to 32000).
int LmeBarCount(int startDate, int today);

// What the small views share: the background fill, the whole-view invalidation and taking a
// page record's code.
void SmallViewFillBackground(CKtView& view, plat::Dc* dc, plat::Rect rect);
void SmallViewInvalidateAll(plat::Window& window);
int SmallViewCreateObjects(CViewCutPage& view, const formula::FormulaParamInfo* record);

class CViewTmvSmall : public CViewCutPage, public RequestOwner {
public:
    CViewTmvSmall();
    ~CViewTmvSmall() override;

    // What an embedding host sets before data arrive; nothing in the program sets them.
    void SetHost(plat::WindowId target, char* nameBuffer, std::int32_t notice, std::int32_t startDate);

    void onInitialUpdate() override;
    void onDraw(plat::Dc& dc) override;
    int OnAcceptData(int code, const CommEventRecord* record) override { return OnBarsAnswer(record); }
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void EraseRect(plat::Dc* dc, plat::Rect rect) override { FillBackground(dc, rect); }
    void InvalidateObject(void* object) override { InvalidateAll(object); }
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
        int forceIntraday) override;

    // The 44-byte 0x0402 request; empty without an instrument.
    std::vector<std::uint8_t> BuildBarRequest(std::uint8_t serial);
    // The number of bars written; 0 for an answer that is not this view's or a failed write.
    int OnBarsAnswer(const CommEventRecord* record);
    void FillBackground(plat::Dc* dc, plat::Rect rect);
    void InvalidateAll(void* object);
    // The file of the code under the program folder.
    static std::string LmePath(const CodeInfo& code);

private:
    plat::WindowId m_hTarget = 0;
    char* m_pNameBuffer = nullptr;
    std::int32_t m_nNotice = 0;
    std::int32_t m_nStartDate = 0;
    std::vector<std::uint8_t> m_request;
};
