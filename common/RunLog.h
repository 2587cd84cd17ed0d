// The run log Setting/runlog.dat: one dated line per entry, emptied beyond 1 MiB.
#pragma once

#include <cstdint>
#include <string>

constexpr int64_t kRunLogMaxSize = 1048576;

// Appends "YYYY-MM-DD hh:mm:ss\t<text>\r\n" (local time). The file stays open for the run; an
// entry that cannot be written is dropped and the next call tries to open the file again.
void WriteRunLog(const std::string& text);

// Closes the run log and forgets its path, so the next entry opens it again under the
// current program folder (the end of the run, and tests that move the program folder).
void CloseRunLog();
