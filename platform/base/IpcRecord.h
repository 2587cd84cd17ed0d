// The records programs of one user exchange over their local sockets: a framed header, then a
// registered message by name with two numbers, or a copy-data record, or a reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ipc {

constexpr std::uint32_t kMagic = 0x4F495043; // "OIPC"
constexpr std::uint32_t kPost = 1;
constexpr std::uint32_t kSend = 2;
constexpr std::uint32_t kCopyData = 3;
constexpr std::uint32_t kReply = 0x80;
constexpr std::size_t kHeaderSize = 16;      // magic, type, target window, body length
constexpr std::size_t kMaxName = 256;        // bytes of a message name
constexpr std::size_t kMaxCopyData = 1 << 20;
constexpr std::size_t kCopyDataFixed = 20;   // from, kind, size
constexpr std::size_t kMaxBody = kMaxCopyData + 64;
constexpr std::size_t kReplySize = 9;        // handled flag, result

struct FrameHeader {
    std::uint32_t type = 0;
    std::uint32_t target = 0;
    std::uint32_t length = 0;
};

// A registered message: its name and two plain numbers, never addresses of the sender.
struct MessageRecord {
    std::string name;
    std::uint64_t wParam = 0;
    std::uint64_t lParam = 0;
};

// Copy data: the sender's window handle, a kind and the bytes (a view into the body).
struct CopyDataRecord {
    std::uint64_t from = 0;
    std::uint64_t kind = 0;
    std::string_view data;
};

struct Reply {
    bool handled = false;
    std::uint64_t result = 0;
};

// The header at the start of `bytes`; nothing when fewer than kHeaderSize bytes are there.
// `valid` is false for a wrong magic or a body over kMaxBody: the stream can't be trusted on.
std::optional<FrameHeader> readFrameHeader(std::string_view bytes, bool& valid);

// A whole body of its type; nothing when a field runs past the end, bytes are left over, the
// name is empty or too long, or the data pass kMaxCopyData.
std::optional<MessageRecord> readMessageRecord(std::string_view body);
std::optional<CopyDataRecord> readCopyDataRecord(std::string_view body);
std::optional<Reply> readReply(std::string_view body);

std::string frame(std::uint32_t type, std::uint32_t target, std::string_view body);
std::string messageBody(std::string_view name, std::uint64_t wParam, std::uint64_t lParam);
std::string copyDataBody(std::uint64_t from, std::uint64_t kind, std::string_view data);
std::string replyBody(const Reply& reply);

} // namespace plat::ipc
