// Ini files read and rewritten line by line, so comments and order survive a write.
#include "platform/base/Profile.h"

#include "platform/base/DamagedFiles.h"
#include "platform/base/FileStamp.h"
#include "platform/base/GatheredWrites.h"
#include "platform/base/Path.h"
#include "platform/base/PathStat.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::profile {

namespace {

// One lock for every profile call: a write is read-modify-write of the whole file.
std::recursive_mutex g_mutex;

// Files that other processes rewrite too (resolved paths, under g_mutex).
std::set<std::string> g_sharedFiles;
// Files only the program writes, which end with a line end when whole (resolved, under g_mutex).
std::set<std::string> g_wholeWrittenFiles;
// The encoding of each file set aside as damaged, which the fresh file it gets keeps.
std::map<std::string, TextEncoding> g_setAsideEncodings;

// Held around a rewrite of a shared file: an flock on ".<name>.lock" beside it, so two
// processes' rewrites follow one another instead of one losing the other's keys. The file
// itself can't carry the lock, as each rewrite replaces it by a rename.
class SharedFileLock {
public:
    SharedFileLock() = default;
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;
    ~SharedFileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    void acquire(const std::string& path)
    {
        if (m_fd >= 0 || !g_sharedFiles.count(path))
            return;
        const std::string lockPath = folderOf(path) + "." + fileName(path) + ".lock";
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return; // a folder we can't write: the rewrite fails the same way
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }

private:
    int m_fd = -1;
};

enum class Kind { blank, comment, section, key };

// What a line says; the views point into the line's text.
struct LineView {
    Kind kind = Kind::blank;
    std::string_view name;  // section name or key
    std::string_view value; // trimmed value text of a key line
};

LineView classify(std::string_view text)
{
    LineView line;
    std::string_view t = trimWhite(text);
    if (t.empty())
        return line;
    if (t[0] == ';') {
        line.kind = Kind::comment;
        return line;
    }
    if (t[0] == '[') {
        line.kind = Kind::section;
        std::string_view inner = t.substr(1);
        std::size_t close = inner.find(']');
        if (close != std::string_view::npos)
            inner = inner.substr(0, close);
        line.name = trimWhite(inner);
        return line;
    }
    std::size_t eq = t.find('=');
    std::string_view key = trimWhite(eq == std::string_view::npos ? t : t.substr(0, eq));
    if (key.empty()) {
        line.kind = Kind::comment; // "=x": no key, kept as it stands
        return line;
    }
    line.kind = Kind::key;
    line.name = key;
    if (eq != std::string_view::npos)
        line.value = trimWhite(t.substr(eq + 1));
    return line;
}

// Calls fn(line) for each line of the text, without its line end; fn returns false to stop.
template <typename Fn>
void eachLine(std::string_view text, Fn&& fn)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::size_t cut = end;
        while (cut > pos && text[cut - 1] == '\r')
            --cut;
        if (!fn(text.substr(pos, cut - pos)))
            return;
        if (lf == std::string_view::npos)
            return;
        pos = lf + 1;
    }
}

// The file's text as UTF-8; false when it exists but cannot be read. A missing file is empty.
// form, when given, receives the encoding and whether every byte was read.
// A file that doesn't read whole is set aside (plat::setAsideDamagedFile) and reads as missing,
// so every reader sees the defaults and the next write starts a fresh file in the encoding it
// had, never a rewrite of what could be read. One that can't be moved reads as far as it goes
// and stays as it is (form->whole false).
// The decoded text of each settings file read whole, while its stamp stays (under g_mutex): the
// program reads the same few files hundreds of times at start. A file changed in place within
// the file system's clock tick of its read could keep its stamp, so one changed that recently
// is read again each time; the program's own rewrites put their text here as they land.
struct CachedText {
    FileStamp stamp;
    std::string text;
    TextEncoding encoding = TextEncoding::utf8;
};
std::map<std::string, CachedText> g_texts;
std::size_t g_textBytes = 0;
std::size_t g_fileReads = 0;
constexpr std::size_t kMaxCachedTextBytes = 16u << 20;

