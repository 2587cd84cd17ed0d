// The file names of the programs installed side by side in the program folder, for the programs
// that start or look for one another.
#pragma once

// The terminal.
inline constexpr const char* kMainProgramFileName = "orvex";
