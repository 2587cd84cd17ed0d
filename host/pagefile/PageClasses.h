// The view classes a page file may name: the reader checks a named class against them, and the
// program makes a page's view from them by name.
#pragma once

#include <string>

// A view class a page file may name; a class without creation by name can't be made.
struct PageViewClass {
    const char* name;
    bool creatable;
};

// Exact letter case; null for a class no page names.
const PageViewClass* FindViewClass(const std::string& className);
