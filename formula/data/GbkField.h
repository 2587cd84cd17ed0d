// Fixed-size GBK text fields of exchanged images, read and written from UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace formula {

// The field's text up to its first NUL or its size, as UTF-8.
std::string ReadGbkField(const char* field, std::size_t size);
// The text as GBK, cut on a character boundary to at most size bytes (limit bytes when given:
// then a NUL always follows); the bytes after the text are zeroed. Returns the bytes written.
std::size_t WriteGbkField(char* field, std::size_t size, const std::string& utf8, std::size_t limit = 0);

} // namespace formula
