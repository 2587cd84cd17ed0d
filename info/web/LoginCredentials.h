// The user name and password of the current login: kept in memory only, never written out.
#pragma once

#include <string>
#include <vector>

struct LinkFill;

// Up to 64 characters each; empty until a login stored them.
extern std::string g_szUserName;
extern std::string g_szUserPassword;

inline constexpr std::size_t kLoginTextLimit = 64;

// Stores both texts (each cut to the limit at a character boundary).
void SetLoginCredentials(const std::string& user, const std::string& password);
void ClearLoginCredentials();

// The hosts that may receive the password in an https address: Brannock.ini [服务器IP]
// "密码网址主机" (comma-separated; by default the host of the account server's "ip"), joined by
// FilterMenu.cfg [选项] "资讯口令站点". Lower-cased, without blanks.
std::vector<std::string> AccountPasswordHosts();
// Every "%username%" becomes the user name and every "%password%" the password, both
// percent-encoded; the password only in an https address to one of AccountPasswordHosts, else
// nothing. The result is never logged.
std::string ExpandAccountPlaceholders(const std::string& text);
// What a link's placeholders are filled with: the login's user and password, the password hosts
// above and the code text.
LinkFill LoginLinkFill(const std::string& code);
