// The order record of a draw-line trading line (17516 bytes, the unit of the per-instrument
// DrawLineExchange/<code>.exchange files) and its core: exact layouts, read and written field
// by field at their offsets (little-endian, GBK texts).
#pragma once

#include "common/instruments/CodeInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct StockUserInfo;

// One 201-byte entry of an order slot table of the core.
struct OrderSlot {
    static constexpr std::size_t kSize = 201;
    static constexpr std::size_t kFlagsAt = 0;
    static constexpr std::size_t kLotsAt = 136;
    static constexpr std::size_t kEntryIdAt = 177;
    static constexpr std::size_t kTableEntries = 15;
    static constexpr std::uint32_t kOpenEntry = 0x410000;
    static constexpr std::uint32_t kCloseEntry = 0x420000;
    static_assert(kEntryIdAt + 4 <= kSize);
};

// The 16024-byte core of an order, as a view into the record that holds it.
class LineOrderCore {
public:
    static constexpr std::size_t kSize = 16024;
    static constexpr std::size_t kKindAt = 0;
    static constexpr std::size_t kSerialAt = 4;
    static constexpr std::size_t kFallBackAt = 129;
    static constexpr std::size_t kFlagsAt = 141;
    static constexpr std::size_t kTradeKeyAt = 353;
    static constexpr std::size_t kTradeKeyBytes = 256;
    static constexpr std::size_t kSideAt = 609;
    static constexpr std::size_t kStopLossAt = 613;
    static constexpr std::size_t kTakeProfitAt = 617;
    static constexpr std::size_t kTrailingAt = 621;
    static constexpr std::size_t kCloseTimeAt = 625;
    static constexpr std::size_t kOpenTableAt = 629;
    static constexpr std::size_t kCloseTableAt = 3644;
    static constexpr std::size_t kAccountAt = 15838;
    static constexpr std::size_t kAccountBytes = 80;
    // The first bytes of the core go out as one block with the cancel record.
    static constexpr std::size_t kSentBlockSize = 285;
    static constexpr std::uint32_t kCloseFlag = 0x80;
    static constexpr std::int32_t kOpenKind = 201;
    static constexpr std::int32_t kCloseKind = 202;
    static_assert(kTradeKeyAt + kTradeKeyBytes == kSideAt);
    static_assert(kCloseTableAt == kOpenTableAt + OrderSlot::kTableEntries * OrderSlot::kSize);
    static_assert(12689 + OrderSlot::kTableEntries * OrderSlot::kSize <= kAccountAt);
    static_assert(kAccountAt + 186 == kSize);

    explicit LineOrderCore(std::uint8_t* at) : m_p(at) {}

    std::int32_t GetKind() const;
    void SetKind(std::int32_t kind);
    std::int32_t GetSerial() const;
    void SetSerial(std::int32_t serial);
    std::int32_t GetFallBack() const;
    void SetFallBack(std::int32_t points);
    std::uint32_t GetFlags() const;
    void SetFlags(std::uint32_t flags);
    std::string GetTradeKey() const;
    void SetTradeKey(const std::string& key);
    std::int32_t GetSide() const;
    void SetSide(std::int32_t side);
    float GetStopLoss() const;
    void SetStopLoss(float points);
    float GetTakeProfit() const;
    void SetTakeProfit(float points);
    float GetTrailing() const;
    void SetTrailing(float points);
    std::int32_t GetCloseTime() const;
    void SetCloseTime(std::int32_t t);
    // Entry 0 of the open (close) table.
    std::uint32_t GetSlotFlags(bool close) const;
    void SetSlotFlags(bool close, std::uint32_t flags);
    std::int32_t GetSlotLots(bool close) const;
    void SetSlotLots(bool close, std::int32_t lots);
    // The account the order belongs to: at most 80 characters, blanks trimmed at both ends.
    std::string GetAccount() const;
    void SetAccount(const std::string& account);
    const std::uint8_t* data() const { return m_p; }

private:
    std::uint8_t* m_p;
};

struct LineOrder {
    static constexpr std::size_t kSize = 17516;
    static constexpr std::size_t kStockAt = 0;
    static constexpr std::size_t kStockBytes = 52;
    static constexpr std::size_t kCodeAt = 4;
    static constexpr std::size_t kPriceAt = 52;
    static constexpr std::size_t kCoreAt = 56;
    static constexpr std::size_t kReservedAt = 16080;
    static constexpr std::size_t kTraderBlockAt = 16400;
    static constexpr std::size_t kTraderBlockSize = 544;
    static constexpr std::size_t kSegmentAt = 16944;
    static constexpr std::size_t kSegmentSize = 48;
    static constexpr std::size_t kTimeAt = 16992;
    static constexpr std::size_t kPlacedAt = 17000;
    static constexpr std::size_t kStatusAt = 17004;
    static constexpr std::size_t kStatusBytes = 512;
    static_assert(kCoreAt + LineOrderCore::kSize == kReservedAt);
    static_assert(kReservedAt + 320 == kTraderBlockAt);
    static_assert(kTraderBlockAt + kTraderBlockSize == kSegmentAt);
    static_assert(kSegmentAt + kSegmentSize == kTimeAt);
    static_assert(kSegmentSize == 4 * 4 + 4 * 8);
    static_assert(kStatusAt + kStatusBytes == kSize);

    std::array<std::uint8_t, kSize> bytes{};

    // False (and the record left as it was) unless exactly kSize bytes are given.
    bool Assign(std::span<const std::uint8_t> data);

    // The instrument: the 52-byte image of its table record.
    void SetStock(const StockUserInfo& stock);
    CodeInfo GetCode() const;
    // The 6 code characters, shorter when a zero ends them.
    std::string GetCodeText() const;
    float GetPrice() const;
    void SetPrice(float price);
    LineOrderCore Core() { return LineOrderCore(bytes.data() + kCoreAt); }
    const LineOrderCore Core() const { return LineOrderCore(const_cast<std::uint8_t*>(bytes.data()) + kCoreAt); }
    std::span<std::uint8_t> TraderBlock() { return {bytes.data() + kTraderBlockAt, kTraderBlockSize}; }
    std::span<const std::uint8_t> TraderBlock() const { return {bytes.data() + kTraderBlockAt, kTraderBlockSize}; }
    // The line's segment: left, top, right, bottom; first x, first y, second x, second y.
    void GetSegment(std::int32_t pixels[4], double points[4]) const;
    void SetSegment(const std::int32_t pixels[4], const double points[4]);
    std::int64_t GetTime() const;
    void SetTime(std::int64_t t);
    std::int32_t GetPlaced() const;
    void SetPlaced(std::int32_t placed);
    std::string GetStatus() const;  // UTF-8
    void SetStatus(const std::string& utf8);

    // Placed, and its time value zero or on today's market date (UTC+8).
    bool IsValid(std::int64_t nowUtc) const;
};

// The order file of a code below the data folder; empty for a code that is no safe file name.
std::string LineOrderFilePath(const std::string& code);
// The records of an order file; false for a missing, unreadable or damaged file (its length
// no multiple of the record size).
bool ReadLineOrderFile(const std::string& path, std::vector<LineOrder>* records);
// Adds an order to its instrument's file, rewritten whole with the valid records it held (one of
// the same serial is replaced). A
// damaged file is left as it is and nothing is stored (logged); false then, and for a refused code.
bool StoreLineOrder(const LineOrder& order);
// Rewrites the file of a code whole with the valid records whose serial differs; no record left
// deletes the file. A damaged or unreadable file stays unchanged. False when nothing was written.
bool RemoveStoredLineOrder(const std::string& code, std::int32_t serial);