void forgetText(const std::string& path)
{
    if (const auto it = g_texts.find(path); it != g_texts.end()) {
        g_textBytes -= it->second.text.size();
        g_texts.erase(it);
    }
}

void keepText(const std::string& path, const FileStamp& stamp, const std::string& text, TextEncoding encoding)
{
    forgetText(path);
    if (text.size() > kMaxCachedTextBytes / 4)
        return;
    if (g_textBytes + text.size() > kMaxCachedTextBytes) {
        g_texts.clear();
        g_textBytes = 0;
    }
    g_texts[path] = CachedText{stamp, text, encoding};
    g_textBytes += text.size();
}

// Whether a line is one the program writes: blank, a comment, "[name]" or "key=value".
bool wellFormedLine(std::string_view line)
{
    const std::string_view t = trimWhite(line);
    if (t.empty() || t[0] == ';')
        return true;
    if (t[0] == '[')
        return t.find(']') != std::string_view::npos;
    const std::size_t eq = t.find('=');
    return eq != std::string_view::npos && !trimWhite(t.substr(0, eq)).empty();
}

// Whether the text of a file only the program writes is as its writes leave it: read whole,
// ending with a line end (else it was cut short), every line well formed, and no sign of a
// zero-filled stretch or a flipped byte (plat::readsAsWritten).
bool writtenWhole(std::string_view bytes, const TextFileText& read)
{
    if (read.text.empty() || read.text.back() != '\n' || !readsAsWritten(bytes, read))
        return false;
    bool formed = true;
    eachLine(read.text, [&](std::string_view line) { return formed = wellFormedLine(line); });
    return formed;
}

// Whether the decoded file is all there: every byte read, and for a file only the program
// writes, as its writes leave it.
bool readsWhole(const std::string& path, std::string_view bytes, const TextFileText& read)
{
    return read.whole && (!g_wholeWrittenFiles.count(path) || writtenWhole(bytes, read));
}

// The files whose writes are gathered (GatheredWrites), by resolved path, under g_mutex: the
// text written so far, which every read here finds in place of the file's, and its bytes.
struct Gathered {
    int holders = 0;
    bool written = false;
    std::string bytes;
    std::string text;
    TextEncoding encoding = TextEncoding::utf8;
};
std::map<std::string, Gathered> g_gathered;

// Writes the bytes of a settings file; the text they hold is what the next read finds, with no
// read of the file: the stamp is of the version now in place, these bytes. changed: the bytes
// are known to differ from the file's, so they are not compared with it first.
bool writeProfileBytes(const std::string& path, const std::string& bytes, bool changed = false)
{
    if (const auto it = g_gathered.find(path); it != g_gathered.end() && !g_sharedFiles.count(path)) {
        TextFileText read = decodeTextFile(bytes);
        forgetText(path);
        it->second.written = true;
        it->second.bytes = bytes;
        it->second.text = std::move(read.text);
        it->second.encoding = read.encoding;
        return true;
    }
    forgetText(path);
    if (!(changed ? writeChangedFileAtomic(path, bytes) : writeFileAtomic(path, bytes)))
        return false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        TextFileText read = decodeTextFile(bytes);
        if (readsWhole(path, bytes, read))
            keepText(path, stampOf(st), read.text, read.encoding);
    }
    return true;
}

