// The 190 system functions built into the shared system-function map, and the category names.
#pragma once

#include <string>

namespace formula {

class CMapVariabile;

inline constexpr int kSystemFunctionCount = 190;

// Adds every row, in table order, to the map (each also to its ordered list).
void BuildSystemFunctions(CMapVariabile*& functions);

struct CategoryName {
    int number;
    const char* name;
};
// The category names in their listing order.
const CategoryName* CategoryNames(int& count);
// The name of a category number; empty for a number without one.
std::string CategoryNameOf(int category);

} // namespace formula
