// The desktop's opener for web links, and whether the machine has a network to reach.
#pragma once

#include "platform/paint/Image.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Opens an http or https address in the desktop's browser; false (and nothing opened) for any
// other kind of address. A test hook receives the address instead of the desktop.
bool openUrl(const std::string& url);
// Whether openUrl would take the address: http or https with a host.
bool isWebUrl(const std::string& url);
void setOpenUrlHookForTests(std::function<void(const std::string&)> hook);

// Opens a local file with the desktop's opener for its type. Refused (false, nothing opened):
// a missing or non-regular file, a link, a file with an execute bit, and the types that run
// (scripts, programs, desktop entries, shortcuts). A test hook receives the path instead.
bool openLocalFile(const std::string& path);
// Whether openLocalFile would take the file.
bool isSafeToOpenLocally(const std::string& path);
void setOpenLocalFileHookForTests(std::function<void(const std::string&)> hook);
// The last file openLocalFile handed to the opener (or its hook); empty before the first.
std::string lastOpenedLocalFile();

// Opens an existing folder in the desktop's file manager; false (nothing opened) for anything
// that is not a folder, a link included. A test hook receives the path instead.
bool openFolder(const std::string& path);
void setOpenFolderHookForTests(std::function<void(const std::string&)> hook);

// Whether the desktop names an application to open files of the name's type ("a.pdf" or a bare
// ".pdf"): the type from the shared MIME globs of the XDG data folders (a type's parents count
// too), its application from mimeapps.list, mimeinfo.cache or the desktop entries' MimeType=,
// and that entry must exist with a command. False for a name without an extension.
bool hasDefaultApplication(const std::string& fileName);

// The desktop's type of a file name by its extension alone ("application/pdf"; the file is
// never opened), from the shared MIME globs of the XDG data folders; empty when none is known.
std::string mimeTypeOfFileName(const std::string& fileName);
// The icon theme's picture for files of the name's type, size by size pixels: the type's own
// icon, else its generic one; a plain page when the theme has neither.
Icon fileTypeIcon(const std::string& fileName, int size = 16);

// True when an interface other than loopback is up and has an address.
bool isNetworkAvailable();
// Whether the server of that address ("http://host:port/..." or "host:port") can be reached:
// a server on this host (a loopback address or "localhost") while loopback is up, any other
// while isNetworkAvailable().
bool isNetworkAvailable(std::string_view serverAddress);
// Whether the address names a server on this host.
bool isLocalServerAddress(std::string_view serverAddress);
// Tests fix the answer; no value goes back to asking the system.
void setNetworkAvailableForTests(std::optional<bool> available);

}  // namespace plat
