// The print title of a page, and the printing of a page that shows a quote table.
#include "view/ViewCutPage.h"

#include "quote/KtGridTable.h"
#include "view/TableBaseWnd.h"

#include "common/DateHelpers.h"
#include "common/MarketClassName.h"
#include "common/instruments/StockUserInfo.h"

#include <cstdio>

namespace {

// The period's display name, empty when the period has none.
std::string CutPagePeriodName(int period)
{
    std::int16_t multiple = 0;
    std::uint16_t requestType = 0;
    std::string name;
    GetPeriodInfo(period, &multiple, &requestType, &name);
    return name;
}

// The quote table a page shows, when it has rows to print.
CKtGridTable* PrintedGrid(CViewCutPage& page)
{
    CTableBaseWnd* table = page.GetHostedTable();
    CKtGridTable* grid = table ? table->GetGrid() : nullptr;
    return grid && grid->GetRowCount() > grid->GetFixedRowCount() ? grid : nullptr;
}

} // namespace

void CViewCutPage::OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info)
{
    if (CKtGridTable* grid = PrintedGrid(*this)) return grid->printer->OnBeginPrinting(dc, info);
    CKtBaseView::OnBeginPrinting(dc, info);
}

void CViewCutPage::OnPrint(plat::Dc* dc, plat::PrintInfo* info)
{
    if (CKtGridTable* grid = PrintedGrid(*this)) return grid->printer->OnPrint(dc, info);
    CKtBaseView::OnPrint(dc, info);
}

void CViewCutPage::GetPrintTitle(std::string* out)
{
    if (!out) return;
    StockUserInfo* stock = GetCurrentStock(0);
    if (!stock) return CKtBaseView::GetPrintTitle(out);
    std::string text = GetMarketClassName(&stock->key);
    switch (GetViewKind(nullptr)) {
    case 1: text += "报价表"; break;
    case 2: text += "排名报价表"; break;
    case 3: text += "分时走势"; break;
    case 4: text += CutPagePeriodName(GetPeriod()); break;
    case 5: text = "大盘" + CutPagePeriodName(GetPeriod()); break;
    case 6:
    case 9: text = "大盘分时走势"; break;
    case 7: text = "大盘ADM分时走势"; break;
    case 15: text = "星空图"; break;
    default: break;
    }
    *out = " " + stock->GetName() + "-" + stock->key.codeText() + " " + text + " ";
}
