#include "dialogs/StockSelection.h"

std::vector<StockUserInfo*>& GetStockSelection()
{
    static std::vector<StockUserInfo*> selection;
    return selection;
}
