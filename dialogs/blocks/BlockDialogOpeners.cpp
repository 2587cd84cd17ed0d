#include "dialogs/blocks/BlockDialogOpeners.h"

#include "dialogs/blocks/BlockBatch.h"
#include "dialogs/blocks/BlockCalDlg.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "dialogs/blocks/BlockIncludeDlg.h"
#include "dialogs/blocks/BlockSubTypeSelect.h"
#include "dialogs/blocks/DlgAddBlock.h"
#include "dialogs/blocks/DlgIncluedStock.h"
#include "dialogs/blocks/NALBlockWIZDlg.h"
#include "dialogs/FloatItems.h"
#include "host/DialogOpeners.h"
#include "host/PageAccess.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "quote/tree/TreeQuotePage.h"
#include "view/TableBaseWnd.h"
#include "quote/tree/MiniQuoteWindow.h"

void RegisterBlockDialogOpeners()
{
    // The menu's "加入到板块...": no parent, the active view's selection goes into the block.
    RegisterDialogOpener("CDlgAddBlock", [](DialogRequest& request) {
        CDlgAddBlock dialog(kBlockModeAdd, nullptr);
        const int answer = dialog.DoModal();
        if (answer != plat::IDOK) return answer;
        request.answer = dialog.GetChosenBlock();
        if (plat::equalsNoCase(request.answer, kFloatingBlock)) RebuildFloatItemsOf(request.page);
        return answer;
    });
    RegisterDialogOpener("CBlockCalDlg", [](DialogRequest& request) {
        CBlockCalDlg dialog(request.owner);
        return dialog.DoModal();
    });
    RegisterDialogOpener("CBlockBatch", [](DialogRequest& request) {
        CBlockBatch dialog(request.owner);
        return dialog.DoModal();
    });
    RegisterDialogOpener("CBlockSubTypeSelect", [](DialogRequest& request) {
        CBlockSubTypeSelect dialog(request.owner, request.arguments);
        const int answer = dialog.DoModal();
        if (answer == plat::IDOK) request.answer = dialog.m_strChosen;
        return answer;
    });
    // The range picker: "0" (or nothing) the range of the asking window, "2" the common blocks.
    RegisterDialogOpener("CDlgIncluedStock", [](DialogRequest& request) {
        CDlgIncluedStock dialog(request.owner);
        if (request.arguments == "2") dialog.m_nMode = CDlgIncluedStock::kCommonBlocksMode;
        return dialog.DoModal();
    });
    RegisterDialogOpener("CBlockIncludeDlg", [](DialogRequest& request) {
        return ShowBlockIncludeDialog(request.instrument, request.owner) ? plat::IDOK : plat::IDCANCEL;
    });
    // "合约管理": the block of the active quote table, or the current tab of the tree quote page.
    RegisterDialogOpener("NALBlockWIZDlg", [](DialogRequest& request) { return RunContractManager(request.PageAs<PageAccess>()); });
}

int RunContractManager(PageAccess* page)
{
    auto* tree = dynamic_cast<TreeQuotePage*>(page);
    CTableBaseWnd* host = page && !tree ? page->GetHostedTable() : nullptr;
    std::string block;
    if (tree) block = tree->CurrentTab();
    else if (host) block = host->GetGridRequestInfo()->GetName();
    NALBlockWIZDlg wizard;
    wizard.m_strGroupName = block;
    wizard.m_strBlockName = block;
    const int answer = wizard.DoModal();
    if (answer != plat::IDOK) return answer;
    if (tree) {
        tree->OpenTab({});
    } else if (host) {
        const formula::FormulaParamInfo shown = *host->GetGridRequestInfo();
        host->ShowMarket(shown, 0, 1);
    }
    if (MiniQuoteWindow* mini = GetMiniQuoteWindow()) mini->RefreshTree(1, 0);
    return answer;
}
