// The category rows of the report list: groups of its items, each under a row of its own that
// opens and closes; the list's owner files the items into the groups.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGfxListCtrl;

namespace plat {
class Window;
}

class CGfxCategoryManager {
public:
    static constexpr int kTextCategory = 0;
    static constexpr int kTimeCategory = 2;
    static constexpr int kRangeCategory = 4;

    // One group. Held by address: a category row's item data is its record's address.
    struct Category {
        std::string name;
        std::vector<std::size_t> members;  // indexes of the manager's items
        int kind = kTextCategory;
        bool open = false;
        std::string text;
        std::int64_t fromTime = 0, toTime = 0;
        double low = 0, high = 0;
    };
    // The owner's categorisers: one item (its item data), or every item at once.
    using ItemCategorizer = std::function<void(CGfxCategoryManager&, std::uintptr_t itemData)>;
    using ListCategorizer = std::function<void(CGfxCategoryManager&)>;

    CGfxCategoryManager() = default;
    virtual ~CGfxCategoryManager() = default;
    CGfxCategoryManager(const CGfxCategoryManager&) = delete;
    CGfxCategoryManager& operator=(const CGfxCategoryManager&) = delete;

    ItemCategorizer m_itemCategorizer;
    ListCategorizer m_listCategorizer;
    plat::Window* m_pOwner = nullptr;

    // --- for the owner's categoriser ---
    int FindTextCategory(const std::string& text) const;
    int FindTimeCategory(std::int64_t time) const;
    int FindRangeCategory(double number) const;
    int AddTextCategory(const std::string& name, const std::string& text);
    int AddTimeCategory(const std::string& name, std::int64_t from, std::int64_t to);
    int AddRangeCategory(const std::string& name, int low, int high);
    // Files an item: the one being filed when its data matches, else the first with that data.
    void AddToCategory(int index, std::uintptr_t itemData);
    int GetItemCount() const { return int(m_items.size()); }
    std::uintptr_t GetItemData(int item) const { return m_items[std::size_t(item)].data; }

    // --- for the list ---
    // Collects the rows (item data and texts) and has the owner file them; then the rows.
    void BuildCategories(CGfxListCtrl& list);
    // Every collected row back as a plain row, in order; the groups are emptied.
    void RestorePlainRows(CGfxListCtrl& list);
    void BuildCategoryRows(CGfxListCtrl& list);
    void ExpandCategory(CGfxListCtrl& list, int category, int row);
    void CollapseCategory(CGfxListCtrl& list, int row);
    // A new item filed at once; the row inserted for it, or -1.
    int AddCategorizedItem(CGfxListCtrl& list, std::uintptr_t itemData);
    // The category of a row's item data (a category row's), -1 for an ordinary row.
    int GetCategoryIndex(std::uintptr_t itemData) const;
    std::string GetCategoryTitle(int category) const;
    int GetCategoryCount() const { return int(m_categories.size()); }
    Category& GetCategory(int index) { return *m_categories[std::size_t(index)]; }
    bool HasCategorizer() const { return bool(m_itemCategorizer) || bool(m_listCategorizer); }

private:
    struct Item {
        std::uintptr_t data = 0;
        std::vector<std::string> texts;  // by column position
    };
    int AddCategory(std::unique_ptr<Category> category);
    int InsertItemRow(CGfxListCtrl& list, int at, const Item& item);
    int InsertCategoryRow(CGfxListCtrl& list, int at, int category);
    int RowOfCategory(CGfxListCtrl& list, int category) const;

    std::vector<std::unique_ptr<Category>> m_categories;
    std::vector<Item> m_items;
    std::size_t m_nFiling = 0;  // the item the categoriser is filing now
};
