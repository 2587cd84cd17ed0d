// The instrument part of a stored indicator template: "<layout>|A,M,C" read back.
#pragma once

#include <cstdint>
#include <string>

struct CodeInfo;

struct TemplateInfo {
    int type = 0;               // low 16 bits of A: 0 general, 1 one instrument only
    int second = 0;             // high 16 bits of A (the flag word)
    std::int16_t market = 0;    // M
    std::string code;           // the first six characters of C
};

// False when the value has no "|" or fewer than three non-empty fields after it.
bool ReadTemplateInfo(const std::string& value, TemplateInfo* info);
// The template `key` of `section` in AdvanceFile.cfg: its instrument, type and flag word.
bool ParseTemplateValue(const std::string& section, const std::string& key, CodeInfo* code, int* type, int* flag);
