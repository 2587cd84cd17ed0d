// The time-stamped log writer: "[YYYY-MM-DD hh:mm:ss] " + text + CRLF, capped in size.
#pragma once

#include <cstdint>

// Size cap of a timed log file: a longer file is emptied before the next line.
constexpr int64_t kTimedLogMaxSize = 3 * 1024 * 1024;

// Appends exactly length bytes of text as one line to the log file at path. Nothing happens
// for a null text or path, a length of 0 or less, or a file that cannot be opened.
void WriteTimedLog(const char* text, int length, const char* path);

// Optional buffer that receives a zero-filled copy of each text written (null: none).
void SetTimedLogLastText(char* buffer, int size);
