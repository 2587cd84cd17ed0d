// The condition on one formula line: a kind byte and two value texts (numbers or line names).
#pragma once

#include "platform/base/Archive.h"

#include <cstdint>
#include <string>
#include <utility>

namespace formula {

struct LineCondition {
    uint8_t kind = 0;
    std::string value1 = "5";
    std::string value2 = "5";

    // Kind byte, then both texts as counted strings. Loading keeps the record when the archive
    // fails; false then.
    bool Serialize(plat::Archive& ar)
    {
        if (ar.isStoring()) {
            ar.writeU8(kind);
            ar.writeString(value1);
            ar.writeString(value2);
            return ar.ok();
        }
        LineCondition read;
        ar.readU8(read.kind);
        ar.readString(read.value1);
        ar.readString(read.value2);
        if (ar.failed())
            return false;
        *this = std::move(read);
        return true;
    }
};

} // namespace formula
