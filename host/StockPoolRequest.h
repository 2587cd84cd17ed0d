// The 64-byte server screening request (type 0x0408, the serial at 2, the tag at 4, its length
// at 16 and the condition's name at 24, cut at 32 bytes of GBK, unterminated when it fills
// them). The frame's stock pool asks with its command as the tag and "系统股票池" as the name; a
// dialog gives its own handle, so the frame never takes its answers for the stock pool.
#pragma once

#include "host/CommandIds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint16_t kStockPoolRequestType = 0x0408;
inline constexpr std::size_t kStockPoolRequestSize = 64;
inline constexpr std::uint32_t kStockPoolRequestTag = kCmdStockPool;
inline constexpr const char* kStockPoolRequestName = "系统股票池";
std::vector<std::uint8_t> BuildStockPoolRequest(std::uint8_t serial, std::uint32_t tag = kStockPoolRequestTag,
                                                const std::string& name = kStockPoolRequestName);
