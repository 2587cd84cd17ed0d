// Stores or loads an object behind the program's 16-byte archive header: the store writes a
// temporary file beside the target and renames it over; a damaged file is set aside as ".bad".
#pragma once

#include <string>

class CKtBase;

// The largest archive file that is read.
inline constexpr unsigned long long kSerializeFileMaxBytes = 64ull * 1024 * 1024;

// load false: stores the object into the file (false when it can't be written whole; the old
// file then stays as it was). load true: loads it (false for a missing, unreadable or damaged
// file; a damaged one is renamed to its name + ".bad", and what the object read before the
// fault stays with it).
bool SerializeFile(CKtBase& object, const std::string& path, bool load);
