#include "common/LineOrder.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cstring>

namespace lineorder_detail {

// The data folder kind of the order files.
constexpr int kOrderFolderKind = 40;
// No order file holds more than a few records; a larger one is not read.
constexpr std::uint64_t kMaxOrderFileBytes = 1000ull * LineOrder::kSize;

std::uint64_t GetLe(const std::uint8_t* p, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

void PutLe(std::uint8_t* p, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i, v >>= 8)
        p[i] = std::uint8_t(v & 0xFF);
}

std::int32_t GetI32(const std::uint8_t* p) { return std::int32_t(std::uint32_t(GetLe(p, 4))); }
void PutI32(std::uint8_t* p, std::int32_t v) { PutLe(p, std::uint32_t(v), 4); }

float GetF32(const std::uint8_t* p)
{
    const auto raw = std::uint32_t(GetLe(p, 4));
    float f = 0;
    std::memcpy(&f, &raw, 4);
    return f;
}

void PutF32(std::uint8_t* p, float f)
{
    std::uint32_t raw = 0;
    std::memcpy(&raw, &f, 4);
    PutLe(p, raw, 4);
}

// A zero-terminated GBK field of n bytes as UTF-8.
std::string GetText(const std::uint8_t* p, std::size_t n) { return plat::readGbkField(p, n); }

// UTF-8 into a GBK field of n bytes, cut to leave its terminating zero.
void PutText(std::uint8_t* p, std::size_t n, const std::string& utf8)
{
    std::memset(p, 0, n);
    plat::writeGbkField(p, n - 1, utf8);
}

std::uint8_t* SlotAt(std::uint8_t* core, bool close)
{
    return core + (close ? LineOrderCore::kCloseTableAt : LineOrderCore::kOpenTableAt);
}

// The records still valid now whose serial differs: what a rewrite of their file keeps.
std::vector<LineOrder> ValidOthers(std::vector<LineOrder>& records, std::int32_t serial)
{
    const std::int64_t now = plat::nowUtc();
    std::vector<LineOrder> kept;
    for (LineOrder& r : records)
        if (r.IsValid(now) && r.Core().GetSerial() != serial)
            kept.push_back(std::move(r));
    return kept;
}

bool WriteOrders(const std::string& path, const std::vector<LineOrder>& records)
{
    if (records.empty())
        return plat::removeFile(path);
    std::string data;
    data.reserve(records.size() * LineOrder::kSize);
    for (const LineOrder& r : records)
        data.append(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    if (!plat::writeFileAtomic(path, data)) {
        WriteRunLog("line orders: could not write " + path);
        return false;
    }
    return true;
}

} // namespace lineorder_detail

// ---- the core ----

std::int32_t LineOrderCore::GetKind() const { return lineorder_detail::GetI32(m_p + kKindAt); }
void LineOrderCore::SetKind(std::int32_t kind) { lineorder_detail::PutI32(m_p + kKindAt, kind); }
std::int32_t LineOrderCore::GetSerial() const { return lineorder_detail::GetI32(m_p + kSerialAt); }
void LineOrderCore::SetSerial(std::int32_t serial) { lineorder_detail::PutI32(m_p + kSerialAt, serial); }
std::int32_t LineOrderCore::GetFallBack() const { return lineorder_detail::GetI32(m_p + kFallBackAt); }
void LineOrderCore::SetFallBack(std::int32_t points) { lineorder_detail::PutI32(m_p + kFallBackAt, points); }
std::uint32_t LineOrderCore::GetFlags() const { return std::uint32_t(lineorder_detail::GetI32(m_p + kFlagsAt)); }
void LineOrderCore::SetFlags(std::uint32_t flags) { lineorder_detail::PutI32(m_p + kFlagsAt, std::int32_t(flags)); }
std::string LineOrderCore::GetTradeKey() const { return lineorder_detail::GetText(m_p + kTradeKeyAt, kTradeKeyBytes); }
void LineOrderCore::SetTradeKey(const std::string& key) { lineorder_detail::PutText(m_p + kTradeKeyAt, kTradeKeyBytes, key); }
std::int32_t LineOrderCore::GetSide() const { return lineorder_detail::GetI32(m_p + kSideAt); }
void LineOrderCore::SetSide(std::int32_t side) { lineorder_detail::PutI32(m_p + kSideAt, side); }
float LineOrderCore::GetStopLoss() const { return lineorder_detail::GetF32(m_p + kStopLossAt); }
void LineOrderCore::SetStopLoss(float points) { lineorder_detail::PutF32(m_p + kStopLossAt, points); }
float LineOrderCore::GetTakeProfit() const { return lineorder_detail::GetF32(m_p + kTakeProfitAt); }
void LineOrderCore::SetTakeProfit(float points) { lineorder_detail::PutF32(m_p + kTakeProfitAt, points); }
float LineOrderCore::GetTrailing() const { return lineorder_detail::GetF32(m_p + kTrailingAt); }
void LineOrderCore::SetTrailing(float points) { lineorder_detail::PutF32(m_p + kTrailingAt, points); }
std::int32_t LineOrderCore::GetCloseTime() const { return lineorder_detail::GetI32(m_p + kCloseTimeAt); }
void LineOrderCore::SetCloseTime(std::int32_t t) { lineorder_detail::PutI32(m_p + kCloseTimeAt, t); }

std::uint32_t LineOrderCore::GetSlotFlags(bool close) const
{
    return std::uint32_t(lineorder_detail::GetI32(lineorder_detail::SlotAt(m_p, close) + OrderSlot::kFlagsAt));
}

void LineOrderCore::SetSlotFlags(bool close, std::uint32_t flags)
{
    lineorder_detail::PutI32(lineorder_detail::SlotAt(m_p, close) + OrderSlot::kFlagsAt, std::int32_t(flags));
}

std::int32_t LineOrderCore::GetSlotLots(bool close) const
{
    return lineorder_detail::GetI32(lineorder_detail::SlotAt(m_p, close) + OrderSlot::kLotsAt);
}

void LineOrderCore::SetSlotLots(bool close, std::int32_t lots)
{
    lineorder_detail::PutI32(lineorder_detail::SlotAt(m_p, close) + OrderSlot::kLotsAt, lots);
}

std::string LineOrderCore::GetAccount() const
{
    const std::string name = lineorder_detail::GetText(m_p + kAccountAt, kAccountBytes);
    return std::string(plat::trimBlanks(name));
}

void LineOrderCore::SetAccount(const std::string& account)
{
    lineorder_detail::PutText(m_p + kAccountAt, kAccountBytes + 1, account);
}

// ---- the record ----

bool LineOrder::Assign(std::span<const std::uint8_t> data)
{
    if (data.size() != kSize)
        return false;
    std::copy(data.begin(), data.end(), bytes.begin());
    return true;
}

void LineOrder::SetStock(const StockUserInfo& stock)
{
    plat::RecordWriter out(kStockBytes);
    stock.StockUserInfo::WriteImage(out);
    std::memset(bytes.data() + kStockAt, 0, kStockBytes);
    std::memcpy(bytes.data() + kStockAt, out.data().data(), std::min(out.size(), kStockBytes));
}

CodeInfo LineOrder::GetCode() const
{
    CodeInfo code;
    code.market = std::uint16_t(lineorder_detail::GetLe(bytes.data() + kCodeAt, 2));
    std::memcpy(code.code, bytes.data() + kCodeAt + 2, CodeInfo::kCodeLength);
    return code;
}

std::string LineOrder::GetCodeText() const { return GetCode().codeText(); }
float LineOrder::GetPrice() const { return lineorder_detail::GetF32(bytes.data() + kPriceAt); }
void LineOrder::SetPrice(float price) { lineorder_detail::PutF32(bytes.data() + kPriceAt, price); }

void LineOrder::GetSegment(std::int32_t pixels[4], double points[4]) const
{
    const std::uint8_t* p = bytes.data() + kSegmentAt;
    for (int i = 0; i < 4; ++i)
        pixels[i] = lineorder_detail::GetI32(p + 4 * i);
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t raw = lineorder_detail::GetLe(p + 16 + 8 * i, 8);
        std::memcpy(&points[i], &raw, 8);
    }
}

