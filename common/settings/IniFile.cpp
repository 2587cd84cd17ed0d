#include "common/settings/IniFile.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace {

// A key that is missing reads back as this default, so a stored INT_MIN reads as missing too.
constexpr int kMissingInt = INT_MIN;

constexpr const char* kNoHelpText = "这是什么?";

bool fileUsable(const std::string& file) {
  return !file.empty() && plat::fileExists(file);
}

bool fileHasContent(const std::string& file) {
  return !file.empty() && plat::fileSize(file) > 0;
}

// True when the path lies below the folder (both native, the folder ending with "/").
bool isBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// The settings live in the program folder and the user's settings folder: a write there makes
// the missing folders on the way, as the program lays them out on first use. Elsewhere the
// folder must exist.
bool makeSettingsFolder(const std::string& file) {
  const std::string path = plat::nativePath(file);
  const std::string folder = plat::folderOf(path);
  if (folder.empty() || plat::dirExists(folder)) return true;
  if (path.find("/../") != std::string::npos) return false;
  if (!isBelow(path, plat::programDir()) && !isBelow(path, plat::withSlash(plat::userSettingsDir())))
    return false;
  return plat::makeDirs(folder);
}

}  // namespace

std::string IniReadString(const std::string& section, const std::string& key,
                          const std::string& defaultText, const std::string& file) {
  if (file.empty()) return defaultText;
  return plat::profile::readString(section, key, defaultText, file);
}

bool IniGetString(const std::string& section, const std::string& key, std::string& out,
                  const std::string& file, const std::string& defaultText) {
  if (!fileUsable(file)) return false;
  out = IniReadString(section, key, defaultText, file);
  return !out.empty();
}

std::string IniGetStringDef(const std::string& section, const std::string& key,
                            const std::string& defaultText, const std::string& file) {
  std::string value;
  if (IniGetString(section, key, value, file)) return value;
  return defaultText;
}

bool IniGetInt(const std::string& section, const std::string& key, int& out,
               const std::string& file) {
  if (!fileUsable(file)) return false;
  const int v = plat::profile::readInt(section, key, kMissingInt, file);
  if (v != kMissingInt) {
    out = v;
    return true;
  }
  out = 0;
  return false;
}

int IniGetIntDef(const std::string& section, const std::string& key, int defaultValue,
                 const std::string& file) {
  int value = 0;
  if (IniGetInt(section, key, value, file)) return value;
  return defaultValue;
}

bool IniWriteString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) {
  if (file.empty() || !makeSettingsFolder(file)) return false;
  return plat::profile::writeString(section, key, value, file);
}

bool IniWriteInt(const std::string& section, const std::string& key, int value,
                 const std::string& file) {
  if (file.empty()) return false;
  return IniWriteString(section, key, std::to_string(value), file);
}

bool IniGetKeyNames(const char* section, std::vector<std::string>& out, const std::string& file) {
  out.clear();
  if (!fileUsable(file) || !fileHasContent(file)) return false;
  out = section ? plat::profile::keyNames(section, file) : plat::profile::sectionNames(file);
  return true;
}

bool IniGetSectionValues(const char* section, std::vector<std::string>& out,
                         const std::string& file) {
  out.clear();
  if (!fileUsable(file) || !fileHasContent(file)) return false;
  if (!section) {
    out = plat::profile::sectionNames(file);
    return true;
  }
  for (const std::string& key : plat::profile::keyNames(section, file))
    out.push_back(IniReadString(section, key, "", file));
  return true;
}

// The walk over ini text in memory: lines end at a line feed (or, when the rest has none, at
// a carriage return); blank lines and lines starting with ; , # or $ are skipped. With a
// section, its key lines are looked at until the next section starts; without one, only the
// section names are collected. An empty value does not end the search for a key, so a later
// line of the same key can still give it.
bool IniTextGetValue(const char* section, const char* key, std::string* value,
                     std::vector<std::string>* out, const char* text, int length) {
  if (!text || length <= 0) return false;
  if (out) out->clear();
  if (value) value->clear();
  try {
    const size_t given = static_cast<size_t>(length);
    const std::string all(plat::trimWhite(std::string_view(text, strnlen(text, given))));
    const size_t limit = std::min(given, all.size());
    bool inSection = false;
    size_t pos = 0;
    while (pos < limit) {
      size_t end = all.find('\n', pos);
      if (end == std::string::npos) end = all.find('\r', pos);
      // A last line without a break runs to the end of the text (its last character included).
      if (end == std::string::npos || end > limit) end = limit;
      std::string_view line = plat::trimWhite(std::string_view(all).substr(pos, end - pos));
      pos = end + 1;
      if (line.empty()) continue;
      const char first = line.front();
      if (first == ';' || first == ',' || first == '#' || first == '$') continue;

      if (first == '[') {
        const size_t close = line.find(']');
        const std::string_view raw =
            close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
        const std::string_view name = plat::trimWhite(raw);
        if (name.empty()) continue;
        if (section) {
          if (name == section)
            inSection = true;
          else if (inSection)
            break;
        } else if (out) {
          out->emplace_back(name);
        }
        continue;
      }

      if (!section || !inSection) continue;
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view k = plat::trimWhite(line.substr(0, eq));
      if (k.empty()) continue;
      if (out) out->emplace_back(k);
      if (key && value && k == key) {
        const std::string_view v = plat::trimWhite(line.substr(eq + 1));
        if (!v.empty()) {
          *value = std::string(v);
          if (!out) break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (out) return !out->empty() || (value && !value->empty());
  return value && !value->empty();
}

std::string GetHelpIdText(const std::string& file, const std::string& bracketedName) {
  std::string help;
  if (!bracketedName.empty() && !file.empty()) {
    try {
      // Opened for reading and writing without creating it: a missing file collects nothing.
      std::fstream f(plat::resolvePath(file), std::ios::in | std::ios::out | std::ios::binary);
      if (f.is_open()) {
        const std::string bytes((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
        const bool utf8 = plat::isValidUtf8(bytes);
        const std::string text = plat::textFileToUtf8(bytes);
        const size_t at = text.find(bracketedName);
        if (at != std::string::npos) {
          const size_t next = text.find(bracketedName.front(), at + 1);
          const std::string piece =
              next == std::string::npos ? text.substr(at) : text.substr(at + 1, next - at - 1);
          const size_t close = piece.find(bracketedName.back());
          if (close != std::string::npos) {
            help = piece.substr(close + 1);
            const size_t start = help.find_first_not_of("\r\n");
            help = start == std::string::npos ? std::string() : help.substr(start);
          }
        } else {
          // The file collects the names that still lack a text, in its own code page.
          const std::string entry = "\r\n" + bracketedName + "\r\n";
          f.clear();
          f.seekp(0, std::ios::end);
          const std::string encoded = utf8 ? entry : plat::toGbk(entry);
          f.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
        }
      }
    } catch (...) {
      help.clear();
    }
  }
  if (help.empty()) return kNoHelpText;
  return help;
}

bool IsValidIniName(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.front() == '\t' || name.back() == ' ' ||
        name.back() == '\t')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '=')
            return false;
    return true;
}
