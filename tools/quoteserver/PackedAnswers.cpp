// zlib's deflate gives the same bytes however its input is split, so an answer packed on from
// the state kept after a head it shares with an earlier one is the bytes compress() gives.
#include "tools/quoteserver/PackedAnswers.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace quoteserver {

struct AnswerPacker::State {
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> packedHead;  // what the stream gave out for the head
    z_stream stream{};
    std::uint64_t used = 0;
    ~State() { deflateEnd(&stream); }
};

namespace {

// Feeds `in` to the stream, its output appended to `out` (room made as it goes).
bool Feed(z_stream& s, const std::uint8_t* in, std::size_t size, int flush, std::vector<std::uint8_t>& out)
{
    s.next_in = const_cast<Bytef*>(in);
    s.avail_in = uInt(size);
    for (;;) {
        const std::size_t at = out.size();
        const std::size_t room = std::max<std::size_t>(deflateBound(&s, uLong(s.avail_in)), 64);
        out.resize(at + room);
        s.next_out = out.data() + at;
        s.avail_out = uInt(room);
        const int result = deflate(&s, flush);
        out.resize(out.size() - s.avail_out);
        if (result == Z_STREAM_END)
            return true;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        if (s.avail_in == 0 && flush == Z_NO_FLUSH && s.avail_out != 0)
            return true;
    }
}

}  // namespace

AnswerPacker::AnswerPacker(std::size_t mostKept, std::size_t keepFrom)
    : m_mostKept(mostKept), m_keepFrom(std::max(keepFrom, kTail + 1))
{
}

AnswerPacker::~AnswerPacker() = default;

std::size_t AnswerPacker::KeptStates()
{
    std::lock_guard hold(m_lock);
    return m_kept.size();
}

bool AnswerPacker::Pack(const std::vector<std::uint8_t>& answer, std::vector<std::uint8_t>& packed)
{
    packed.clear();
    std::lock_guard hold(m_lock);
    if (answer.size() < m_keepFrom || m_mostKept == 0) {
        uLongf size = compressBound(uLong(answer.size()));
        packed.resize(size);
        if (compress(packed.data(), &size, answer.data(), uLong(answer.size())) != Z_OK)
            return false;
        packed.resize(size);
        return true;
    }
    const std::size_t headSize = answer.size() - kTail;
    const auto same = std::find_if(m_kept.begin(), m_kept.end(), [&](const std::unique_ptr<State>& k) {
        return k->head.size() == headSize && std::memcmp(k->head.data(), answer.data(), headSize) == 0;
    });
    z_stream s{};
    if (same != m_kept.end()) {
        if (deflateCopy(&s, &(*same)->stream) != Z_OK)
            return false;
        (*same)->used = ++m_uses;
        packed = (*same)->packedHead;
        ++m_reused;
    } else {
        if (deflateInit(&s, Z_DEFAULT_COMPRESSION) != Z_OK)
            return false;
        auto kept = std::make_unique<State>();
        if (!Feed(s, answer.data(), headSize, Z_NO_FLUSH, packed) || deflateCopy(&kept->stream, &s) != Z_OK) {
            deflateEnd(&s);
            return false;
        }
        kept->head.assign(answer.begin(), answer.begin() + std::ptrdiff_t(headSize));
        kept->packedHead = packed;
        kept->used = ++m_uses;
        // The least recently used state makes room.
        if (m_kept.size() >= m_mostKept)
            m_kept.erase(std::min_element(m_kept.begin(), m_kept.end(),
                                          [](const auto& a, const auto& b) { return a->used < b->used; }));
        m_kept.push_back(std::move(kept));
    }
    const bool done = Feed(s, answer.data() + headSize, kTail, Z_FINISH, packed);
    deflateEnd(&s);
    return done;
}

}  // namespace quoteserver
