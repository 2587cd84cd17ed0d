#include "info/ScreeningRequest.h"

#include "common/comm/RequestHeader.h"
#include "platform/base/Text.h"

#include <cstring>

namespace {

constexpr std::size_t kScreeningBlockBytes = 8;
constexpr std::int32_t kScreeningLoginType = 258;

void PutScreeningLe(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> BuildScreeningRequest(const std::string& condition, std::uint8_t serial,
                                                std::int32_t extra)
{
    const std::string text = plat::toGbk(condition);
    const std::size_t used = kScreeningTextAt + text.size();
    const std::size_t blocks = (used + kScreeningBlockBytes - 1) / kScreeningBlockBytes;
    if (blocks > 0xFFFF) return {};
    std::vector<std::uint8_t> request(blocks * kScreeningBlockBytes, 0);
    PutScreeningLe(request.data() + kReqType, kScreeningRequestType, 2);
    request[kReqIndex] = serial;
    PutScreeningLe(request.data() + kReqCount, std::uint32_t(blocks), 2);
    PutScreeningLe(request.data() + kScreeningExtraAt, std::uint32_t(extra), 4);
    PutScreeningLe(request.data() + kScreeningTextLengthAt, std::uint32_t(text.size()), 4);
    if (!text.empty()) std::memcpy(request.data() + kScreeningTextAt, text.data(), text.size());
    return request;
}

void AddressScreeningRequest(std::vector<std::uint8_t>& request, std::uint32_t requester)
{
    SetRequestServerKind(request.data(), int(request.size()), kScreeningLoginType);
    SetRequestOwnerWord(request.data(), request.size(), requester);
}
