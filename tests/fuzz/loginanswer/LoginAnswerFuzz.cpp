// libFuzzer target: the optional tail blocks of a login answer, read from an answer of any
// length whose event length field says anything.
#include "common/QuoteFields.h"

#include "FuzzSupport.h"

#include <array>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::int32_t eventLength;
    std::memcpy(&eventLength, data, 4);
    const std::vector<std::uint8_t> answer(data + 4, data + size); // exact size: overreads show
    std::array<std::uint8_t, kLoginExtraA> a{};
    std::array<std::uint8_t, kLoginExtraB> b{};
    std::array<std::uint8_t, kLoginExtraC> c{};
    ReadLoginAnswerExtras(answer.empty() ? nullptr : answer.data(), answer.size(), eventLength, a.data(), b.data(),
                          c.data());
    ReadLoginAnswerExtras(answer.empty() ? nullptr : answer.data(), answer.size(), static_cast<std::int32_t>(answer.size()),
                          a.data(), b.data(), c.data());
    return 0;
}
