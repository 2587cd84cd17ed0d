// What a quote table does to the block it shows: rows taken out of it, its file rewritten in
// the rows' order, its instruments exported as text.
#pragma once

#include <string>
#include <vector>

class CKtGridTable;
struct StockUserInfo;

class GridTableBlockEdit {
public:
    explicit GridTableBlockEdit(CKtGridTable& table) : m_table(table) {}
    GridTableBlockEdit(const GridTableBlockEdit&) = delete;
    GridTableBlockEdit& operator=(const GridTableBlockEdit&) = delete;

    // The block's list rewritten once with the instruments (empty entries skipped); false when
    // the write failed, which is logged.
    bool Rewrite(const std::string& name, const std::vector<StockUserInfo*>& list);
    // The block a row taken out or moved is written to: the request's, else 自选板块.
    std::string EditedName() const;
    // Removes the instrument (the focus row's when null) from the shown block, the block's file
    // rewritten when save is set; 1 done, 0 not.
    int RemoveStock(int save, StockUserInfo* instrument);
    // Delete on a user block's table: the focused row leaves the block once the user says yes.
    bool AskToRemoveFocused();
    // The selected rows leave the table and the named block; the block keeps the rest in order.
    int RemoveSelected(const std::string& name);
    // The listed instruments as lines "<market> <code> <name>" to the file; the count, -1 when
    // the file could not be written ("导出板块失败, 请重试!" shown).
    int WriteText(const std::string& path);
    // The listed instruments to a text file the user picks; the count, -1 when cancelled or failed.
    int ExportToText();

private:
    CKtGridTable& m_table;
};
