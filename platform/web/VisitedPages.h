// The program's own store of visited pages: address, title and three times per page, newest
// visit first, at most kCapacity pages, kept in one file that is rewritten whole.
#pragma once

#include <ctime>
#include <cstddef>
#include <string>
#include <vector>

namespace plat {

struct VisitedPage {
  std::string url;
  std::string title;
  // Local time as the number yyyymmddhhmmss (0 when the time could not be converted).
  double lastVisited = 0;
  double lastUpdated = 0;
  double expires = 0;
};

class VisitedPageStore {
 public:
  static constexpr std::size_t kCapacity = 1000;
  // How long a visit is kept before it counts as expired.
  static constexpr int kKeepDays = 20;

  // The process's store file; browsers record completed pages there once it is set (empty: none).
  static void setFile(const std::string& path);
  static const std::string& file();

  // The pages of the store file, newest visit first; empty when there is no readable file.
  static std::vector<VisitedPage> list();
  // Enters a visit of the address (a revisit moves it to the front and keeps its place once);
  // the oldest pages beyond kCapacity are dropped. False when nothing is kept or the write failed.
  static bool record(const std::string& url, const std::string& title, std::time_t when);
  // Whether a completed page is worth keeping: web pages and local files, not blank or
  // program-internal pages.
  static bool isRecordable(const std::string& url);

  // t in local time as yyyymmddhhmmss; 0 when it cannot be converted.
  static double timeStamp(std::time_t t);
};

}  // namespace plat
