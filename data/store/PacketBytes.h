// Little-endian words at byte offsets of request and answer packets; callers check the bounds.
#pragma once

#include <cstdint>
#include <cstring>

namespace pkt {

template <typename T>
inline T Get(const uint8_t* p, std::size_t at)
{
    T v{};
    std::memcpy(&v, p + at, sizeof v);
    return v;
}
template <typename T>
inline void Put(uint8_t* p, std::size_t at, T v)
{
    std::memcpy(p + at, &v, sizeof v);
}
inline int16_t I16(const uint8_t* p, std::size_t at) { return Get<int16_t>(p, at); }
inline uint16_t U16(const uint8_t* p, std::size_t at) { return Get<uint16_t>(p, at); }
inline int32_t I32(const uint8_t* p, std::size_t at) { return Get<int32_t>(p, at); }

} // namespace pkt
