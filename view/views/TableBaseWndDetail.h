// The trade-detail table pane of a page: the detail tables of one instrument, without a tab row.
#pragma once

#include "view/TableBaseWnd.h"

#include <cstdint>
#include <string>

class CTableBaseWndDetail : public CTableBaseWnd {
public:
    // The title of a detail kind (empty for kinds without a table).
    static std::string DetailTitleOfKind(int kind);
    // The sister table a tab of this kind offers: its menu text and the key it sends (0 none).
    static std::uint32_t SisterTableOfKind(int kind, bool indexMarket, std::string* text);

    // Normalises the record's kind in place and names it by the detail table.
    std::string GetRecordTitle(formula::FormulaParamInfo& record, std::string* name) override;
    // Always replaces the grid: the table of the record's kind, or none.
    CKtGridTable* CreateGrid(const std::string& layoutName, const formula::FormulaParamInfo& record, TabNode* node,
                             int id, int, int, const std::string& title) override;
    // The order-book history takes the day commands.
    void SetGridOption(std::uint32_t id) override;
    int ShowDetail(const formula::FormulaParamInfo* record, int a, int b, int c, int flag) override;
    // The base's selection, then the selected tab's one-entry menu of its sister table.
    int SelectTab(int index, int* previous) override;

protected:
    int onCreate() override;
};

// Shows a grid's title and instrument in the owner page's title object, when it has one.
void ShowTableTitle(CTableBaseWnd& host, const std::string& title, const formula::FormulaParamInfo& record);
