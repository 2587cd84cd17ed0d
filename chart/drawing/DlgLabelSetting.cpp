#include "chart/drawing/DlgLabelSetting.h"

#include "chart/resources/LabelSettingResources.h"
#include "common/FileUtils.h"
#include "chart/drawing/DlgLabelAdd.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "host/PaneHost.h"

namespace {

// The code record kinds of the technical-analysis pages.
constexpr std::int32_t kTechPageKind = 105;
constexpr std::int32_t kTechPageKindOld = 40;

plat::DialogTemplate LabelSettingTemplate()
{
    RegisterLabelSettingResources();
    std::optional<plat::DialogTemplate> tpl = plat::resources::dialog(IDD_LABEL_SETTING);
    return tpl ? *tpl : plat::DialogTemplate{};
}

} // namespace

CDlgLabelSetting::CDlgLabelSetting(PaneHost* view, plat::Window* parent)
    : CLabelListDialog(LabelSettingTemplate(), parent), m_pView(view), m_strFile(GetAdvanceFilePath())
{
    bindControl(IDC_LABEL_COMBO, m_combo);
    bindControl(IDC_LABEL_LIST, m_list);
}

CDlgLabelSetting::~CDlgLabelSetting() = default;

bool CDlgLabelSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    m_list.insertColumn(0, "功能", plat::LVCFMT_LEFT, 180);
    m_list.insertColumn(1, "图片名称", plat::LVCFMT_LEFT, 80);
    m_list.insertColumn(2, "提示信息", plat::LVCFMT_LEFT, 140);
    m_combo.addString(kIntradayLabelSection);
    m_combo.addString(kTechLabelSection);
    const formula::FormulaParamInfo* code = m_pView ? m_pView->GetCurrentCode() : nullptr;
    const bool tech = code && (code->first == kTechPageKind || code->first == kTechPageKindOld);
    m_combo.setCurSel(tech ? 1 : 0);
    LoadList();
    return true;
}

std::string CDlgLabelSetting::CurrentSection() const
{
    const int sel = m_combo.getCurSel();
    return sel >= 0 ? m_combo.getLBText(sel) : std::string();
}

void CDlgLabelSetting::SelectSection(int index)
{
    m_combo.setCurSel(index);
    LoadList();
}

void CDlgLabelSetting::ShowRow(int row, const LabelObject& record)
{
    m_list.setItemText(row, 0, record.ShownName());
    m_list.setItemText(row, 1, record.picture);
    m_list.setItemText(row, 2, record.tip);
}

void CDlgLabelSetting::AppendRow(const LabelObject& record)
{
    const int row = m_list.insertItem(-1, record.ShownName());
    ShowRow(row, record);
    m_list.setItemData(row, reinterpret_cast<std::uintptr_t>(&record));
}

void CDlgLabelSetting::LoadList()
{
    m_list.deleteAllItems();
    m_rows.clear();
    const std::string section = CurrentSection();
    if (section.empty())
        return;
    m_rows = LoadLabelButtons(section, m_strFile);
    for (const auto& row : m_rows)
        AppendRow(*row);
}

bool CDlgLabelSetting::Save()
{
    const std::string section = CurrentSection();
    return !section.empty() && SaveLabelButtons(section, m_rows, m_strFile);
}

bool CDlgLabelSetting::AddButton()
{
    auto record = std::make_unique<LabelObject>();
    CDlgLabelAdd dialog(this, record.get(), CDlgLabelAdd::kModeAdd);
    if (dialog.DoModal() != plat::IDOK)
        return false;
    AppendRow(*record);
    m_rows.push_back(std::move(record));
    Save();
    return true;
}

bool CDlgLabelSetting::ModifySelected()
{
    const int row = SelectedRow();
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    LabelObject edited = *m_rows[std::size_t(row)];
    CDlgLabelAdd dialog(this, &edited, CDlgLabelAdd::kModeModify);
    if (dialog.DoModal() != plat::IDOK)
        return false;
    *m_rows[std::size_t(row)] = edited;
    ShowRow(row, edited);
    Save();
    return true;
}