// known, when given, is the path's stat the caller just took (found false: nothing there).
bool loadText(const std::string& path, std::string& text, bool& exists, TextFileText* form = nullptr,
              const std::pair<bool, struct stat>* known = nullptr)
{
    text.clear();
    if (form)
        *form = TextFileText{};
    if (const auto it = g_gathered.find(path); it != g_gathered.end() && it->second.written) {
        text = it->second.text;
        exists = true;
        if (form)
            form->encoding = it->second.encoding;
        return true;
    }
    struct stat st;
    const bool found = known ? known->first : !path.empty() && ::stat(path.c_str(), &st) == 0;
    if (known && found)
        st = known->second;
    exists = found && S_ISREG(st.st_mode);
    if (!exists) {
        forgetText(path);
        if (const auto aside = g_setAsideEncodings.find(path); form && aside != g_setAsideEncodings.end())
            form->encoding = aside->second;
        return !found; // a folder of that name is an error, a missing file is not
    }
    const FileStamp stamp = stampOf(st);
    if (const auto it = g_texts.find(path); it != g_texts.end()) {
        if (it->second.stamp == stamp) {
            text = it->second.text;
            if (form)
                form->encoding = it->second.encoding;
            return true;
        }
        forgetText(path);
    }
    std::string bytes;
    ++g_fileReads;
    if (!readFile(path, bytes))
        return false;
    TextFileText read = decodeTextFile(bytes);
    read.whole = readsWhole(path, bytes, read);
    if (!read.whole && !setAsideDamagedFile(path).keptAs.empty()) {
        g_setAsideEncodings[path] = read.encoding;
        exists = false;
        read.text.clear();
        read.whole = true;
    }
    // The stamp is of the version read only when it is still the file's after the read.
    struct stat after;
    if (read.whole && exists && ::stat(path.c_str(), &after) == 0 && stampOf(after) == stamp &&
        static_cast<std::size_t>(stamp.size) == bytes.size() && isSettled(stamp))
        keepText(path, stamp, read.text, read.encoding);
    text = std::move(read.text);
    if (form) {
        form->encoding = read.encoding;
        form->whole = read.whole;
    }
    return true;
}

// loadText of a settings file by name, resolved as resolvePath resolves it, with one stat for
// a file that exists as named.
bool loadFileText(std::string_view file, std::string& text, bool& exists)
{
    std::pair<bool, struct stat> known{};
    const std::string path = resolveAndStat(file, known.second, known.first);
    return loadText(path, text, exists, nullptr, &known);
}

std::string_view unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Where the first section of a name sits among the lines: its header line and the line after
// its last. One scanner for readers and writers, so a write lands where a read looks.
struct Span {
    std::size_t header = 0;
    std::size_t end = 0;
    bool found = false;
};

template <typename Lines>
Span findSection(const Lines& lines, std::string_view section)
{
    section = trimWhite(section);
    Span span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineView v = classify(lines[i]);
        if (v.kind != Kind::section)
            continue;
        if (span.found) {
            span.end = i;
            return span;
        }
        if (equalsNoCase(v.name, section)) {
            span.found = true;
            span.header = i;
        }
    }
    span.end = lines.size();
    return span;
}