void LineOrder::SetSegment(const std::int32_t pixels[4], const double points[4])
{
    std::uint8_t* p = bytes.data() + kSegmentAt;
    for (int i = 0; i < 4; ++i)
        lineorder_detail::PutI32(p + 4 * i, pixels[i]);
    for (int i = 0; i < 4; ++i) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, &points[i], 8);
        lineorder_detail::PutLe(p + 16 + 8 * i, raw, 8);
    }
}

std::int64_t LineOrder::GetTime() const { return std::int64_t(lineorder_detail::GetLe(bytes.data() + kTimeAt, 8)); }
void LineOrder::SetTime(std::int64_t t) { lineorder_detail::PutLe(bytes.data() + kTimeAt, std::uint64_t(t), 8); }
std::int32_t LineOrder::GetPlaced() const { return lineorder_detail::GetI32(bytes.data() + kPlacedAt); }
void LineOrder::SetPlaced(std::int32_t placed) { lineorder_detail::PutI32(bytes.data() + kPlacedAt, placed); }
std::string LineOrder::GetStatus() const { return lineorder_detail::GetText(bytes.data() + kStatusAt, kStatusBytes); }
void LineOrder::SetStatus(const std::string& utf8) { lineorder_detail::PutText(bytes.data() + kStatusAt, kStatusBytes, utf8); }

