// One request record of the drawing tools to their view's line settings: a kind, the data it
// points to and that data's size in bytes.
#pragma once

#include <cstdint>

struct DrawLineRequest {
    int kind = 0;
    void* data = nullptr;
    int size = 0;
};

// Kinds of request records.
inline constexpr int kDrawLineInvalidate = 1;   // object repainted after OK
inline constexpr int kDrawLineFigure = kDrawLineInvalidate;  // the tool's figure, the same record
inline constexpr int kDrawLinePen = 2;          // 16-byte pen block
inline constexpr int kDrawLineName = 3;         // "allline", "Text" or the tool's section
inline constexpr int kDrawLineRatio = 4;        // twelve doubles
inline constexpr int kDrawLineStyle = 16;       // the tool's 32-bit style word
inline constexpr int kDrawLineObject = 32;      // the drawing object whose settings are saved
inline constexpr int kDrawLineText = 48;        // text for the text-font or line-type page
inline constexpr int kDrawLineTrading = 80;     // a draw-line trading window instead of a sheet
inline constexpr int kDrawLineFont = 96;        // the tool's DrawLineFont (face, size, type): the text page first
inline constexpr int kDrawLineFill = 112;       // int32 fill flag for the line-type page
inline constexpr int kDrawLineRange = 128;      // application-range block
inline constexpr int kDrawLinePeriods = kDrawLineRange;  // the tool's 11 period flags, the same record
inline constexpr int kDrawLineSecond = 144;     // second block of the ratio page
inline constexpr int kDrawLineAlertPrice = 145; // double: the alert page is the only page
inline constexpr int kDrawLineAlertValue = 146; // int for the alert page
inline constexpr int kDrawLineAlertFlags = 147; // 16-bit value for the alert page
