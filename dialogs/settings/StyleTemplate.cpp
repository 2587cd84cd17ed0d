#include "dialogs/settings/StyleTemplate.h"

#include "dialogs/KtListBox.h"

void SaveStyleTemplate(const std::string& name, const plat::ListBox* list, int kindBits)
{
    const int count = list ? list->getCount() : 0;
    std::vector<StyleTemplateRow> rows(std::size_t(count > 0 ? count : 0));
    if (kindBits == kTemplateColumnGroups) {
        for (int i = 0; i < count; ++i)
            rows[std::size_t(i)] = {kTemplateColumnGroups, std::uint32_t(list->getItemData(i))};
    } else if (const auto* settings = dynamic_cast<const CKtListBox*>(list)) {
        // A row without its record keeps kind 0 and is passed over.
        for (int i = 0; i < count; ++i)
            if (const CKtListBox::ListData* record = settings->GetRecord(i))
                rows[std::size_t(i)] = {record->byType, record->dwId};
    }
    SaveStyleTemplateRows(name, rows, kindBits);
}
