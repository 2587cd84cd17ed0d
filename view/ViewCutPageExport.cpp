#include "view/ViewCutPage.h"

#include "chart/objects/KtDrawObj.h"
#include "dialogs/datamaint/DataOutput.h"
#include "quote/KtGridTable.h"
#include "view/TableBaseWnd.h"

namespace {

// The export dialog's tabs with every kind offered: text, Excel, picture.
constexpr int kAllOutputKinds = CDataOutput::kText | CDataOutput::kExcel | CDataOutput::kBitmap;
constexpr int kPictureFormat = 2;

} // namespace

void CViewCutPage::ExportData()
{
    CDataOutput dialog(this, kAllOutputKinds);
    if (dialog.DoModal() != plat::IDOK || dialog.m_strFileName.empty()) return;
    const std::string path = dialog.m_strFileName;
    const int format = dialog.GetSelectedTab();
    if (!ConfirmOutputFile(this, path)) return;
    plat::Window* owner = parent();
    if (CTableBaseWnd* table = GetHostedTable()) {
        CKtGridTable* grid = table->GetGrid();
        // A picture that failed has been told already (-1); text that failed is told here (0).
        if (grid && grid->exporter.SaveAsText(path, format) == 0) ReportOutputFailure(this, path);
        return;
    }
    CKtDrawObj* pane = GetCurrentPane();
    if (!pane) return;
    if (format == kPictureFormat) {
        if (!ExportToFile(path, kPictureFormat)) ReportOutputFailure(this, path);
        return;
    }
    // The pane tells its own failures.
    pane->ExportData(path, format, owner);
}
