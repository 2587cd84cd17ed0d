// The markets whose quotes may be zero or negative (Setting/InfoTree.ini, "负数行情板块").
#pragma once

#include <cstdint>

// TRUE when the market word's bourse key (AND 0xFFF0, written in hexadecimal and read back as
// a decimal number) is one of the listed numbers. The list is read on first use.
bool IsInNegativeBlock(std::uint16_t market);
// Forgets the list, so the next test reads the file again (tests, a changed settings folder).
void ResetNegativeBlockList();
