// Small URL and HTML text helpers: percent-encoding and decoding, the scheme, host and origin of
// an address, the local path of a file address, and text made safe inside HTML.
#pragma once

#include <string>
#include <string_view>

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string UrlEncodeComponent(std::string_view text);
// The form-value encoding of the web account requests: as UrlEncodeComponent, but a blank
// becomes "+". The text ends at its first zero byte.
std::string UrlEncode(const std::string& bytes);
// "0"-"9" for 0-9, "A"-"F" for 10-15 (the value's low four bits).
char HexDigit(unsigned value);
// The scheme before "://" in lower case ("" when there is none).
std::string GetUrlScheme(std::string_view url);
// The host after "://" up to the port, path, query or fragment, in lower case (an IPv6 address
// without its brackets); "" when none.
std::string GetUrlHost(std::string_view url);
// "scheme://host[:port]" of an address in lower case ("" when it has no host, and for "file:").
std::string GetUrlOrigin(std::string_view url);
// %XX sequences decoded (a malformed one stays as it is).
std::string UrlDecodeText(std::string_view text);
// A value of a submitted form: "+" is a blank, then %XX sequences decoded as UrlDecodeText does.
// The bytes come out as the page encoded them (GBK for the program's own pages).
std::string UrlDecodeFormValue(std::string_view text);
// The local path of a "file:" address, decoded, without query or fragment; "" for another
// address.
std::string LocalPathOfFileUrl(std::string_view url);
// Text safe inside HTML, between tags and in quoted attributes (& < > " ').
std::string HtmlEscapeText(const std::string& text);
