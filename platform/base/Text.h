// Text helpers: GBK <-> UTF-8 conversion, GBK character boundaries, narrow case-insensitive compare.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// GBK (read as GB18030, its superset, so every GBK byte string round-trips) to UTF-8.
// Bytes that are no valid character become '?'; a double-byte character cut at the end is dropped.
std::string fromGbk(std::string_view gbk);

// UTF-8 to GBK (GB18030). Characters outside GBK are written as GB18030 four-byte sequences;
// invalid UTF-8 bytes become '?'.
std::string toGbk(std::string_view utf8);

// True for a byte that starts a GBK double-byte character (0x81..0xFE).
constexpr bool isGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the GBK character that starts at gbk[pos] (1, 2 or 4 for GB18030);
// 1 for a lead byte without a valid follower, so a walk always moves on.
std::size_t gbkCharLength(std::string_view gbk, std::size_t pos);

// Longest prefix of a GBK byte string that holds at most maxBytes bytes and never splits a
// character.
std::string_view gbkCut(std::string_view gbk, std::size_t maxBytes);

// Longest prefix of a UTF-8 string of at most maxBytes bytes that never splits a character.
std::string_view utf8Cut(std::string_view utf8, std::size_t maxBytes);

// Characters (code points) of a UTF-8 string, and its first n characters (all when fewer);
// a stray continuation byte counts with the character before it.
std::size_t utf8CharCount(std::string_view utf8);
std::string_view utf8FirstChars(std::string_view utf8, std::size_t n);

// The UTF-8 bytes of one code point (a typed character); empty past U+10FFFF.
std::string utf8OfCodePoint(std::uint32_t cp);

// A UTF-8 text as code points (positions that count characters, as editors do), and back. A
// malformed byte stands for U+FFFD.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::string codePointsToUtf8(std::u32string_view text);

// Byte count of the text once converted to GBK.
std::size_t gbkLength(std::string_view utf8);

// Case-insensitive compare that folds ASCII letters only (to lower case, like the original
// platform's narrow compare); other bytes compare as unsigned values. <0, 0 or >0.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

// ASCII-only case mapping; bytes >= 0x80 are left alone, so UTF-8 stays intact.
std::string toLowerAscii(std::string_view s);
std::string toUpperAscii(std::string_view s);

// Strict UTF-8 test: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s);
// The text with every byte that starts no valid sequence (by the test above) replaced by '?'.
std::string repairUtf8(std::string_view s);

// UTF-16 code units (little- or big-endian, an odd last byte ignored) to UTF-8; an unpaired
// surrogate becomes '?'.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Bytes of a text file to UTF-8: a UTF-8 byte-order mark is dropped; a UTF-16 one (either byte
// order) makes the rest UTF-16 text; valid UTF-8 is kept as it is, UTF-8 with a few bad bytes
// has them as '?', anything else is taken as GBK and converted. So files written on the
// original platform, wide ones too, still read.
std::string textFileToUtf8(std::string_view bytes);

// The encoding a text file was found in, so a rewrite keeps it.
enum class TextEncoding { utf8, utf8WithMark, utf16Le, utf16Be, gbk };

struct TextFileText {
    std::string text;  // as UTF-8
    TextEncoding encoding = TextEncoding::utf8;
    // False when some bytes could not be read as text of that encoding (they stand as '?' or
    // are dropped): such a file must not be rewritten from this text.
    bool whole = true;
};

// textFileToUtf8's reading, also telling the encoding and whether the file read whole. A file
// that is UTF-8 but for a few bytes is damaged UTF-8, not GBK: its text is the UTF-8 with those
// bytes as '?', where reading it as GBK would garble every character; so is UTF-8 cut inside its
// last character (its text without that part).
TextFileText decodeTextFile(std::string_view bytes);

// Whether a decoded text file looks as a program's write of it leaves it: every byte read, no
// control bytes but tab, CR and LF (a zero-filled stretch), and, read as GBK, no sign of an
// ASCII byte with its high bit flipped: a two-byte character whose second byte is ASCII, alone
// between ASCII characters, whose first byte is a byte of text with the high bit set. Every
// other GBK character reads as written, those with an ASCII second byte too. A lone such
// character among ASCII text can't be told from a flip and is taken as one. bytes are the
// file's, read the text.
bool readsAsWritten(std::string_view bytes, const TextFileText& read);

// UTF-8 text as the bytes of a text file in that encoding, byte-order mark included.
std::string encodeTextFile(std::string_view utf8, TextEncoding encoding);

// Blanks (space, tab) trimmed at both ends; trimWhite also trims CR, LF, VT and FF.
std::string_view trimBlanks(std::string_view s);
std::string_view trimWhite(std::string_view s);

// The bytes as lower-case hexadecimal digits, two a byte (digests, salts).
std::string toHex(const unsigned char* bytes, std::size_t size);

} // namespace plat
