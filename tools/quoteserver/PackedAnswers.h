// The stand-in's packing of long answers: the bytes zlib's compress() gives, made faster for an
// answer that repeats one packed before but for its end (a download's history at each start of
// a terminal differs only in today's bar).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quoteserver {

class AnswerPacker {
public:
    // Answers from `keepFrom` bytes on keep the packer's state after all but their last
    // `kTail` bytes, at most `mostKept` of them (each about 300 KB for a 40 KB answer).
    explicit AnswerPacker(std::size_t mostKept = 128, std::size_t keepFrom = 16 * 1024);
    ~AnswerPacker();
    AnswerPacker(const AnswerPacker&) = delete;
    AnswerPacker& operator=(const AnswerPacker&) = delete;

    // The bytes compress() makes of `answer`, into `packed`; false where zlib fails.
    bool Pack(const std::vector<std::uint8_t>& answer, std::vector<std::uint8_t>& packed);
    // How many answers went on from a kept state, and how many states are kept (the tests).
    std::uint64_t Reused() const { return m_reused; }
    std::size_t KeptStates();

    static constexpr std::size_t kTail = 256;

private:
    struct State;
    std::mutex m_lock;
    std::vector<std::unique_ptr<State>> m_kept;
    std::size_t m_mostKept;
    std::size_t m_keepFrom;
    std::uint64_t m_reused = 0;
    std::uint64_t m_uses = 0;
};

}  // namespace quoteserver
