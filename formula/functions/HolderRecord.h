// The holder of host data that a value carries: a drawing mark's bytes and number, a text and a
// series, each allocated through the host's entries.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstdint>
#include <string>

namespace formula {

struct HolderRecord {
    uint8_t bytes[4] = {}; // meanings per drawing kind
    double number = 0.0;
    std::string* text = nullptr;   // host kind 6
    int32_t count = 0;
    DoubleValue* series = nullptr; // host kind 4, count elements
};

// Releases the text (when set) and clears it.
void HolderRelease(HolderRecord& holder);
// Releases the text and the series; the count becomes 0.
void HolderReleaseAll(HolderRecord& holder);
// Replaces the text with a host copy of the given one; returns the new text or null.
std::string* HolderAttach(HolderRecord& holder, const std::string* source);
// Makes `to` a copy of `from` with copies of its text and series (what it held is released).
void CopyHolderRecord(HolderRecord& to, const HolderRecord& from);

} // namespace formula
