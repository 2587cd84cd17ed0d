// Whole reads and writes on a POSIX file descriptor, retried across signals and short counts.
#pragma once

#include <cstddef>

namespace plat {

// True when all `size` bytes were written.
bool writeFully(int fd, const void* data, std::size_t size);

// True when all `size` bytes were read; an early end of file is a failure.
bool readFully(int fd, void* data, std::size_t size);

} // namespace plat
