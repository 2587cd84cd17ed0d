// The 8-byte instrument key: a market word and a 6-character code.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct CodeInfo {
    static constexpr int kCodeLength = 6;
    static constexpr int kImageSize = 8;

    uint16_t market = 0;
    char code[kCodeLength] = {};

    CodeInfo() = default;
    // Code text is copied up to 6 bytes; a shorter text leaves NULs (callers pad with spaces).
    CodeInfo(uint16_t marketWord, std::string_view codeText);

    // The code text: the code bytes up to the first NUL, at most 6; padding spaces stay.
    static std::string GetCodeText(const CodeInfo* info);
    std::string codeText() const { return GetCodeText(this); }

    void setCode(std::string_view codeText);
    bool isEmpty() const;

    // The little-endian image used in requests and files.
    void toBytes(uint8_t* out) const;
    static CodeInfo fromBytes(const uint8_t* in);
    // Whether an image's 6 code bytes are printable text ended by NULs only: what a written
    // key holds; anything else is a cut or foreign record read as a key.
    static bool IsCodeTextImage(const uint8_t* image);

    friend bool operator==(const CodeInfo& a, const CodeInfo& b)
    {
        return a.market == b.market && std::memcmp(a.code, b.code, kCodeLength) == 0;
    }
};

static_assert(CodeInfo::kImageSize == 2 + CodeInfo::kCodeLength);

// Same market word and same code; false when either is null.
inline bool IsSameCode(const CodeInfo* a, const CodeInfo* b) { return a && b && *a == *b; }
