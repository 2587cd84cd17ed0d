// What a page, view or grid shows: the 168-byte current-code record pages pass by value.
#pragma once

#include <cstdint>

#include "formula/data/FormulaParamInfo.h"

// first: the kind; second: the class bits; then the code and the block or list name.
using RequestInfo = formula::FormulaParamInfo;

// Source classes (class bits & 0x0F00).
inline constexpr std::uint32_t kSourceClassMask = 0x0F00;
inline constexpr std::uint32_t kSourceMarket = 0x100;
inline constexpr std::uint32_t kSourceBlock = 0x200;
inline constexpr std::uint32_t kSourceCodeList = 0x300;
inline constexpr std::uint32_t kSourceNamedList = 0x400;
// The kind that asks for a block by name.
inline constexpr std::int32_t kRequestKindBlock = 272;

inline std::uint32_t RequestClassBits(const RequestInfo& info) { return static_cast<std::uint32_t>(info.second); }
inline std::uint32_t RequestSourceClass(const RequestInfo& info) { return RequestClassBits(info) & kSourceClassMask; }
inline void SetRequestClassBits(RequestInfo& info, std::uint32_t bits) { info.second = static_cast<std::int32_t>(bits); }
