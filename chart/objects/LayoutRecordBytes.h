// Little-endian fields and NUL-padded GBK texts of the fixed-size layout records.
#pragma once

#include <cstdint>
#include <string>

// The i32 at p, little-endian.
std::int32_t LayoutRecordGetI32(const std::uint8_t* p);
void LayoutRecordPutI32(std::uint8_t* p, std::int32_t value);
// The text of a NUL-padded GBK field of size bytes, as UTF-8 (untrimmed).
std::string LayoutRecordFieldText(const std::uint8_t* p, int size);
