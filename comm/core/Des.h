// The DES block cipher on one 8-byte block, both directions, bits taken most significant first.
#pragma once

#include <array>
#include <cstdint>

using DesBlock = std::array<std::uint8_t, 8>;

DesBlock DesEncrypt(const DesBlock& key, const DesBlock& block);
// The inverse cipher: the round keys applied in reverse order.
DesBlock DesDecrypt(const DesBlock& key, const DesBlock& block);
