// The instruments of the main frame's index status strip, for the requests of the pages that
// carry them along; the frames register the strip's source at start-up (empty without one).
// Also the strip's drawn cell, which the info pages' ticker shows too.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ColorProperty;
struct FontProperty;

// One cell of the strip.
struct DrawIndexInfo {
    StockUserInfo info;
    std::string text;
    std::uint8_t flag = 0;
    ColorProperty* colour = nullptr;
    FontProperty* font = nullptr;
};

using IndexStripCodesSource = std::function<std::vector<CodeInfo>()>;
void SetIndexStripCodesSource(IndexStripCodesSource source);
std::vector<CodeInfo> IndexStripCodes();

// The strip's entries: four slots of six pages, each an instrument with its last quote snapshot.
inline constexpr int kIndexSlots = 4;
inline constexpr int kIndexPages = 6;
// The quote snapshot of an entry and of a 0x0A02 answer record.
inline constexpr std::size_t kQuoteSnapshotSize = 28;
using QuoteSnapshot = std::array<std::uint8_t, kQuoteSnapshotSize>;

struct IndexStripEntry {
    StockUserInfo info;
    QuoteSnapshot quote{};
    bool HasInstrument() const { return !info.key.codeText().empty(); }
};

// The entries by slot and page, as the strip's settings dialog reads and rewrites them; the
// application's strip is one and registers its source at start-up.
class IndexStripEntries {
public:
    virtual ~IndexStripEntries() = default;
    virtual IndexStripEntry& Entry(int slot, int page) = 0;
    virtual const IndexStripEntry& Entry(int slot, int page) const = 0;
};

using IndexStripEntriesSource = std::function<IndexStripEntries*()>;
void SetIndexStripEntriesSource(IndexStripEntriesSource source);
// The program's strip; null without a source or before the strip is made.
IndexStripEntries* ProgramIndexStripEntries();
