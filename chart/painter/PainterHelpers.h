// Small helpers of the painter: value checks before drawing, padded text extents, record fills.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/paint/Dc.h"

class CGraphics;

// True when every record's first 32-bit value is neither no-value mark; false at the first one
// that is (or at a null record).
bool AllValidInts(const CGraphics* painter, std::initializer_list<const std::int32_t*> records);
// The same for doubles.
bool AllValidDoubles(const CGraphics* painter, std::initializer_list<const double*> values);
// The text's extent in the font, 3 pixels larger each way when the text is not empty.
plat::Size MeasureTextPadded(plat::Size* out, const std::string& text, plat::Dc* dc, const plat::Font* font);

// Sets the three 32-bit fields of a record to v.
template <typename Record>
void SetTriple(Record* record, std::int32_t v)
{
    static_assert(sizeof(Record) == 3 * sizeof(std::int32_t), "a record of three 32-bit fields");
    if (!record)
        return;
    record->first = v;
    record->second = v;
    record->third = v;
}

inline float CeilF(float v) { return std::ceil(v); }
