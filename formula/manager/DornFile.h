// Formula files of another vendor's analysis program (*.FNC): the records parsed from the file's
// bytes with every read kept inside the record's limit and the file, and their import records.
#pragma once

#include "formula/engine/FormulaImportRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace formula {

// Layout of the file and its records.
inline constexpr size_t kDornCountAt = 8;
inline constexpr size_t kDornTableAt = 20;
inline constexpr size_t kDornHeaderBytes = 30;
inline constexpr size_t kDornTypeAt = 4;
inline constexpr size_t kDornNameAt = 8;
inline constexpr size_t kDornParamCountAt = 26;
inline constexpr size_t kDornParamBytes = 32;
inline constexpr int kDornParamsTaken = 4;
// A parameter entry: the name (zero-terminated within 16 bytes), then the default value, the
// minimum and the maximum as 32-bit floats.
inline constexpr size_t kDornParamNameBytes = 16;
inline constexpr size_t kDornParamValueAt = 16;
inline constexpr size_t kDornParamMinAt = 20;
inline constexpr size_t kDornParamMaxAt = 24;
// Block 4: 13 fixed bytes with the text's length at byte 9; its first word is 9 in the first
// layout, whose block 1 starts 32 bytes after the value block (the other layout: 28).
inline constexpr size_t kDornBlock4Fixed = 13;
inline constexpr size_t kDornBlock4LengthAt = 9;
inline constexpr uint32_t kDornBlock4Mark = 9;
inline constexpr size_t kDornFirstLayoutGap = 32;
inline constexpr size_t kDornSecondLayoutGap = 28;
inline constexpr uint32_t kDornNoGroup[3] = {0, 8, 784};
// Record type 1 (trading system) has no value block.
inline constexpr int32_t kDornTypeSystem = 1;

// One parameter entry of a record.
struct DornParam {
    std::span<const uint8_t> bytes;
};

// One parsed record: its header and the pieces found in the file's bytes; a block is empty
// when it is missing. The spans point into the bytes the record was parsed from.
struct DornExpress {
    std::span<const uint8_t> header;
    std::vector<DornParam> params;
    std::span<const uint8_t> block1, block2, block3, block4, last;
    bool hasLast = false;

    int32_t Type() const;
    // The name (GBK in the file) as UTF-8.
    std::string Name() const;
    // The group of the last block, empty when there is none.
    std::string Group() const;
    // What the engine loads into a formula.
    FormulaImportRecord ToImportRecord() const;
};

// A foreign file: its bytes and the records that passed their checks.
struct DornFile {
    std::vector<uint8_t> bytes;
    std::vector<DornExpress> records;
};

// Parses a file's bytes (they are kept in the result). Nothing when the count or the first
// position fails its check; records that fail theirs are dropped.
std::optional<DornFile> ParseDornFile(std::vector<uint8_t> bytes);

// The key of a record in an expression map: the kind digit of its type, then its name.
std::string DornKey(const DornExpress& record);

} // namespace formula
