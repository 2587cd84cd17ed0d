#include "common/MarketFilter.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

// Filled on the UI thread, read by the workers that fill the market tables.
std::mutex g_lock;
std::string g_filterText;
std::set<uint16_t> g_restricted;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void SetMarketFilterText(const std::string& text) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_filterText = text;
}

std::string GetMarketFilterText() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_filterText;
}

bool IsMarketFiltered(uint16_t market, const std::string& name) {
  if (market == 0) return false;
  const std::string filter = GetMarketFilterText();
  if (filter.find("ERRORFILTER") != std::string::npos) return true;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0x", static_cast<unsigned>(market));
  std::string h = buf;
  if (h.size() > 4) h = h.substr(h.size() - 4);
  h = upper(h);
  if (filter.find("|" + h + "|") != std::string::npos) return true;
  if (!name.empty() && filter.find("|" + h + "-" + upper(name) + "|") != std::string::npos)
    return true;
  return false;
}

void ClearRestrictedMarkets() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_restricted.clear();
}

void AddRestrictedMarket(uint16_t market) {
  if (market == 0) return;
  std::lock_guard<std::mutex> guard(g_lock);
  g_restricted.insert(market);
}

bool IsMarketViewRestricted(uint16_t market) {
  if (market == 0) return false;
  std::lock_guard<std::mutex> guard(g_lock);
  return g_restricted.count(market) != 0;
}
