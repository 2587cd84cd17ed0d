// Small URL text helpers: percent-encoding a value and reading the scheme and host of an address.
#pragma once

#include <string>
#include <string_view>

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string UrlEncodeComponent(std::string_view text);
// The scheme before "://" in lower case ("" when there is none).
std::string GetUrlScheme(std::string_view url);
// The host after "://" up to the port, path, query or fragment, in lower case; "" when none.
std::string GetUrlHost(std::string_view url);
