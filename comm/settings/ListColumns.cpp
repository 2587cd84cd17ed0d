#include "comm/settings/ListColumns.h"

#include "platform/controls/ListView.h"

namespace {

constexpr std::uint32_t kColumnFormat = 0x1;
constexpr std::uint32_t kColumnWidth = 0x2;
constexpr std::uint32_t kColumnText = 0x4;

}  // namespace

void InsertListColumns(plat::ListView* list, const ListColumn* columns, int count)
{
    if (!list || !list->exists() || !columns || list->columnCount() > 0)
        return;
    for (int i = 0; i < count; ++i) {
        const ListColumn& c = columns[i];
        const std::string text = (c.mask & kColumnText) ? c.text : std::string();
        const int format = (c.mask & kColumnFormat) ? c.format : plat::LVCFMT_LEFT;
        const int width = (c.mask & kColumnWidth) ? c.width : -1;
        list->insertColumn(i, text, format, width);
    }
}
