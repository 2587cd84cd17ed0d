// Day-folder text logs: one time-stamped line appended to <folder>/<yyyymmdd>/<file>, the file
// set aside under a time-prefixed name once it passes 512 KiB.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int64_t kDatedLogMaxBytes = 524288;

// Appends "YYYY-MM-DD hh:mm:ss\t<text>" and a line break (local time). Nothing happens without
// a file name or a folder, or when the file can't be opened; a larger file is renamed to
// "YYYYmmddHHMMSS_<file>" in its day folder first and the line starts a new one. Callers keep
// passwords and codes out of the text.
void WriteDatedLog(const std::string& text, const std::string& fileName, const std::string& folder);
