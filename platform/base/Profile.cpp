// Ini files read and rewritten line by line, so comments and order survive a write.
#include "platform/base/Profile.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <cstdint>
#include <mutex>

namespace plat::profile {

namespace {

// One lock for every profile call: a write is read-modify-write of the whole file.
std::recursive_mutex g_mutex;

enum class Kind { blank, comment, section, key };

struct Line {
    std::string text; // without its line end
    Kind kind = Kind::blank;
    std::string name;  // section name or key
    std::string value; // trimmed value text of a key line
};

struct Doc {
    std::vector<Line> lines;
    std::string eol = "\r\n";
};

Line classify(std::string text)
{
    Line line;
    std::string_view t = trimWhite(text);
    if (t.empty()) {
        line.kind = Kind::blank;
    } else if (t[0] == ';') {
        line.kind = Kind::comment;
    } else if (t[0] == '[') {
        line.kind = Kind::section;
        std::string_view inner = t.substr(1);
        std::size_t close = inner.find(']');
        if (close != std::string_view::npos)
            inner = inner.substr(0, close);
        line.name = std::string(trimBlanks(inner));
    } else {
        std::size_t eq = t.find('=');
        std::string_view key = trimBlanks(eq == std::string_view::npos ? t : t.substr(0, eq));
        if (key.empty()) {
            line.kind = Kind::comment; // "=x": no key, kept as it stands
        } else {
            line.kind = Kind::key;
            line.name = std::string(key);
            if (eq != std::string_view::npos)
                line.value = std::string(trimBlanks(t.substr(eq + 1)));
        }
    }
    line.text = std::move(text);
    return line;
}

Doc parse(std::string_view bytes)
{
    Doc doc;
    std::string text = textFileToUtf8(bytes);
    std::size_t firstLf = text.find('\n');
    if (firstLf != std::string::npos)
        doc.eol = (firstLf > 0 && text[firstLf - 1] == '\r') ? "\r\n" : "\n";
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        std::size_t cut = end;
        while (cut > pos && text[cut - 1] == '\r')
            --cut;
        doc.lines.push_back(classify(text.substr(pos, cut - pos)));
        if (lf == std::string::npos)
            break;
        pos = lf + 1;
    }
    return doc;
}

std::string serialize(const Doc& doc)
{
    std::string out;
    for (const Line& l : doc.lines) {
        out += l.text;
        out += doc.eol;
    }
    return out;
}

// Reads and parses the file; false when it exists but cannot be read. A missing file is empty.
bool load(const std::string& path, Doc& doc, bool& exists)
{
    doc = Doc();
    exists = fileExists(path);
    if (!exists)
        return !pathExists(path); // a folder of that name is an error, a missing file is not
    std::string bytes;
    if (!readFile(path, bytes))
        return false;
    doc = parse(bytes);
    return true;
}

std::string_view unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// [begin, end) of the lines after the header of the first section of that name.
bool findSection(const Doc& doc, std::string_view section, std::size_t& header, std::size_t& end)
{
    section = trimBlanks(section);
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        if (l.kind != Kind::section || !equalsNoCase(l.name, section))
            continue;
        header = i;
        end = i + 1;
        while (end < doc.lines.size() && doc.lines[end].kind != Kind::section)
            ++end;
        return true;
    }
    return false;
}

const Line* findKey(const Doc& doc, std::string_view section, std::string_view key)
{
    std::size_t header = 0, end = 0;
    if (!findSection(doc, section, header, end))
        return nullptr;
    key = trimBlanks(key);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& l = doc.lines[i];
        if (l.kind == Kind::key && equalsNoCase(l.name, key))
            return &l;
    }
    return nullptr;
}

bool hasLineBreak(std::string_view s)
{
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

bool store(const std::string& path, const Doc& doc)
{
    return writeFileAtomic(path, serialize(doc));
}

} // namespace

