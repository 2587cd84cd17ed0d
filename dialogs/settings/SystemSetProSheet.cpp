#include "dialogs/settings/SystemSetProSheet.h"

#include "host/SettingsDialogs.h"
#include "dialogs/settings/CommonTechSetDlg.h"
#include "dialogs/settings/DialogCustom.h"
#include "dialogs/settings/DlgRightTabSetting.h"
#include "dialogs/settings/DlgTableColSetting.h"
#include "dialogs/settings/DlgColorSetting.h"
#include "dialogs/settings/DlgIndexUserDef.h"
#include "dialogs/settings/DlgTableSetting.h"
#include "dialogs/settings/DoubleKLine.h"
#include "dialogs/settings/InputMultiPeriod.h"
#include "dialogs/settings/KeyboardSet.h"
#include "dialogs/settings/Shortcut.h"
#include "dialogs/settings/SysParamSetting.h"
#include "dialogs/settings/TLFXdlg.h"
#include "dialogs/settings/TechUnionDlg.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"

#include <cstdlib>

namespace {

constexpr const char* kSheetCaption = "系统设置";

} // namespace

CSystemSetProSheet::CSystemSetProSheet(const std::string& caption, plat::Window* parent, int startPage)
    : CKtPropertySheetBase(caption, parent)
{
    setNoApplyButton(true);
    setActivePage(startPage);
}

CSystemSetProSheet::~CSystemSetProSheet()
{
    destroy();
    m_ownedPages.clear();
    m_ayPages.clear();
}

void CSystemSetProSheet::AddSettingPage(std::unique_ptr<plat::PropertyPage> page, std::uint32_t templateId,
                                        std::uint32_t flags)
{
    if (!page) return;
    plat::PropertyPage* raw = page.get();
    m_ayPages.push_back({flags, raw, templateId});
    addPage(*raw);
    if (flags & kNotOwned)
        page.release();  // the caller keeps it
    else
        m_ownedPages.push_back(std::move(page));
}

bool CSystemSetProSheet::SelectStartPage(int number)
{
    const int count = int(m_ayPages.size());
    if (number >= count || number < 0) {
        for (int i = 0; i < count; ++i)
            if (m_ayPages[std::size_t(i)].nTemplateId == std::uint32_t(number)) {
                number = i;
                break;
            }
    }
    if (number < 0 || number >= count) return false;
    return setActivePage(number);
}

plat::PropertyPage* CSystemSetProSheet::FindPageById(std::uint32_t templateId) const
{
    for (const SystemSetPageInfo& info : m_ayPages)
        if (info.nTemplateId == templateId) return info.pPage;
    return nullptr;
}

int RunSystemSettingsSheet(plat::Window* parent, int startPage)
{
    CSystemSetProSheet sheet(kSheetCaption, parent, 0);
    sheet.AddSettingPage(std::make_unique<CDlgColorSetting>(CDlgColorSetting::kColourPageId, nullptr, 9),
                         CDlgColorSetting::kColourPageId, 0);
    sheet.AddSettingPage(std::make_unique<CDlgColorSetting>(CDlgColorSetting::kFontPageId, nullptr, 2),
                         CDlgColorSetting::kFontPageId, 0);
    sheet.AddSettingPage(std::make_unique<CSysParamSetting>(CSysParamSetting::kBasicPageId, nullptr),
                         CSysParamSetting::kBasicPageId, 0);
    sheet.AddSettingPage(std::make_unique<CSysParamSetting>(CSysParamSetting::kAdvancedPageId, nullptr),
                         CSysParamSetting::kAdvancedPageId, 0);
    sheet.AddSettingPage(std::make_unique<CCommonTechSetDlg>(nullptr), CCommonTechSetDlg::kTemplateId, 0);
    sheet.AddSettingPage(std::make_unique<CTechUnionDlg>(nullptr), CTechUnionDlg::kTemplateId, 0);
    sheet.AddSettingPage(std::make_unique<CKeyboardSet>(nullptr), CKeyboardSet::kTemplateId, 0);
    sheet.SelectStartPage(startPage);
    return sheet.DoModal() == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
}

void RegisterSystemSettingsOpeners()
{
    // "OpenSystemSettings <page>" names a page index or template id; the frame's form
    // "CSystemSetProSheet <index> class:mode:id ..." carries the index it chose.
    auto open = [](DialogRequest& request) {
        return RunSystemSettingsSheet(request.owner, std::atoi(request.arguments.c_str()));
    };
    RegisterDialogOpener("OpenSystemSettings", open);
    RegisterDialogOpener("CSystemSetProSheet", open);
    // "CDlgTableSetting <mode>": the chooser's template id, the column groups when none is given.
    RegisterDialogOpener("CDlgTableSetting", [](DialogRequest& request) {
        const int mode = std::atoi(request.arguments.c_str());
        CDlgTableSetting dialog(request.owner, mode > 0 ? std::uint32_t(mode) : CDlgTableSetting::kTemplateId);
        return dialog.DoModal();
    });
    // A table's column format command: the column and the table's columns ride in the request.
    RegisterDialogOpener(kColumnFormatDialog, [](DialogRequest& request) {
        ColumnFormatRequest column;
        if (!ParseColumnFormatRequest(request.arguments, column)) return int(plat::IDCANCEL);
        CDlgTableColSetting dialog;
        dialog.SetEditColumn(column.group, column.title, column.columns.empty() ? nullptr : &column.columns);
        return dialog.DoModal();
    });
    // The frame's command edits the strip in memory; the strip's own right click also takes the
    // period and saves the strip after OK.
    RegisterDialogOpener("CDlgIndexUserDef", [](DialogRequest&) {
        CDlgIndexUserDef dialog;
        return dialog.DoModal();
    });
    RegisterDialogOpener("CShortcut", [](DialogRequest&) {
        CShortcut dialog;
        return dialog.DoModal();
    });
    RegisterMultiPeriodOpener();
    RegisterArbitrageOpener();
    RegisterDoubleKLineOpener();
    SetIndexStripDialogRunner([](int& seconds) {
        CDlgIndexUserDef dialog(&seconds);
        return dialog.DoModal() == plat::IDOK ? 1 : 0;
    });
    // The right panel's bottom tabs (27194), without parent; the result is not used.
    RegisterDialogOpener("CDlgRightTabSetting", [](DialogRequest&) {
        CDlgRightTabSetting dialog;
        return dialog.DoModal();
    });
    // The title bar's "自定义": its market buttons and drop-down, modal without owner.
    SetTitleCustomizeDialog([] {
        CDialogCustom dialog;
        return dialog.DoModal() == plat::IDOK ? 1 : 0;
    });
}