std::vector<std::string_view> viewLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    eachLine(text, [&](std::string_view line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

// Calls fn(view) for each line of the first section of that name; fn returns false to stop.
// False when the file has no such section.
template <typename Fn>
bool eachInSection(std::string_view text, std::string_view section, Fn&& fn)
{
    const std::vector<std::string_view> lines = viewLines(text);
    const Span span = findSection(lines, section);
    if (!span.found)
        return false;
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (!fn(classify(lines[i])))
            break;
    }
    return true;
}

std::optional<std::string> findValue(std::string_view text, std::string_view section, std::string_view key)
{
    key = trimWhite(key);
    std::optional<std::string> value;
    eachInSection(text, section, [&](const LineView& v) {
        if (v.kind != Kind::key || !equalsNoCase(v.name, key))
            return true;
        value = std::string(unquote(v.value));
        return false;
    });
    return value;
}

// A file held as lines for rewriting, keeping its line ends and its encoding.
struct Doc {
    std::vector<std::string> lines;
    std::string eol = "\r\n";
    TextEncoding encoding = TextEncoding::utf8;
};

Doc split(std::string_view text)
{
    Doc doc;
    std::size_t firstLf = text.find('\n');
    if (firstLf != std::string_view::npos)
        doc.eol = (firstLf > 0 && text[firstLf - 1] == '\r') ? "\r\n" : "\n";
    eachLine(text, [&](std::string_view line) {
        doc.lines.emplace_back(line);
        return true;
    });
    return doc;
}

// The file's bytes, in the encoding it was read in.
std::string join(const Doc& doc)
{
    std::string out;
    for (const std::string& l : doc.lines) {
        out += l;
        out += doc.eol;
    }
    return encodeTextFile(out, doc.encoding);
}

// A digit of the given base, or -1.
int digitOf(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'z')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

bool hasLineBreak(std::string_view s)
{
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

// The number of a value as the original reads it: sign, then a base prefix, then digits.
int parseProfileInt(std::string_view v)
{
    std::size_t i = 0;
    while (i < v.size() && static_cast<unsigned char>(v[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
        negative = v[i] == '-';
        ++i;
    }
    int base = 10;
    if (i + 1 < v.size() && v[i] == '0') {
        const char p = v[i + 1];
        base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    std::uint32_t n = 0;
    for (int d; i < v.size() && (d = digitOf(v[i], base)) >= 0; ++i)
        n = n * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

} // namespace

std::string readString(std::string_view section, std::string_view key, std::string_view def,
                       std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::string text;
    bool exists = false;
    if (!loadFileText(file, text, exists) || !exists)
        return std::string(def);
    std::optional<std::string> v = findValue(text, section, key);
    return v ? std::move(*v) : std::string(def);
}

std::string readString(std::string_view section, std::string_view key, std::string_view def,
                       std::string_view file, std::size_t size)
{
    if (size == 0)
        return std::string();
    std::string v = readString(section, key, def, file);
    return std::string(utf8Cut(v, size - 1));
}

int readInt(std::string_view section, std::string_view key, int def, std::string_view file)
{
    std::string v = readString(section, key, "", file);
    if (v.empty())
        return def;
    return parseProfileInt(v);
}

namespace {

// A line break or a stray bracket or '=' would change what the file says on the next read; a
// file holds one encoding, so text that is not UTF-8 would turn the whole file into GBK on the
// next read (callers convert GBK at their boundary).
bool sectionNameWritable(std::string_view sec)
{
    return !sec.empty() && !hasLineBreak(sec) && sec.find(']') == std::string_view::npos &&
           isValidUtf8(sec);
}

bool keyWritable(std::string_view k)
{
    // '[' or ';' first would read back as a section or a comment.
    return !k.empty() && !hasLineBreak(k) && k.find('=') == std::string_view::npos && k[0] != '[' &&
           k[0] != ';' && isValidUtf8(k);
}

bool valueWritable(std::string_view v)
{
    return !hasLineBreak(v) && isValidUtf8(v);
}

} // namespace

namespace {

// The edit of one writeString on a document's lines; the names are checked and trimmed. False
// when nothing changed.
bool editLines(Doc& doc, std::string_view sec, std::optional<std::string_view> key, std::string_view k,
               std::optional<std::string_view> value)
{
    if (!key || !value) {
        // Delete every section of that name, or the key from every section of that name.
        std::vector<std::string> kept;
        bool inSection = false;
        for (std::string& line : doc.lines) {
            LineView v = classify(line);
            if (v.kind == Kind::section)
                inSection = equalsNoCase(v.name, sec);
            bool drop = inSection && (!key || (v.kind == Kind::key && equalsNoCase(v.name, k)));
            if (!drop)
                kept.push_back(std::move(line));
        }
        const bool changed = kept.size() != doc.lines.size();
        doc.lines = std::move(kept);
        return changed;
    }

    std::string entry = std::string(k) + "=" + std::string(*value);
    const Span span = findSection(doc.lines, sec);
    if (!span.found) {
        doc.lines.push_back("[" + std::string(sec) + "]");
        doc.lines.push_back(std::move(entry));
        return true;
    }
    const std::size_t header = span.header, end = span.end;
    for (std::size_t i = header + 1; i < end; ++i) {
        LineView v = classify(doc.lines[i]);
        if (v.kind == Kind::key && equalsNoCase(v.name, k)) {
            std::string line = std::string(v.name) + "=" + std::string(*value); // the file's spelling stays
            // The same value again is no change: the file is not rewritten (nor synced) for it.
            if (line == doc.lines[i])
                return false;
            doc.lines[i] = std::move(line);
            return true;
        }
    }
    // A new key goes after the last non-blank line of the section, before blank lines that part
    // it from the next section.
    std::size_t at = end;
    while (at > header + 1 && trimWhite(doc.lines[at - 1]).empty())
        --at;
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return true;
}

// The checks every write makes of its names and value.
bool writable(std::string_view sec, std::optional<std::string_view> key, std::string_view k,
              std::optional<std::string_view> value)
{
    return sectionNameWritable(sec) && (!key || keyWritable(k)) && (!value || valueWritable(*value));
}

std::optional<std::string> findInLines(const std::vector<std::string>& lines, std::string_view section,
                                       std::string_view key)
{
    key = trimWhite(key);
    const Span span = findSection(lines, section);
    if (!span.found)
        return std::nullopt;
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const LineView v = classify(lines[i]);
        if (v.kind == Kind::key && equalsNoCase(v.name, key))
            return std::string(unquote(v.value));
    }
    return std::nullopt;
}

} // namespace

namespace {

// The file of a rewrite, read into lines under the caller's lock: false when the path is bad or
// the file can't be read (a missing file is empty, `exists` false). whole, when given, tells
// whether every byte was read; without it a file that wasn't is false too, as rewriting it from
// what was read would lose the rest.
bool loadForRewrite(std::string_view file, std::string& path, Doc& doc, bool& exists,
                    SharedFileLock* lock = nullptr, bool* whole = nullptr)
{
    path = resolvePath(file);
    if (path.empty())
        return false;
    if (lock)
        lock->acquire(path);
    std::string text;
    exists = false;
    TextFileText form;
    if (!loadText(path, text, exists, &form))
        return false;
    if (whole)
        *whole = form.whole;
    else if (!form.whole)
        return false;
    doc = split(text);
    doc.encoding = form.encoding;
    return true;
}

} // namespace

bool writeString(std::string_view section, std::optional<std::string_view> key,
                 std::optional<std::string_view> value, std::string_view file)
{
    const std::string_view sec = trimWhite(section);
    const std::string_view k = key ? trimWhite(*key) : std::string_view();
    if (!writable(sec, key, k, value))
        return false;

    std::lock_guard lock(g_mutex);
    std::string path;
    Doc doc;
    bool exists = false;
    SharedFileLock shared;
    if (!loadForRewrite(file, path, doc, exists, &shared))
        return false;
    if (!exists && !value)
        return true; // nothing to delete, and no file to create
    // An edit changed a line of the text just read, so the bytes differ from the file's.
    if (!editLines(doc, sec, key, k, value))
        return true;
    return writeProfileBytes(path, join(doc), exists);
}

bool Document::load(std::string_view file)
{
    std::lock_guard lock(g_mutex);
    m_lines.clear();
    m_eol = "\r\n";
    m_encoding = TextEncoding::utf8;
    m_dirty = false;
    m_whole = true;
    Doc doc;
    if (!loadForRewrite(file, m_path, doc, m_exists, nullptr, &m_whole))
        return false;
    m_lines = std::move(doc.lines);
    m_eol = doc.eol;
    m_encoding = doc.encoding;
    return true;
}

std::string Document::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    std::optional<std::string> v = findInLines(m_lines, section, key);
    return v ? std::move(*v) : std::string(def);
}

int Document::readInt(std::string_view section, std::string_view key, int def) const
{
    const std::string v = readString(section, key, "");
    return v.empty() ? def : parseProfileInt(v);
}

bool Document::writeString(std::string_view section, std::optional<std::string_view> key,
                           std::optional<std::string_view> value)
{
    const std::string_view sec = trimWhite(section);
    const std::string_view k = key ? trimWhite(*key) : std::string_view();
    if (!writable(sec, key, k, value))
        return false;
    Doc doc{std::move(m_lines), m_eol, m_encoding};
    const bool changed = editLines(doc, sec, key, k, value);
    m_lines = std::move(doc.lines);
    m_dirty = m_dirty || changed;
    return true;
}

bool Document::save()
{
    if (!m_dirty)
        return true;
    if (m_path.empty() || !m_whole)
        return false;
    std::lock_guard lock(g_mutex);
    SharedFileLock shared;
    shared.acquire(m_path);
    if (!writeProfileBytes(m_path, join(Doc{m_lines, m_eol, m_encoding})))
        return false;
    m_dirty = false;
    m_exists = true;
    return true;
}

GatheredWrites::GatheredWrites(const std::vector<std::string>& files)
{
    std::lock_guard lock(g_mutex);
    for (const std::string& file : files) {
        std::string path = resolvePath(file);
        if (path.empty())
            continue;
        ++g_gathered[path].holders;
        m_paths.push_back(std::move(path));
    }
}

GatheredWrites::~GatheredWrites()
{
    std::lock_guard lock(g_mutex);
    for (const std::string& path : m_paths) {
        const auto it = g_gathered.find(path);
        if (it == g_gathered.end() || --it->second.holders > 0)
            continue;
        Gathered gathered = std::move(it->second);
        g_gathered.erase(it);
        if (gathered.written)
            writeProfileBytes(path, gathered.bytes);
    }
}

std::size_t fileReadsForTests()
{
    std::lock_guard lock(g_mutex);
    return g_fileReads;
}

void forgetReadTextsForTests()
{
    std::lock_guard lock(g_mutex);
    g_texts.clear();
    g_textBytes = 0;
}

void shareWithOtherProcesses(std::string_view file)
{
    std::lock_guard lock(g_mutex);
    const std::string path = resolvePath(file);
    if (!path.empty())
        g_sharedFiles.insert(path);
}

void expectWrittenWhole(std::string_view file)
{
    std::lock_guard lock(g_mutex);
    const std::string path = resolvePath(file);
    // Only a newly marked file's text goes: it was kept as whole by the looser rule. The file is
    // marked again by every reader that names it, and its text stays read.
    if (!path.empty() && g_wholeWrittenFiles.insert(path).second)
        forgetText(path);
}

bool writeInt(std::string_view section, std::string_view key, int value, std::string_view file)
{
    return writeString(section, key, std::string_view(std::to_string(value)), file);
}

bool deleteSection(std::string_view section, std::string_view file)
{
    return writeString(section, std::nullopt, std::nullopt, file);
}

bool deleteKey(std::string_view section, std::string_view key, std::string_view file)
{
    return writeString(section, key, std::nullopt, file);
}

bool replaceSection(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& entries,
                    std::string_view file)
{
    const std::string_view sec = trimWhite(section);
    if (!sectionNameWritable(sec))
        return false;
    std::vector<std::string> body;
    body.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        const std::string_view k = trimWhite(key);
        if (!keyWritable(k) || !valueWritable(value))
            return false;
        body.push_back(std::string(k) + "=" + value);
    }

    std::lock_guard lock(g_mutex);
    std::string path;
    Doc doc;
    bool exists = false;
    SharedFileLock shared;
    if (!loadForRewrite(file, path, doc, exists, &shared))
        return false;
    const Span span = findSection(doc.lines, sec);
    if (!span.found) {
        doc.lines.push_back("[" + std::string(sec) + "]");
        for (std::string& line : body)
            doc.lines.push_back(std::move(line));
        return writeProfileBytes(path, join(doc));
    }
    // Blank lines that part the section from the next one stay.
    std::size_t tail = span.end;
    while (tail > span.header + 1 && trimWhite(doc.lines[tail - 1]).empty())
        --tail;
    auto first = doc.lines.begin() + static_cast<std::ptrdiff_t>(span.header + 1);
    doc.lines.erase(first, doc.lines.begin() + static_cast<std::ptrdiff_t>(tail));
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(span.header + 1), body.begin(),
                     body.end());
    return writeProfileBytes(path, join(doc));
}

bool orderSections(const std::vector<std::string>& order, std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::string path;
    Doc doc;
    bool exists = false;
    SharedFileLock shared;
    if (!loadForRewrite(file, path, doc, exists, &shared))
        return false;
    if (!exists)
        return true;

    // The file as chunks: the lines before the first section, then one chunk per section.
    std::vector<std::vector<std::string>> chunks(1);
    std::vector<std::string> names(1);
    for (std::string& line : doc.lines) {
        LineView v = classify(line);
        if (v.kind == Kind::section) {
            chunks.emplace_back();
            names.emplace_back(v.name);
        }
        chunks.back().push_back(std::move(line));
    }
    std::vector<std::size_t> picked;  // chunk of each listed name, in the wanted order
    for (const std::string& name : order) {
        const std::string_view want = trimWhite(name);
        for (std::size_t c = 1; c < chunks.size(); ++c) {
            if (!equalsNoCase(names[c], want))
                continue;
            if (std::find(picked.begin(), picked.end(), c) == picked.end())
                picked.push_back(c);
            break;  // only the first section of a name counts, as the readers see it
        }
    }
    std::vector<std::size_t> slots = picked;
    std::sort(slots.begin(), slots.end());
    if (slots == picked)
        return true;
    std::vector<std::vector<std::string>> moved(chunks.size());
    for (std::size_t i = 0; i < picked.size(); ++i)
        moved[slots[i]] = std::move(chunks[picked[i]]);
    for (std::size_t s : slots)
        chunks[s] = std::move(moved[s]);
    doc.lines.clear();
    for (auto& chunk : chunks) {
        for (std::string& line : chunk)
            doc.lines.push_back(std::move(line));
    }
    return writeProfileBytes(path, join(doc));
}

std::vector<std::string> sectionNames(std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    std::string text;
    bool exists = false;
    if (!loadFileText(file, text, exists))
        return out;
    eachLine(text, [&](std::string_view line) {
        LineView v = classify(line);
        if (v.kind == Kind::section && !v.name.empty())
            out.emplace_back(v.name);
        return true;
    });
    return out;
}

std::vector<std::string> keyNames(std::string_view section, std::string_view file)
{
    std::vector<std::string> out;
    for (auto& [k, v] : sectionEntries(section, file))
        out.push_back(std::move(k));
    return out;
}

std::vector<std::string> readSection(std::string_view section, std::string_view file)
{
    std::vector<std::string> out;
    for (auto& [k, v] : sectionEntries(section, file, false))
        out.push_back(k + "=" + v);
    return out;
}

std::vector<std::pair<std::string, std::string>> sectionEntries(std::string_view section,
                                                                std::string_view file, bool unquoted)
{
    std::lock_guard lock(g_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    std::string text;
    bool exists = false;
    if (!loadFileText(file, text, exists))
        return out;
    eachInSection(text, section, [&](const LineView& v) {
        if (v.kind == Kind::key)
            out.emplace_back(std::string(v.name), std::string(unquoted ? unquote(v.value) : v.value));
        return true;
    });
    return out;
}

std::string fileText(std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::string text;
    bool exists = false;
    if (!loadFileText(file, text, exists) || !exists)
        return std::string();
    return text;
}

bool hasSection(std::string_view section, std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::string text;
    bool exists = false;
    return loadFileText(file, text, exists) && eachInSection(text, section, [](const LineView&) { return false; });
}

bool hasKey(std::string_view section, std::string_view key, std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::string text;
    bool exists = false;
    return loadFileText(file, text, exists) && findValue(text, section, key).has_value();
}

} // namespace plat::profile
