#include "platform/web/VisitedPages.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace plat {

namespace {

struct StoreState {
  std::mutex mutex;
  std::string file;
};

StoreState& state() {
  static StoreState s;
  return s;
}

// One field of a line: tabs and line breaks would split the record.
std::string fieldText(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

std::string numberText(double v) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os.precision(15);
  os << v;
  return os.str();
}

double numberOf(const std::string& s) {
  std::istringstream is(s);
  is.imbue(std::locale::classic());
  double v = 0;
  is >> v;
  return is.fail() ? 0 : v;
}

std::vector<VisitedPage> parse(const std::string& text) {
  std::vector<VisitedPage> pages;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && pages.size() < VisitedPageStore::kCapacity) {
    std::vector<std::string> f;
    std::size_t at = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', at);
      f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (f.size() != 5 || f[0].empty()) continue;  // a damaged line is passed over
    pages.push_back(VisitedPage{f[0], f[1], numberOf(f[2]), numberOf(f[3]), numberOf(f[4])});
  }
  return pages;
}

std::vector<VisitedPage> readPages(const std::string& file) {
  std::string text;
  if (file.empty() || !readFile(file, text)) return {};
  return parse(text);
}

}  // namespace

void VisitedPageStore::setFile(const std::string& path) {
  std::lock_guard lock(state().mutex);
  state().file = path;
}

const std::string& VisitedPageStore::file() { return state().file; }

std::vector<VisitedPage> VisitedPageStore::list() {
  std::lock_guard lock(state().mutex);
  return readPages(state().file);
}

bool VisitedPageStore::isRecordable(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("file:", 0) == 0;
}

bool VisitedPageStore::record(const std::string& url, const std::string& title, std::time_t when) {
  std::lock_guard lock(state().mutex);
  const std::string& path = state().file;
  if (path.empty() || url.empty()) return false;
  std::vector<VisitedPage> pages = readPages(path);
  const std::string key = fieldText(url);
  pages.erase(std::remove_if(pages.begin(), pages.end(), [&](const VisitedPage& p) { return p.url == key; }),
              pages.end());
  const double now = timeStamp(when);
  pages.insert(pages.begin(), VisitedPage{key, fieldText(title), now, now,
                                          timeStamp(when + std::time_t(kKeepDays) * 24 * 3600)});
  if (pages.size() > kCapacity) pages.resize(kCapacity);
  std::string text;
  for (const VisitedPage& p : pages)
    text += p.url + "\t" + p.title + "\t" + numberText(p.lastVisited) + "\t" + numberText(p.lastUpdated) + "\t" +
            numberText(p.expires) + "\n";
  return writeFileAtomic(path, text);
}

double VisitedPageStore::timeStamp(std::time_t t) {
  std::tm tm{};
  if (!::localtime_r(&t, &tm)) return 0;
  return double(tm.tm_year + 1900) * 1e10 + double(tm.tm_mon + 1) * 1e8 + double(tm.tm_mday) * 1e6 +
         double(tm.tm_hour) * 1e4 + double(tm.tm_min) * 1e2 + double(tm.tm_sec);
}

}  // namespace plat
