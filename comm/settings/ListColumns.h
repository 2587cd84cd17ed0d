// The column routine of the library's report lists.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class ListView;
}

// One column: text, format, width, image; the mask says which of them count.
struct ListColumn {
    std::string text;
    int format = 0;
    int width = 0;
    int image = 0;
    std::uint32_t mask = 15;
};

// Inserts the columns in order, with their index as sub-item; nothing when the list is missing
// or already has a column.
void InsertListColumns(plat::ListView* list, const ListColumn* columns, int count);
