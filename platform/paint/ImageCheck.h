// Checks of image file headers against the bytes present, before a decoder sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif, Ico, Tiff };

// The format named by the leading bytes.
ImageFormat sniffImageFormat(const std::uint8_t* data, std::size_t size);

// Whether every length, count and offset of the headers fits in size bytes (a truncated file
// fails); on failure why tells the reason.
bool checkImageData(ImageFormat format, const std::uint8_t* data, std::size_t size, std::string& why);

// Name of the format for the decoders ("bmp", "png", ...); empty for Unknown.
const char* imageFormatName(ImageFormat format);

} // namespace plat
