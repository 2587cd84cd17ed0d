// Opening a web address in the desktop's browser: only http and https, never through a shell.
#pragma once

#include <functional>
#include <string>

namespace plat {

// True for an http:// or https:// address (scheme in any case) with a host and no blanks or
// control characters.
bool isWebUrl(const std::string& url);

// Hands a web address to the desktop's opener (xdg-open, found on PATH and started with an
// argument vector). False, with nothing started, for anything but a web address or when there
// is no opener; the caller logs what it refused.
bool openUrl(const std::string& url);

// Tests: the opener is replaced by this function (null restores the desktop's). It sees only
// addresses that passed the check.
void setUrlOpenerForTests(std::function<bool(const std::string&)> opener);

}  // namespace plat
