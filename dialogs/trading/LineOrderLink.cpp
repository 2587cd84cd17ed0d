#include "dialogs/trading/LineOrderLink.h"

#include "common/AppServices.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lineorderlink_detail {

constexpr const char* kSerialSection = "画线交易";
constexpr const char* kSerialKey = "起始编号";
constexpr std::size_t kQueryCodeAt = 12;
constexpr std::size_t kQueryCodeBytes = 10;
constexpr std::size_t kTriggerAccountBytes = 32;
constexpr std::size_t kCancelCoreAt = 4;
constexpr std::size_t kCancelToolAt = 289;
constexpr std::size_t kCancelAccountAt = 469;
constexpr std::size_t kCancelOneAt = 1525;
constexpr std::size_t kCancelBlockAt = 1529;
static_assert(kCancelCoreAt + LineOrderCore::kSentBlockSize == kCancelToolAt);
static_assert(kCancelBlockAt + LineOrder::kTraderBlockSize < kLineOrderCancelSize);
static_assert(44 + LineOrder::kTraderBlockSize == kLineOrderTriggerSize);

TradeWindowFinder& FinderSlot()
{
    static TradeWindowFinder finder;
    return finder;
}

void PutI32(std::uint8_t* p, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(u >> (8 * i));
}

// The account's GBK text into a field of n bytes, always zero-terminated.
void PutAccount(std::uint8_t* p, std::size_t n, const std::string& text) { plat::writeGbkField(p, n - 1, text); }

} // namespace lineorderlink_detail

bool FindTradeWindow(const std::string& account, TradeWindowLink* found)
{
    if (const TradeWindowFinder& finder = lineorderlink_detail::FinderSlot())
        return finder(account, found);
    return false;
}

void SetTradeWindowFinderForTests(TradeWindowFinder finder) { lineorderlink_detail::FinderSlot() = std::move(finder); }

std::string GetOrderAccount(const LineOrder& order) { return order.Core().GetAccount(); }

bool PositionReply::Read(const void* data, std::size_t size, PositionReply* out)
{
    if (!data || size < kPositionReplySize)
        return false;
    const auto* p = static_cast<const std::uint8_t*>(data);
    PositionReply r;
    r.strCanOpen = plat::readGbkField(p + kCanOpenAt, kTextBytes);
    r.strHolding = plat::readGbkField(p + kHoldingAt, kTextBytes);
    r.strBalance = plat::readGbkField(p + kBalanceAt, kTextBytes);
    plat::RecordReader in(p, size);
    in.seek(kClosableFirstAt);
    in.i32(r.nClosableFirst);
    in.i32(r.nClosableSecond);
    *out = std::move(r);
    return in.ok();
}

std::int32_t NextLineOrderSerial()
{
    AppServices* app = GetAppServices();
    if (!app)
        return 1;
    const int next = app->GetProfileInt(lineorderlink_detail::kSerialSection, lineorderlink_detail::kSerialKey, 0) + 1;
    app->WriteProfileInt(lineorderlink_detail::kSerialSection, lineorderlink_detail::kSerialKey, next);
    return next;
}

std::int32_t ParseCloseTime(const std::string& text, std::int64_t nowUtc)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return 0;
    const std::size_t second = text.find(':', colon + 1);
    const std::string hour = text.substr(0, colon);
    const std::string minute = text.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    plat::DateTime t = plat::marketTime(nowUtc);
    t.hour = std::atoi(hour.c_str());
    t.minute = std::atoi(minute.c_str());
    t.second = 0;
    return std::int32_t(plat::marketMakeTime(t));
}

std::array<std::uint8_t, kPositionQuerySize> PositionQuery(plat::WindowId ticket, std::int32_t side,
                                                           const std::string& code)
{
    std::array<std::uint8_t, kPositionQuerySize> r{};
    lineorderlink_detail::PutI32(r.data(), std::int32_t(ticket));
    lineorderlink_detail::PutI32(r.data() + 4, side);
    const std::size_t n = std::min(code.size(), lineorderlink_detail::kQueryCodeBytes);
    std::memcpy(r.data() + lineorderlink_detail::kQueryCodeAt, code.data(), n);
    return r;
}

std::array<std::uint8_t, kLineOrderTriggerSize> LineOrderTrigger(plat::WindowId tool, const LineOrder& order,
                                                                 const std::string& accountText)
{
    std::array<std::uint8_t, kLineOrderTriggerSize> r{};
    lineorderlink_detail::PutI32(r.data(), std::int32_t(tool));
    lineorderlink_detail::PutI32(r.data() + 4, order.Core().GetSerial());
    lineorderlink_detail::PutAccount(r.data() + 8, lineorderlink_detail::kTriggerAccountBytes, accountText);
    lineorderlink_detail::PutI32(r.data() + 40, 1);
    const auto block = order.TraderBlock();
    std::copy(block.begin(), block.end(), r.begin() + 44);
    return r;
}

std::array<std::uint8_t, kLineOrderCancelSize> LineOrderCancel(plat::WindowId tool, const LineOrder& order,
                                                               const std::string& accountText)
{
    using namespace lineorderlink_detail;
    std::array<std::uint8_t, kLineOrderCancelSize> r{};
    PutI32(r.data(), 2);
    std::memcpy(r.data() + kCancelCoreAt, order.Core().data(), LineOrderCore::kSentBlockSize);
    PutI32(r.data() + kCancelToolAt, std::int32_t(tool));
    PutAccount(r.data() + kCancelAccountAt, kCancelOneAt - kCancelAccountAt, accountText);
    PutI32(r.data() + kCancelOneAt, 1);
    const auto block = order.TraderBlock();
    std::copy(block.begin(), block.end(), r.begin() + kCancelBlockAt);
    return r;
}

bool LineOrderResult::Read(const void* data, std::size_t size, LineOrderResult* out)
{
    if (!data || size <= kLineOrderResultMinSize)
        return false;
    plat::RecordReader in(data, size);
    LineOrderResult r;
    in.i32(r.nKind);
    in.i32(r.nSerial);
    in.seek(kSubStateAt);
    in.u8(r.nSubState);
    in.seek(kStateAt);
    in.i32(r.nState);
    in.gbkText(r.strMessage, kBlockAt - kMessageAt);
    in.bytes(r.block.data(), r.block.size());
    if (!in.ok())
        return false;
    *out = std::move(r);
    return true;
}
