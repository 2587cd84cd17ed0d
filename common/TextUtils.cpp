#include "common/TextUtils.h"

#include "platform/base/Text.h"

#include <cstdlib>
#include <cstring>

int SplitStringToArray(const std::string& text, const std::string& separator,
                       std::vector<std::string>& out) {
  out.clear();
  if (separator.empty()) {
    out.push_back(text);
    return 1;
  }
  size_t start = 0;
  for (;;) {
    const size_t pos = text.find(separator, start);
    if (pos == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
  return static_cast<int>(out.size());
}

bool BuildSafeFilePath(std::string& path) {
  // Both separators end the folder part, as the original path splitter treats them.
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string folder = path.substr(0, nameStart);
  std::string rest = path.substr(nameStart);
  const size_t dot = rest.find_last_of('.');
  std::string ext;
  if (dot != std::string::npos) {
    ext = rest.substr(dot);
    rest.resize(dot);
  }
  const size_t bad = rest.find_first_of("/\\:*?\"<>|");
  if (bad != std::string::npos) rest.resize(bad);
  path = folder + rest + ext;
  return true;
}

char* CopyTrimmedText(char* target, const char* source, int length) {
  if (!target) return target;
  int n = 0;
  if (source && length > 0) {
    while (n < length && source[n] != 0) ++n;
    std::memcpy(target, source, static_cast<size_t>(n));
  }
  while (n > 0 && target[n - 1] == ' ') --n;
  target[n] = 0;
  return target;
}

uint32_t ParseColorText(const std::string& text, uint32_t defaultColor) {
  if (text.empty()) return defaultColor;
  std::vector<std::string> parts;
  if (SplitStringToArray(text, ",", parts) <= 0) return defaultColor;
  uint32_t rgb[3] = {0, 0, 0};
  for (size_t i = 0; i < 3 && i < parts.size(); ++i) {
    const long v = std::strtol(parts[i].c_str(), nullptr, 10) % 256;
    rgb[i] = static_cast<uint8_t>(v);
  }
  return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

bool HexListContains(const std::vector<std::string>& entries, uint16_t value) {
  for (const std::string& e : entries) {
    const auto v = static_cast<uint16_t>(std::strtol(e.c_str(), nullptr, 16));
    if (v == value) return true;
  }
  return false;
}

namespace {

struct InitialRange {
  int from, to;
  char letter;
};

// GB2312 level-1 characters are ordered by reading; each range shares one initial.
constexpr InitialRange kInitialRanges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'},
    {46826, 47009, 'E'}, {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'},
    {48119, 49061, 'J'}, {49062, 49323, 'K'}, {49324, 49895, 'L'}, {49896, 50370, 'M'},
    {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'}, {50906, 51386, 'Q'},
    {51387, 51445, 'R'}, {51446, 52208, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
};

char initialOf(int code) {
  for (const InitialRange& r : kInitialRanges) {
    if (code >= r.from && code <= r.to) return r.letter;
  }
  return 0;
}

}  // namespace

std::string GetPinyinInitials(const std::string& text) {
  const std::string gbk = plat::toGbk(text);
  std::string result;
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      result.push_back(static_cast<char>(b));
      continue;
    }
    if (i + 1 >= gbk.size()) break;
    const int code = b * 256 + static_cast<unsigned char>(gbk[i + 1]);
    ++i;
    const char letter = initialOf(code);
    if (!letter) break;  // the original's zero character ends the text here
    result.push_back(letter);
  }
  return result;
}
