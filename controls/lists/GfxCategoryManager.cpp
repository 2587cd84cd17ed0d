#include "controls/lists/GfxCategoryManager.h"

#include "controls/lists/GfxListCtrl.h"

namespace {

// The rows are rebuilt in one go and painted once afterwards.
class GfxRepaintAfter {
public:
    explicit GfxRepaintAfter(CGfxListCtrl& list) : m_list(list) {}
    ~GfxRepaintAfter() { m_list.invalidate(); }
    GfxRepaintAfter(const GfxRepaintAfter&) = delete;
    GfxRepaintAfter& operator=(const GfxRepaintAfter&) = delete;

private:
    CGfxListCtrl& m_list;
};

void GfxRepaintRow(CGfxListCtrl& list, int row)
{
    plat::Rect r;
    if (list.getItemRect(row, &r, plat::LVIR_BOUNDS))
        list.invalidateRect(r, false);
}

} // namespace

int CGfxCategoryManager::FindTextCategory(const std::string& text) const
{
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        if (m_categories[i]->kind == kTextCategory && m_categories[i]->text == text)
            return int(i);
    return -1;
}

int CGfxCategoryManager::FindTimeCategory(std::int64_t time) const
{
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        const Category& c = *m_categories[i];
        if (c.kind == kTimeCategory && c.fromTime <= time && time < c.toTime)
            return int(i);
    }
    return -1;
}

int CGfxCategoryManager::FindRangeCategory(double number) const
{
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        const Category& c = *m_categories[i];
        if (c.kind == kRangeCategory && c.low <= number && number < c.high)
            return int(i);
    }
    return -1;
}

int CGfxCategoryManager::AddCategory(std::unique_ptr<Category> category)
{
    category->members.reserve(m_items.size());
    m_categories.push_back(std::move(category));
    return int(m_categories.size()) - 1;
}

int CGfxCategoryManager::AddTextCategory(const std::string& name, const std::string& text)
{
    auto c = std::make_unique<Category>();
    c->name = name;
    c->kind = kTextCategory;
    c->text = text;
    return AddCategory(std::move(c));
}

int CGfxCategoryManager::AddTimeCategory(const std::string& name, std::int64_t from, std::int64_t to)
{
    auto c = std::make_unique<Category>();
    c->name = name;
    c->kind = kTimeCategory;
    c->fromTime = from;
    c->toTime = to;
    return AddCategory(std::move(c));
}

int CGfxCategoryManager::AddRangeCategory(const std::string& name, int low, int high)
{
    auto c = std::make_unique<Category>();
    c->name = name;
    c->kind = kRangeCategory;
    c->low = low;
    c->high = high;
    return AddCategory(std::move(c));
}

void CGfxCategoryManager::AddToCategory(int index, std::uintptr_t itemData)
{
    if (index < 0 || index >= int(m_categories.size()))
        return;
    std::size_t item = m_nFiling;
    if (item >= m_items.size() || m_items[item].data != itemData) {
        item = m_items.size();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].data == itemData) {
                item = i;
                break;
            }
        if (item == m_items.size())
            return;
    }
    m_categories[std::size_t(index)]->members.push_back(item);
}

std::string CGfxCategoryManager::GetCategoryTitle(int category) const
{
    const Category& c = *m_categories[std::size_t(category)];
    const int count = int(c.members.size());
    return "Categoria: " + c.name + " (" + std::to_string(count) + " element" + (count == 1 ? "o" : "i") + ")";
}

int CGfxCategoryManager::GetCategoryIndex(std::uintptr_t itemData) const
{
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        if (reinterpret_cast<std::uintptr_t>(m_categories[i].get()) == itemData)
            return int(i);
    return -1;
}

int CGfxCategoryManager::InsertItemRow(CGfxListCtrl& list, int at, const Item& item)
{
    plat::LvItem row;
    row.mask = plat::LVIF_TEXT | plat::LVIF_PARAM;
    row.iItem = at;
    row.lParam = item.data;
    const int index = list.insertItem(row);
    if (index < 0)
        return index;
    for (std::size_t c = 0; c < item.texts.size(); ++c)
        if (!item.texts[c].empty())
            list.setItemText(index, int(c), item.texts[c]);
    return index;
}

