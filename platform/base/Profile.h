// Private-profile (ini file) functions with the semantics the system's code relies on.
//
// File format and matching:
// - "[section]" lines open sections, "key=value" lines hold entries; white space around
//   section names, keys and values is trimmed (in the names a call gives as well, so what a
//   write puts reads back); a value enclosed in a matching pair of double or single quotes is
//   read without them.
// - Section and key names match without regard to case (ASCII letters); the first match wins
//   when a file holds duplicates (first section of that name, first key of that name in it).
// - Lines starting with ';' are comments; lines before the first section are ignored; a line
//   without '=' inside a section is a key with an empty value. CRLF or LF line ends.
// - Files are read as UTF-8 when the bytes are valid UTF-8, otherwise as GBK (plat::decodeTextFile);
//   they are written back in the encoding they were read in (UTF-8 for a new file), the whole file
//   rewritten atomically, keeping the order of lines and comments and the file's line ends (CRLF
//   for a new file).
// - A file that can't be read whole (damaged UTF-8, bytes that are no GBK character, or one
//   marked with expectWrittenWhole that is not as the program writes it) is set aside as "<name>.bad" at its first read
//   (plat::setAsideDamagedFile, which names it to the program's notice) and from then on reads
//   as missing: the defaults, and a fresh file at the next write. One that can't be moved is
//   read as far as it goes and never rewritten: every write to it is false.
// - Paths may use "\\" and are looked up case-insensitively (plat::resolvePath).
// - Calls are serialised inside the process, so threads can read and write one file at a time;
//   between processes only for files marked with shareWithOtherProcesses.
//
// "Null" arguments of the original are std::nullopt here: writeString with a null key deletes
// the section, with a null value deletes the key.
#pragma once

#include "platform/base/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::profile {

// The value of a key, or the default when the file, section or key is missing.
std::string readString(std::string_view section, std::string_view key, std::string_view def,
                       std::string_view file);

// As readString, but limited like the original's buffer of `size` characters: at most size-1
// bytes are kept (never splitting a UTF-8 character); size 0 gives "".
std::string readString(std::string_view section, std::string_view key, std::string_view def,
                       std::string_view file, std::size_t size);

// The integer of a key: blanks, an optional sign, then the leading digits ("12abc" is 12, "-5"
// is -5, "abc" is 0); "0x" before hexadecimal digits, "0o" before octal and "0b" before binary
// ones ("0x1F" is 31, "-0x10" is -16), as files written by the original hold them. A missing key
// or an empty value gives the default. Numbers beyond 32 bits wrap as on the original.
int readInt(std::string_view section, std::string_view key, int def, std::string_view file);

// Writes key=value into the section, creating the file and the section when missing (the
// folder must exist); an existing key keeps its place and the file's spelling. A new key goes
// after the last entry of the (first) section, a new section at the end of the file.
// key == nullopt deletes every section of that name; value == nullopt deletes the key from
// every section of that name (so no duplicate shows up in its place). Deleting what is not
// there is true and writes nothing. False when the file cannot be read or written, and for
// names or values that would change the file's structure: a line break anywhere, an empty
// key, '=' in a key, a key starting with '[' or ';', ']' in a section name or an empty section
// name; and for names or values that are not valid UTF-8.
bool writeString(std::string_view section, std::optional<std::string_view> key,
                 std::optional<std::string_view> value, std::string_view file);
bool writeInt(std::string_view section, std::string_view key, int value, std::string_view file);

// Marks a file that other processes rewrite too (a settings file two programs share): from now
// on each rewrite of it in this process holds a lock between processes, taken before the file is
// read and released after the new file is in place, so concurrent writers lose no keys. The
// lock file, ".<name>.lock" (mode 0600), stays beside it.
void shareWithOtherProcesses(std::string_view file);

// Marks a file only the program writes (records it alone reads back, or a file it ships): as its
// writes leave it, the file ends with a line end and holds only blank lines, comments, "[name]"
// sections and "key=value" entries, with no control bytes. One that doesn't (empty, cut inside
// a line, zero-filled, a line that is none of these) counts as damaged, as does one read as GBK
// that holds a character whose second byte is ASCII, which is what a flipped ASCII byte makes.
void expectWrittenWhole(std::string_view file);

// Shorthands for the two null cases of writeString.
bool deleteSection(std::string_view section, std::string_view file);
bool deleteKey(std::string_view section, std::string_view key, std::string_view file);

// Makes the (first) section of that name hold exactly these entries, in this order, in one
// atomic rewrite: its old lines (comments too) go, other sections stay; a missing section is
// added at the end, a missing file created. False, writing nothing, for any name or value that
// writeString refuses, and when the file cannot be read or written.
bool replaceSection(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& entries,
                    std::string_view file);

// Puts the named sections (first section of each name, with its lines) in the given order into
// the places those sections hold, in one rewrite; other sections and lines stay where they are.
// Names the file lacks are skipped, a name given twice counts once. True when nothing had to
// move; false when the file cannot be read or written.
bool orderSections(const std::vector<std::string>& order, std::string_view file);

// Section names in file order (duplicates included, as the file holds them).
std::vector<std::string> sectionNames(std::string_view file);
// Key names of the (first) section of that name, in file order.
std::vector<std::string> keyNames(std::string_view section, std::string_view file);
// The entries of the section as "key=value" lines (trimmed, quotes kept), in file order.
std::vector<std::string> readSection(std::string_view section, std::string_view file);
// The entries of the section as key/value pairs in file order; values as readString gives them,
// or with unquoted false as they stand (trimmed).
std::vector<std::pair<std::string, std::string>> sectionEntries(std::string_view section,
                                                                std::string_view file,
                                                                bool unquoted = true);

// The file's text as the functions above read it (UTF-8, its own line ends), for a caller that
// walks the lines itself; read from the disk once per version. Empty for a missing file.
std::string fileText(std::string_view file);

// True when the file holds a section of that name / a key of that name in it.
bool hasSection(std::string_view section, std::string_view file);
bool hasKey(std::string_view section, std::string_view key, std::string_view file);

// An ini file held in memory for many reads and writes with one atomic save, where a call per
// entry would rewrite the whole file each time (hundreds of entries at start and close). Reads
// and writes follow the functions above; the file is read by load and written only by save.
// One thread at a time.
class Document {
public:
    // Reads the file; a missing file is an empty document. False when it can't be read. A file
    // that doesn't read whole is set aside and loads empty; one that can't be moved loads as far
    // as it reads, but save then refuses to write it.
    bool load(std::string_view file);
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    int readInt(std::string_view section, std::string_view key, int def) const;
    // writeString's rules and nulls; false for what writeString refuses, with nothing changed.
    bool writeString(std::string_view section, std::optional<std::string_view> key,
                     std::optional<std::string_view> value);
    bool isDirty() const { return m_dirty; }
    // Writes the document over the file in one atomic write when anything changed, in the
    // file's encoding; true when written or unchanged, false when the write failed or the file
    // didn't read whole (the file stays as it was).
    bool save();

private:
    std::string m_path;
    std::vector<std::string> m_lines;
    std::string m_eol = "\r\n";
    TextEncoding m_encoding = TextEncoding::utf8;
    bool m_exists = false;
    bool m_whole = true;
    bool m_dirty = false;
};

} // namespace plat::profile
