// Local-socket records read and written field by field, little-endian.
#include "platform/base/IpcRecord.h"

#include "platform/base/BinaryRecord.h"

namespace plat::ipc {

namespace {

std::string bytesOf(const RecordWriter& w)
{
    return std::string(reinterpret_cast<const char*>(w.data().data()), w.size());
}

} // namespace

std::optional<FrameHeader> readFrameHeader(std::string_view bytes, bool& valid)
{
    valid = true;
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    RecordReader r(bytes.substr(0, kHeaderSize));
    std::uint32_t magic = 0;
    FrameHeader h;
    r.u32(magic);
    r.u32(h.type);
    r.u32(h.target);
    r.u32(h.length);
    if (!r.ok() || magic != kMagic || h.length > kMaxBody) {
        valid = false;
        return std::nullopt;
    }
    return h;
}

std::optional<MessageRecord> readMessageRecord(std::string_view body)
{
    RecordReader r(body);
    std::uint16_t nameLen = 0;
    if (!r.u16(nameLen) || nameLen == 0 || nameLen > kMaxName || !r.has(nameLen))
        return std::nullopt;
    MessageRecord m;
    m.name.assign(body.substr(r.pos(), nameLen));
    r.skip(nameLen);
    r.u64(m.wParam);
    r.u64(m.lParam);
    if (!r.ok() || !r.atEnd())
        return std::nullopt;
    return m;
}

std::optional<CopyDataRecord> readCopyDataRecord(std::string_view body)
{
    RecordReader r(body);
    CopyDataRecord c;
    std::uint32_t size = 0;
    r.u64(c.from);
    r.u64(c.kind);
    r.u32(size);
    if (!r.ok() || size > kMaxCopyData || r.remaining() != size)
        return std::nullopt;
    c.data = body.substr(r.pos(), size);
    return c;
}

std::optional<Reply> readReply(std::string_view body)
{
    RecordReader r(body);
    std::uint8_t handled = 0;
    Reply reply;
    r.u8(handled);
    r.u64(reply.result);
    if (!r.ok() || !r.atEnd() || handled > 1)
        return std::nullopt;
    reply.handled = handled != 0;
    return reply;
}

std::string frame(std::uint32_t type, std::uint32_t target, std::string_view body)
{
    RecordWriter w(kHeaderSize + body.size());
    w.u32(kMagic);
    w.u32(type);
    w.u32(target);
    w.u32(static_cast<std::uint32_t>(body.size()));
    w.bytes(body.data(), body.size());
    return bytesOf(w);
}

std::string messageBody(std::string_view name, std::uint64_t wParam, std::uint64_t lParam)
{
    RecordWriter w;
    w.u16(static_cast<std::uint16_t>(name.size()));
    w.bytes(name.data(), name.size());
    w.u64(wParam);
    w.u64(lParam);
    return bytesOf(w);
}

std::string copyDataBody(std::uint64_t from, std::uint64_t kind, std::string_view data)
{
    RecordWriter w(kCopyDataFixed + data.size());
    w.u64(from);
    w.u64(kind);
    w.u32(static_cast<std::uint32_t>(data.size()));
    w.bytes(data.data(), data.size());
    return bytesOf(w);
}

std::string replyBody(const Reply& reply)
{
    RecordWriter w(kReplySize);
    w.u8(reply.handled ? 1 : 0);
    w.u64(reply.result);
    return bytesOf(w);
}

} // namespace plat::ipc
