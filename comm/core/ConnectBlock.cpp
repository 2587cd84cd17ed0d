#include "comm/core/ConnectBlock.h"

namespace {

// The upper half of the flag word lives in the upper half of the int32 at 502.
constexpr std::size_t kFlagsHighWord = CommConnectInfo::kFlagsHigh + 2;

}  // namespace

std::uint32_t CommFlagWord(const CommConnectInfo& block)
{
    const std::uint32_t low = std::uint32_t(std::int32_t(block.I16(CommConnectInfo::kFlags))) & 0xFFFF;
    return low | (std::uint32_t(block.U16(kFlagsHighWord)) << 16);
}

int CommServerKind(const CommConnectInfo& block)
{
    const int kind = int(block.I16(CommConnectInfo::kKindExtra)) | block.I32(CommConnectInfo::kLoginType);
    return kind == 0 ? kCommDefaultServerKind : kind;
}

std::string CommServerKindName(int kind)
{
    switch (CommEventKind(kind)) {
    case 0x102: return "股票";
    case 0x107: return "港股";
    case 0x108: return "期货";
    case 0x109: return "外汇";
    case 0x10A: return "外盘";
    case 0x10B: return "资讯";
    default: return "未知服务器";
    }
}

CommProxyRecord CommProxyFrom(const ProxyInfo& proxy)
{
    CommProxyRecord r;
    r.user = proxy.RawText(ProxyInfo::kUser, ProxyInfo::kUserWidth);
    r.password = proxy.RawText(ProxyInfo::kPassword, ProxyInfo::kPasswordWidth);
    r.address = proxy.RawText(ProxyInfo::kAddress, ProxyInfo::kAddressWidth);
    r.port = proxy.I32(ProxyInfo::kPort);
    r.type = proxy.I32(ProxyInfo::kType);
    return r;
}
