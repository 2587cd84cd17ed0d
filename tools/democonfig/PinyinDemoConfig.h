// Setting/pyjc.dat of the demo run: the pinyin initials table an installation ships, so that the
// instruments the stand-in lists get their pinyin abbreviation.
#pragma once

#include <string>

// The file's text (UTF-8): sections "A" ... "Z", each key of its letter listing the GB2312
// level-1 characters whose reading begins with it.
std::string PinyinDemoTableText();
// Writes the file into the program folder when it has none; false when it cannot be written.
bool WritePinyinDemoConfig(const std::string& programFolder);
