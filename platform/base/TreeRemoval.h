// Folders emptied at start without the start waiting for it: moved aside at once, removed on a
// thread that runs only while the program has nothing else to run.
#pragma once

#include <string_view>

namespace plat {

// Moves the folder (or link) at path aside under a hidden name beside it, so the path is free at
// once for what comes next, and removes the moved tree later, as removeTree would (links go,
// never what they point at). Trees an earlier run moved aside and left there go too. Where it
// can't be moved (a mount point, a file system that refuses) it is removed at once. True when
// nothing is left at path.
bool removeTreeAside(std::string_view path);

// Waits until every tree moved aside so far has been removed. A run that ends before leaves the
// rest to the next one.
void waitForTreesRemoved();

// removeTree of the path exactly as given (no case-blind lookup of its names): it touches no
// state of the program's, so the removing thread may call it at any time, even at the end.
bool removeTreeExact(std::string_view path);

} // namespace plat