bool LineOrder::IsValid(std::int64_t nowUtc) const
{
    if (GetPlaced() == 0)
        return false;
    const std::int64_t t = GetTime();
    return t == 0 || plat::packDate(plat::marketTime(t)) == plat::packDate(plat::marketTime(nowUtc));
}

// ---- the order files ----

std::string LineOrderFilePath(const std::string& code)
{
    if (!plat::isSafeFileName(code))
        return {};
    return GetUserDataPath(lineorder_detail::kOrderFolderKind) + code + ".exchange";
}

bool ReadLineOrderFile(const std::string& path, std::vector<LineOrder>* records)
{
    records->clear();
    std::string data;
    if (!plat::readFile(path, data, lineorder_detail::kMaxOrderFileBytes))
        return false;
    if (data.size() % LineOrder::kSize != 0)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    for (std::size_t at = 0; at < data.size(); at += LineOrder::kSize) {
        records->emplace_back();
        records->back().Assign({p + at, LineOrder::kSize});
    }
    return true;
}

bool StoreLineOrder(const LineOrder& order)
{
    const std::string path = LineOrderFilePath(order.GetCodeText());
    if (path.empty())
        return false;
    std::vector<LineOrder> kept;
    if (plat::fileExists(path)) {
        std::vector<LineOrder> records;
        if (!ReadLineOrderFile(path, &records)) {
            WriteRunLog("line orders: " + path + " is damaged; the order is not stored");
            return false;
        }
        // A record of the same order (one restored from the file) is replaced, not doubled.
        kept = lineorder_detail::ValidOthers(records, order.Core().GetSerial());
    }
    kept.push_back(order);
    return lineorder_detail::WriteOrders(path, kept);
}

bool RemoveStoredLineOrder(const std::string& code, std::int32_t serial)
{
    const std::string path = LineOrderFilePath(code);
    if (path.empty() || !plat::fileExists(path))
        return false;
    std::vector<LineOrder> records;
    if (!ReadLineOrderFile(path, &records)) {
        WriteRunLog("line orders: " + path + " is damaged; left as it is");
        return false;
    }
    return lineorder_detail::WriteOrders(path, lineorder_detail::ValidOthers(records, serial));
}