std::string readString(std::string_view section, std::string_view key, std::string_view def,
                       std::string_view file)
{
    std::lock_guard lock(g_mutex);
    Doc doc;
    bool exists = false;
    if (!load(resolvePath(file), doc, exists) || !exists)
        return std::string(def);
    const Line* l = findKey(doc, section, key);
    return l ? std::string(unquote(l->value)) : std::string(def);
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
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
        negative = v[i] == '-';
        ++i;
    }
    std::uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10u + static_cast<std::uint32_t>(v[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

bool writeString(std::string_view section, std::optional<std::string_view> key,
                 std::optional<std::string_view> value, std::string_view file)
{
    // A line break or a stray bracket or '=' would change what the file says on the next read.
    if (section.empty() || hasLineBreak(section) || section.find(']') != std::string_view::npos)
        return false;
    if (key && (trimBlanks(*key).empty() || hasLineBreak(*key) || key->find('=') != std::string_view::npos))
        return false;
    if (value && hasLineBreak(*value))
        return false;

    std::lock_guard lock(g_mutex);
    std::string path = resolvePath(file);
    if (path.empty())
        return false;
    Doc doc;
    bool exists = false;
    if (!load(path, doc, exists))
        return false;
    std::string sec(trimBlanks(section));

    if (!key) { // delete every section of that name
        if (!exists)
            return true;
        std::vector<Line> kept;
        bool removed = false;
        bool skipping = false;
        for (Line& l : doc.lines) {
            if (l.kind == Kind::section)
                skipping = equalsNoCase(l.name, sec);
            if (skipping) {
                removed = true;
                continue;
            }
            kept.push_back(std::move(l));
        }
        if (!removed)
            return true;
        doc.lines = std::move(kept);
        return store(path, doc);
    }

    std::string k(trimBlanks(*key));
    if (!value) { // delete the key from every section of that name
        if (!exists)
            return true;
        std::vector<Line> kept;
        bool removed = false;
        bool inSection = false;
        for (Line& l : doc.lines) {
            if (l.kind == Kind::section)
                inSection = equalsNoCase(l.name, sec);
            if (inSection && l.kind == Kind::key && equalsNoCase(l.name, k)) {
                removed = true;
                continue;
            }
            kept.push_back(std::move(l));
        }
        if (!removed)
            return true;
        doc.lines = std::move(kept);
        return store(path, doc);
    }

    std::string v(*value);
    std::size_t header = 0, end = 0;
    if (!findSection(doc, sec, header, end)) {
        doc.lines.push_back(classify("[" + sec + "]"));
        doc.lines.push_back(classify(k + "=" + v));
        return store(path, doc);
    }
    for (std::size_t i = header + 1; i < end; ++i) {
        Line& l = doc.lines[i];
        if (l.kind == Kind::key && equalsNoCase(l.name, k)) {
            l = classify(l.name + "=" + v); // the file's spelling of the key stays
            return store(path, doc);
        }
    }
    // New key after the last non-blank line of the section, before blank lines that part it
    // from the next section.
    std::size_t at = end;
    while (at > header + 1 && doc.lines[at - 1].kind == Kind::blank)
        --at;
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), classify(k + "=" + v));
    return store(path, doc);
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

std::vector<std::string> sectionNames(std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    Doc doc;
    bool exists = false;
    if (!load(resolvePath(file), doc, exists))
        return out;
    for (const Line& l : doc.lines)
        if (l.kind == Kind::section && !l.name.empty())
            out.push_back(l.name);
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
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    Doc doc;
    bool exists = false;
    std::size_t header = 0, end = 0;
    if (!load(resolvePath(file), doc, exists) || !findSection(doc, section, header, end))
        return out;
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& l = doc.lines[i];
        if (l.kind == Kind::key)
            out.push_back(l.name + "=" + l.value);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> sectionEntries(std::string_view section,
                                                                std::string_view file)
{
    std::lock_guard lock(g_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    Doc doc;
    bool exists = false;
    std::size_t header = 0, end = 0;
    if (!load(resolvePath(file), doc, exists) || !findSection(doc, section, header, end))
        return out;
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& l = doc.lines[i];
        if (l.kind == Kind::key)
            out.emplace_back(l.name, std::string(unquote(l.value)));
    }
    return out;
}

bool hasSection(std::string_view section, std::string_view file)
{
    std::lock_guard lock(g_mutex);
    Doc doc;
    bool exists = false;
    std::size_t header = 0, end = 0;
    return load(resolvePath(file), doc, exists) && findSection(doc, section, header, end);
}

bool hasKey(std::string_view section, std::string_view key, std::string_view file)
{
    std::lock_guard lock(g_mutex);
    Doc doc;
    bool exists = false;
    return load(resolvePath(file), doc, exists) && findKey(doc, section, key) != nullptr;
}

} // namespace plat::profile