int CGfxCategoryManager::InsertCategoryRow(CGfxListCtrl& list, int at, int category)
{
    plat::LvItem row;
    row.mask = plat::LVIF_TEXT | plat::LVIF_PARAM;
    row.iItem = at;
    row.text = GetCategoryTitle(category);
    row.lParam = reinterpret_cast<std::uintptr_t>(m_categories[std::size_t(category)].get());
    return list.insertItem(row);
}

int CGfxCategoryManager::RowOfCategory(CGfxListCtrl& list, int category) const
{
    const std::uintptr_t data = reinterpret_cast<std::uintptr_t>(m_categories[std::size_t(category)].get());
    for (int row = 0; row < list.getItemCount(); ++row)
        if (list.getItemData(row) == data)
            return row;
    return -1;
}

void CGfxCategoryManager::BuildCategories(CGfxListCtrl& list)
{
    m_items.clear();
    for (auto& c : m_categories)
        c->members.clear();
    // The rows are always kept, so turning category view off gives every one of them back.
    const int columns = list.columnCount();
    for (int row = 0; row < list.getItemCount(); ++row) {
        Item item;
        item.data = list.getItemData(row);
        for (int c = 0; c < columns; ++c)
            item.texts.push_back(list.getItemText(row, c));
        m_items.push_back(std::move(item));
    }
    // Without a categoriser the rows stay as they are.
    if (!HasCategorizer())
        return;
    if (m_itemCategorizer) {
        for (m_nFiling = 0; m_nFiling < m_items.size(); ++m_nFiling)
            m_itemCategorizer(*this, m_items[m_nFiling].data);
    } else {
        m_nFiling = m_items.size();
        m_listCategorizer(*this);
    }
    m_nFiling = m_items.size();
    BuildCategoryRows(list);
}

void CGfxCategoryManager::BuildCategoryRows(CGfxListCtrl& list)
{
    GfxRepaintAfter hold(list);
    list.deleteAllItems();
    for (std::size_t c = 0; c < m_categories.size(); ++c) {
        InsertCategoryRow(list, list.getItemCount(), int(c));
        if (!m_categories[c]->open)
            continue;
        for (std::size_t member : m_categories[c]->members)
            InsertItemRow(list, list.getItemCount(), m_items[member]);
    }
}

void CGfxCategoryManager::RestorePlainRows(CGfxListCtrl& list)
{
    GfxRepaintAfter hold(list);
    list.deleteAllItems();
    for (const Item& item : m_items)
        InsertItemRow(list, list.getItemCount(), item);
    for (auto& c : m_categories)
        c->members.clear();
}

void CGfxCategoryManager::ExpandCategory(CGfxListCtrl& list, int category, int row)
{
    if (category < 0 || category >= int(m_categories.size()))
        return;
    int at = row + 1;
    for (std::size_t member : m_categories[std::size_t(category)]->members)
        InsertItemRow(list, at++, m_items[member]);
}

void CGfxCategoryManager::CollapseCategory(CGfxListCtrl& list, int row)
{
    while (row + 1 < list.getItemCount() && GetCategoryIndex(list.getItemData(row + 1)) < 0)
        list.deleteItem(row + 1);
}

int CGfxCategoryManager::AddCategorizedItem(CGfxListCtrl& list, std::uintptr_t itemData)
{
    Item item;
    item.data = itemData;
    m_items.push_back(item);
    for (auto& c : m_categories)
        c->members.reserve(m_items.size());
    const std::size_t before = m_categories.size();
    std::vector<std::size_t> counts;
    for (auto& c : m_categories)
        counts.push_back(c->members.size());
    if (m_itemCategorizer) {
        m_nFiling = m_items.size() - 1;
        m_itemCategorizer(*this, itemData);
        m_nFiling = m_items.size();
    }
    int result = -1;
    for (std::size_t c = 0; c < m_categories.size(); ++c) {
        const bool isNew = c >= before;
        if (!isNew && m_categories[c]->members.size() == counts[c])
            continue;
        int row = isNew ? -1 : RowOfCategory(list, int(c));
        if (row < 0) {
            row = InsertCategoryRow(list, list.getItemCount(), int(c));
            GfxRepaintRow(list, row);
            continue;
        }
        list.setItemText(row, 0, GetCategoryTitle(int(c)));
        GfxRepaintRow(list, row);
        if (m_categories[c]->open)
            result = InsertItemRow(list, row + 1, m_items.back());
    }
    return result;
}
