#include "dialogs/datamaint/DataMaintOpeners.h"

#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/datamaint/DlgSelStock.h"
#include "dialogs/datamaint/DownloadData.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/DialogOpeners.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"

namespace {

// The request's page; the current frame's when the request carried arguments.
plat::Window* PageOfRequest(const DialogRequest& request)
{
    return request.page ? request.page : PageWindowOf(WorkspaceCurrentPage());
}

} // namespace

void RegisterDataMaintOpeners()
{
    // "选择合约...": the instrument opens in the current page.
    RegisterDialogOpener("CDlgSelStock", [](DialogRequest& request) {
        formula::FormulaParamInfo record;
        CDlgSelStock dialog(request.owner);
        dialog.m_nOption = CDlgSelStock::kOpenInPage;
        dialog.m_pRecord = &record;
        return dialog.DoModal();
    });
    // "叠加股票": overlaid on the current chart; the kind follows the page's instrument.
    RegisterDialogOpener("CDlgSelStockOverlay", [](DialogRequest& request) {
        CDlgSelStock dialog(request.owner);
        dialog.m_nOption = CDlgSelStock::kOverlay;
        StockUserInfo* stock = GetWorkspacePages().InstrumentOf(PageOfRequest(request));
        dialog.m_nOverlayMarket = stock ? std::uint16_t(GetMarketKind(stock->key.market)) : 0;
        return dialog.DoModal();
    });
    // The finance and ex-rights data: "1" the modal dialog with the instrument list, else the
    // one modeless window.
    RegisterDialogOpener("OpenFinanceDataDialog", [](DialogRequest& request) {
        PageAccess* page = PageAccessOf(PageOfRequest(request));
        if (!page) return int(plat::IDCANCEL);
        const bool modal = request.arguments == "1";
        const int answer = page->OpenFinanceDialog(modal, page->PagePane()->GetCurrentStock(0));
        return modal ? answer : (answer ? int(plat::IDOK) : int(plat::IDCANCEL));
    });
    RegisterDialogOpener("CDownloadData", [](DialogRequest& request) { return RunDownloadDataSheet(request.owner); });
}
