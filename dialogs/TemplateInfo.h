// The instrument part of a stored indicator template: "<layout>|A,M,C" read back.
#pragma once

#include <cstdint>
#include <string>

struct TemplateInfo {
    int type = 0;               // low 16 bits of A: 0 general, 1 one instrument only
    int second = 0;             // high 16 bits of A
    std::int16_t market = 0;    // M
    std::string code;           // C
};

// False when the value has no "|" or fewer than three fields after it.
bool ReadTemplateInfo(const std::string& value, TemplateInfo* info);
