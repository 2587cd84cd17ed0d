#include "common/comm/ExchangeRecords.h"

#include <algorithm>

#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"

std::vector<std::uint8_t> ClientAttachInfo::ToBytes() const
{
    plat::RecordWriter w(kSize);
    w.i32(1);
    w.i32(0);
    w.u32(window);
    w.u32(processId);
    w.i32(1);
    return w.take();
}

std::optional<ClientAttachInfo> ClientAttachInfo::FromBytes(const void* data, std::size_t size)
{
    if (!data || size < kSize) return std::nullopt;
    plat::RecordReader r(data, kSize);
    ClientAttachInfo info;
    r.seek(exchangelink::kAttachWindowAt);
    r.u32(info.window);
    r.u32(info.processId);
    if (!r.ok()) return std::nullopt;
    return info;
}

std::vector<std::uint8_t> ClientSessionInfo::ToBytes() const
{
    plat::RecordWriter w(kSize);
    w.i32(0);
    w.i32(addrType);
    w.gbkText(std::string(plat::utf8FirstChars(infoAddress, kTextChars)), kTextField);
    w.gbkText(std::string(plat::utf8FirstChars(account, kTextChars)), kTextField);
    w.i32(0);
    return w.take();
}

std::optional<ClientSessionInfo> ClientSessionInfo::FromBytes(const void* data, std::size_t size)
{
    if (!data || size < kSize) return std::nullopt;
    plat::RecordReader r(data, kSize);
    ClientSessionInfo info;
    r.skip(4);
    r.i32(info.addrType);
    r.gbkText(info.infoAddress, kTextField);
    r.gbkText(info.account, kTextField);
    if (!r.ok()) return std::nullopt;
    return info;
}

std::vector<std::uint8_t> PricePush::ToBytes() const
{
    plat::RecordWriter w(kReadSize);
    w.gbkText(code, 6);
    w.fill(kBuyAt - 6);
    w.f32(buyThousandths);
    w.fill(kSellAt - kBuyAt - 4);
    w.f32(sellThousandths);
    return w.take();
}

std::optional<PricePush> PricePush::FromBytes(const void* data, std::size_t size)
{
    if (!data || size < kReadSize) return std::nullopt;
    plat::RecordReader r(data, kReadSize);
    PricePush push;
    push.code = plat::readGbkField(data, 6);
    r.seek(kBuyAt);
    r.f32(push.buyThousandths);
    r.seek(kSellAt);
    r.f32(push.sellThousandths);
    if (!r.ok()) return std::nullopt;
    return push;
}

std::vector<std::uint8_t> TicketRequest::ToBytes() const
{
    std::vector<std::uint8_t> out(kSize, 0);
    out[exchangelink::kTicketSideAt] = buy ? exchangelink::kTicketSideBuy : 0;
    plat::writeGbkField(out.data() + exchangelink::kTicketCodeAt, 6, code);
    return out;
}

std::optional<TicketRequest> TicketRequest::FromBytes(const void* data, std::size_t size)
{
    if (!data || size < kReadSize) return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(data);
    TicketRequest t;
    t.buy = p[exchangelink::kTicketSideAt] == exchangelink::kTicketSideBuy;
    t.code = plat::readGbkField(p + exchangelink::kTicketCodeAt, 6);
    return t;
}
