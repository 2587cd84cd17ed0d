// Small text helpers shared by many subsystems: splitting, trimming, colours, safe names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Splits text at every occurrence of separator; the array is cleared first. The rest after
// the last separator is always added, also when empty, so "" gives one empty piece and an
// empty separator gives the whole text. Returns the number of pieces.
int SplitStringToArray(const std::string& text, const std::string& separator,
                       std::vector<std::string>& out);

// Cuts the file-name part of path at its first character among / \ : * ? " < > |, keeping
// folder and extension. Always TRUE.
bool BuildSafeFilePath(std::string& path);

// Copies at most length bytes of source (stopping at a zero byte) into target, drops trailing
// spaces and ends it with a zero. target must hold length + 1 bytes. Returns target.
char* CopyTrimmedText(char* target, const char* source, int length);

// "r,g,b" as the colour 0x00BBGGRR, each part taken modulo 256; the default for an empty text.
uint32_t ParseColorText(const std::string& text, uint32_t defaultColor);

// TRUE when an entry, read as a hexadecimal number, equals value (compared as 16-bit).
bool HexListContains(const std::vector<std::string>& entries, uint16_t value);

// The pinyin initials of the Chinese characters of text (GB2312 level 1); other characters
// are copied. A Chinese character without an initial ends the result.
std::string GetPinyinInitials(const std::string& text);
