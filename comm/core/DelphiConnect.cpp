#include "comm/core/DelphiConnect.h"

#include "comm/core/ConnectBlock.h"
#include "comm/core/KtCommunication.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kHeadSize = 20;
constexpr std::size_t kCountAt = 16;
constexpr std::size_t kCodesAt = 20;
constexpr std::size_t kTrailer = 8;
constexpr std::size_t kLengthsAt = 18;
constexpr std::uint16_t kPushRegister = 0x0A01;
constexpr int kBadArguments = -1;
constexpr int kNotBuilt = -2;

std::string Field(const char* p, std::size_t width)
{
    return std::string(p, std::find(p, p + width, '\0'));
}

CommBytes CodeList(std::uint16_t type, std::span<const std::uint8_t> codes, std::size_t count)
{
    CommBytes r(kDelphiCodeSize * count + kCodesAt + kTrailer, 0);
    CommPutU16(r.data(), type);
    CommPutU16(r.data() + kCountAt, std::uint16_t(count));
    std::memcpy(r.data() + kCodesAt, codes.data(), kDelphiCodeSize * count);
    return r;
}

int Connect(CKtCommunication& comm, OstDelphiConnectParams& params)
{
    CommConnectInfo block;  // reset: all zero and the migrated word 1
    const std::string user = Field(params.user, sizeof params.user);
    const std::string address = Field(params.address, sizeof params.address);
    // What the connect is made with; the password is never shown.
    const std::string shown = plat::fromGbk(user) + "," + plat::fromGbk(address) + "," + std::to_string(params.window) +
                              "," + std::to_string(params.flags) + "," + std::to_string(params.extraFlags) + "," +
                              std::to_string(params.port);
    plat::messageBox(plat::WindowId(0), shown);
    block.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, user);
    block.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth,
                     Field(params.password, sizeof params.password));
    block.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, address);
    block.SetU16(CommConnectInfo::kPort, std::uint16_t(params.port));
    block.SetU32(CommConnectInfo::kWindow, params.window);
    block.SetI16(CommConnectInfo::kFlags, params.flags);
    block.SetI32(CommConnectInfo::kFlagsHigh, params.extraFlags);
    const int result = comm.Connect(&block, 0, nullptr, nullptr, 0);
    // The block carries the handle itself; the caller finds it in its record.
    params.handle = std::int32_t(CommHandleWord(block));
    return result;
}

}  // namespace

CommBytes BuildDelphiCodeRequest(std::uint16_t type, std::span<const std::uint8_t> codes)
{
    return CodeList(type, codes, codes.size() / kDelphiCodeSize);
}

CommBytes BuildDelphiPushRequest(std::span<const std::uint8_t> codes)
{
    std::vector<std::uint8_t> distinct;
    const std::size_t count = codes.size() / kDelphiCodeSize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* code = codes.data() + i * kDelphiCodeSize;
        bool seen = false;
        for (std::size_t j = 0; j < distinct.size() && !seen; j += kDelphiCodeSize)
            seen = std::memcmp(distinct.data() + j, code, kDelphiCodeSize) == 0;
        if (!seen)
            distinct.insert(distinct.end(), code, code + kDelphiCodeSize);
    }
    return CodeList(kPushRegister, distinct, distinct.size() / kDelphiCodeSize);
}

std::optional<CommBytes> BuildCombinedRequest(const std::vector<CommBytes>& requests)
{
    if (requests.empty() || requests.size() > std::size_t(std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    CommBytes combined(std::max(kHeadSize, kLengthsAt + 2 * requests.size()), 0);
    CommPutU16(combined.data(), kCommTypeCombined);
    CommPutU16(combined.data() + kCountAt, std::uint16_t(requests.size()));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].size() > std::size_t(std::numeric_limits<std::int16_t>::max()))
            return std::nullopt;
        CommPutU16(combined.data() + kLengthsAt + 2 * i, std::uint16_t(requests[i].size()));
    }
    combined.resize(kLengthsAt + 2 * requests.size());
    for (const CommBytes& r : requests)
        combined.insert(combined.end(), r.begin(), r.end());
    return combined;
}

int DelphiConnect(CKtCommunication& comm, const OstDelphiCommand* command)
{
    if (!command || !command->data)
        return 0;
    if (command->command == kDelphiConnect)
        return Connect(comm, *static_cast<OstDelphiConnectParams*>(command->data));
    const int low = command->command & 0xFFFF;
    if (low == kDelphiSendBytes) {
        if (command->count < 1)
            return 0;
        return comm.SendData(std::uint32_t(command->handle), command->data, command->count);
    }
    if (low != kDelphiRequestCodes && low != kDelphiRequestPush)
        return kBadArguments;
    if (command->count <= 0 || command->handle <= 0)
        return kBadArguments;
    const std::span<const std::uint8_t> codes(static_cast<const std::uint8_t*>(command->data),
                                              std::size_t(command->count) * kDelphiCodeSize);
    std::vector<CommBytes> requests;
    requests.push_back(BuildDelphiCodeRequest(std::uint16_t(low), codes));
    if (low == kDelphiRequestCodes)
        requests.push_back(BuildDelphiPushRequest(codes));
    const std::optional<CommBytes> combined = BuildCombinedRequest(requests);
    if (!combined)
        return kNotBuilt;
    return comm.SendData(std::uint32_t(command->handle), combined->data(), int(combined->size()));
}
