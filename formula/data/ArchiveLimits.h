// Counts read from an archive are checked against what is left; a count the bytes cannot hold
// fails the archive as an end of file would.
#pragma once

#include "platform/base/Archive.h"

namespace formula {

// Reads to the end and one byte past it, so the archive reports the end of file; returns false.
inline bool MarkTruncated(plat::Archive& ar)
{
    uint8_t byte;
    while (ar.readU8(byte)) {
    }
    return false;
}

} // namespace formula
