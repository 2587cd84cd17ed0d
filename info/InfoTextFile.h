// Writing a text as the whole of a file, as the information pages do.
#pragma once

#include <string>

// The text becomes the whole file in one atomic write; true on success (a failure leaves the
// old file as it was).
bool WriteTextFile(const std::string& text, const std::string& path);
