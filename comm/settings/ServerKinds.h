// Names of server kinds and the section names of servers: kind name, "-", display name.
#pragma once

#include <string>

// The kind's name (1 行情 ... 7 交易; 行情 for any other value).
std::string KindName(int kind);
// The section name of a server of a kind.
std::string MakeServerSectionName(int kind, const std::string& name);
// What follows the first "-" (the whole text when there is none).
std::string StripKindPrefix(const std::string& text);
