// What the program knows about pages by heart: the system pages by view-type id and name, and
// the view classes that page files name.
#pragma once

#include "host/pagefile/PageClasses.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class View;
}
struct PageInfo;

// Letter case ignored, no extension removed; the table is read as it stands (empty before the
// first SystemPageViewType or SystemPageName). With a list, the list receives the header and
// every system page as a numbered line.
bool IsSystemPageName(const std::string& name, std::string* list);
bool IsSystemPage(const PageInfo* info, std::string* list);
// The view-type id of a system page name (an extension is removed first); 0 for none.
int SystemPageViewType(const std::string& name);
// The system page name of a view-type id; empty for none.
std::string SystemPageName(int viewType);
// A new view of the class through the class registry; null when the class can't be made.
std::unique_ptr<plat::View> CreatePageView(const PageViewClass* viewClass);
