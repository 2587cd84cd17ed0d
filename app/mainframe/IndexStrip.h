// The index status strip: 24 instruments in four slots of six pages with their last quotes, the
// page period, the strip file UserDefineIndex.dat, and the 20 cells the status window draws.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "host/IndexStripCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ColorProperty;
struct FontProperty;

inline constexpr int kIndexEntries = kIndexSlots * kIndexPages;
inline constexpr int kCellsPerSlot = 5;
inline constexpr int kIndexCells = kIndexSlots * kCellsPerSlot;
inline constexpr int kDefaultPagePeriod = 5000;
inline constexpr int kShortPeriodReplacement = 2000;
// Fields of a quote snapshot.
inline constexpr std::size_t kSnapshotPrice = 0;
inline constexpr std::size_t kSnapshotAmount = 8;
inline constexpr std::size_t kSnapshotPrevClose = 12;
// Cells of a slot.
inline constexpr int kCellName = 0;
inline constexpr int kCellPrice = 1;
inline constexpr int kCellChange = 2;
inline constexpr int kCellPercent = 3;
inline constexpr int kCellAmount = 4;
// Placeholders of the cells without a quote.
inline constexpr const char* kPricePlaceholder = "     —";
inline constexpr const char* kChangePlaceholder = "    —";
inline constexpr const char* kPercentPlaceholder = "   —%";
inline constexpr const char* kAmountPlaceholder = "    —";
// The profile keys of the third and fourth slot's flags.
inline constexpr const char* kIndexStripSection = "指数状态条";
inline constexpr const char* kShowThirdKey = "是否显示第三个指数";
inline constexpr const char* kShowFourthKey = "是否显示第四个指数";

std::int32_t SnapshotField(const QuoteSnapshot& s, std::size_t offset);

class CIndexStrip final : public IndexStripEntries {
public:
    CIndexStrip();

    IndexStripEntry& Entry(int slot, int page) override { return m_entries[kIndexPages * slot + page]; }
    const IndexStripEntry& Entry(int slot, int page) const override { return m_entries[kIndexPages * slot + page]; }
    // Every entry and the snapshots cleared, page 0, the default period, both flags off.
    void Clear();

    // -1 (or a page outside 0-5) goes to the next page in use; then the current page's slots
    // are formatted from their stored quotes.
    void ShowPage(int page);
    // The highest page with an instrument in any slot (0 when none).
    int LastPageInUse() const;
    // The slot's first cell (0, 5, 10, 15) of the first entry of the code, -1 when none.
    int FindEntry(const CodeInfo& code, bool currentPageOnly, IndexStripEntry** entry);
    // Every entry with an instrument, page by page, slots 0 to 3.
    int CollectEntries(std::vector<const StockUserInfo*>& out) const;
    // Loads (true) or saves the strip file; 1 on success.
    int LoadOrSave(bool load);
    static std::string FilePath();

    int m_nPage = 0;
    int m_nPeriod = kDefaultPagePeriod;
    std::uint8_t m_bShowThird = 0;
    std::uint8_t m_bShowFourth = 0;

private:
    int Load(const std::string& path);
    int Save(const std::string& path) const;

    std::array<IndexStripEntry, kIndexEntries> m_entries;
};

// The one strip of the process (null until the status window makes it).
CIndexStrip* GetIndexStrip();
// Makes the strip (loading its file) when there is none; the strip.
CIndexStrip* CreateIndexStrip();
// Saves and deletes the strip.
void DestroyIndexStrip();

// The 20 cells, made (with page 0's placeholders) on first use; FreeIndexCells drops them.
std::vector<DrawIndexInfo>& GetIndexStripCells();
bool HasIndexStripCells();
void FreeIndexStripCells();

// Which of a slot's four drawn cells (name, price, change, percent) fit its room, and the gap
// between them. The gap the quarter gives is kept where it fits, never less than minGap (a
// space), so no text runs into the next. Where all four do not fit with that, the change goes
// first (the percent says the same in relative terms), then the percent; name and price are
// always kept, the name cut (nameWidth) so the price stays whole when even they do not fit.
struct IndexSlotPlan {
    bool shown[4] = {true, true, true, true};
    int gap = 0;
    int nameWidth = 0;
};
IndexSlotPlan PlanIndexSlot(const int widths[4], int room, int quarterGap, int minGap);

// Formats the cells of the slot that shows the instrument from the quote (null: the stored one).
void UpdateIndexStripSlot(const CodeInfo& code, const std::uint8_t* quote, bool currentPageOnly);
// Placeholders and the names of the page's entries.
void ResetIndexStripCells(int page);
// Sends the strip's quote request through the current child frame; the number of requests.
int RequestIndexStripQuotes();
// The answer 0x0A02: every record to UpdateIndexStripSlot, then the window repaints. The
// records read, -1 for an answer too short for its count.
int OnIndexStripAnswer(const std::uint8_t* answer, std::size_t length);
