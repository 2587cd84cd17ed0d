// Opening a page file of the user's page folder by its name in a new child frame.
#pragma once

#include <functional>
#include <string>

namespace plat {
class Window;
}

// How the application opens a page file (its path) into a child frame; null when it cannot.
using PageFileOpener = std::function<plat::Window*(const std::string& path)>;
void SetPageFileOpener(PageFileOpener opener);

// The page file SelfDir/<name> (".qte" added when the name has no extension) opened in a new
// child frame; null for a name that is no plain file name, a missing file, or a failed opening.
plat::Window* OpenPageByName(const std::string& pageName);
