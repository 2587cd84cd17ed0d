// The user name and password of the current login: kept in memory only, never written out.
#pragma once

#include <string>

// Up to 64 characters each; empty until a login stored them.
extern std::string g_szUserName;
extern std::string g_szUserPassword;

inline constexpr std::size_t kLoginTextLimit = 64;

// Stores both texts (each cut to the limit at a character boundary).
void SetLoginCredentials(const std::string& user, const std::string& password);
void ClearLoginCredentials();
