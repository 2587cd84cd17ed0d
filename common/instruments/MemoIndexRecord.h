// One note's record of a per-instrument memo index file Memo/<code>/<code>.idx.
#pragma once

#include <cstdint>
#include <string>

// 335 bytes in the file, little-endian, GBK text, reserved bytes zero: the state at 2, the
// title at 5 (64 bytes, zero-padded), the date at 195 and the creation time at 199.
struct MemoIndexRecord {
    static constexpr int kImageSize = 335;
    static constexpr int kStateAt = 2;
    static constexpr int kTitleAt = 5;
    static constexpr int kTitleBytes = 64;
    static constexpr int kDateAt = 195;
    static constexpr int kCreatedAt = 199;
    // The state in memory; the file always holds kSaved.
    static constexpr std::uint8_t kSaved = 0;
    static constexpr std::uint8_t kChanged = 1;
    static constexpr std::uint8_t kNew = 255;

    std::uint8_t state = kSaved;
    std::string title;           // UTF-8; its GBK form is cut to 64 bytes when written
    std::int32_t dateNumber = 0; // year x 10000 + month x 100 + day
    std::int32_t created = 0;    // seconds since 1970 (UTC); names the note's text file

    // A record from its 335-byte image (state kSaved; a title without terminator ends with
    // its field).
    static MemoIndexRecord FromBytes(const std::uint8_t* image);
    // The 335-byte image: state 0, the title cut at a character boundary.
    void ToBytes(std::uint8_t* image) const;
    std::string ToBytes() const;

    // What the charts read: the date and the title.
    std::int32_t date() const { return dateNumber; }
    const std::string& text() const { return title; }
};
