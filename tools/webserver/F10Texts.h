// The stand-in's text pages: a short GBK profile of an instrument at the information path the
// terminal builds from F10.cfg ("/ZS/600000.txt" and the like), and the demo's bulletins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace webserver {

// The 8-byte image (market word, padded code) of the share the market tables list under a code;
// empty when they list no share of it.
std::vector<std::uint8_t> ListedShareImage(const std::string& code);
// The same among the shares of the quote server's finance records.
std::vector<std::uint8_t> FinanceShareImage(const std::string& code);

// The text for a request path, or empty when the path names no F10 text: its share capital,
// float and per-share figures are the company's newest report as the quote server's finance
// records of the same seed give them. An instrument the market lists that is no company (an
// index, a pair, a future) gets its code, name and exchange alone; a code nobody lists, nothing.
std::string SeededF10Text(const std::string& path, std::uint32_t seed = 1);

// The demo's fixed information items (上证信息 and the others: "/XX/sh.txt" ...), or empty.
std::string SeededBulletinText(const std::string& path);

// Either of the above: the GBK text pages the stand-in serves.
std::string SeededTextPage(const std::string& path, std::uint32_t seed = 1);

}  // namespace webserver
