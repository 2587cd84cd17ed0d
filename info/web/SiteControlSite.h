// The site every web view gives its browser: script errors, the scripts' message boxes and the
// browser's help stay quiet, and the browser's own context menu stays away.
#pragma once

namespace plat {
class Browser;
}

class CSiteControlSite {
public:
    // Applies the site to the browser (before or after its window exists).
    explicit CSiteControlSite(plat::Browser& browser);
    CSiteControlSite(const CSiteControlSite&) = delete;
    CSiteControlSite& operator=(const CSiteControlSite&) = delete;

    // A message box or help request of the page: shown never (the page goes on).
    static bool ShowMessage() { return true; }
    static bool ShowHelp() { return true; }
};
