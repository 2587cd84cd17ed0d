#include "chart/drawing/DlgTechLabelSetting.h"

#include "chart/resources/LabelSettingResources.h"
#include "common/FileUtils.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "host/PaneHost.h"

namespace {

// The formula library's "choose an indicator" request; the choice comes back in its record.
constexpr std::int32_t kExpressKindChooseIndicator = 0x801;
constexpr const char* kChooseIndicatorPrompt = "请选择显示指标...";
constexpr int kIndicatorColumnWidth = 405;

plat::DialogTemplate TechLabelTemplate()
{
    RegisterLabelSettingResources();
    std::optional<plat::DialogTemplate> tpl = plat::resources::dialog(IDD_TECH_LABEL_SETTING);
    return tpl ? *tpl : plat::DialogTemplate{};
}

} // namespace

CDlgTechLabelSetting::CDlgTechLabelSetting(PaneHost* view, plat::Window* parent)
    : CLabelListDialog(TechLabelTemplate(), parent), m_pView(view), m_strFile(GetAdvanceFilePath())
{
    bindControl(IDC_LABEL_COMBO, m_combo);
    bindControl(IDC_LABEL_LIST, m_list);
}

CDlgTechLabelSetting::~CDlgTechLabelSetting() = default;

bool CDlgTechLabelSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    m_list.insertColumn(0, "指标名称", plat::LVCFMT_LEFT, kIndicatorColumnWidth);
    if (CPublicData* data = GetPublicData(); data && data->m_pImageList)
        m_list.setImageList(&data->m_pImageList->images, plat::LVSIL_SMALL);
    m_categories = LoadIndicatorCategories(m_strFile);
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        m_combo.addString(m_categories[i].name);
        m_combo.setItemData(int(i), i);
    }
    const StockUserInfo* stock = m_pView ? m_pView->GetCurrentStock(0) : nullptr;
    const int chosen = MatchIndicatorCategory(stock ? stock->key.market : 0, m_categories);
    m_combo.setCurSel(m_categories.empty() ? -1 : chosen);
    LoadList();
    return true;
}

const FunNameAndID* CDlgTechLabelSetting::SelectedCategory() const
{
    const int sel = m_combo.getCurSel();
    return sel >= 0 && sel < int(m_categories.size()) ? &m_categories[std::size_t(sel)] : nullptr;
}

void CDlgTechLabelSetting::SelectCategory(int index)
{
    m_combo.setCurSel(index);
    LoadList();
}

void CDlgTechLabelSetting::LoadList()
{
    m_list.deleteAllItems();
    m_rows.clear();
    const FunNameAndID* category = SelectedCategory();
    if (!category)
        return;
    for (const std::string& tab : ReadIndicatorTabs(category->KeyText(), m_strFile)) {
        m_rows.push_back(tab);
        m_list.insertItem(-1, tab, kRowImage);
    }
}

bool CDlgTechLabelSetting::Save()
{
    const FunNameAndID* category = SelectedCategory();
    return category && SaveIndicatorTabs(category->KeyText(), m_rows, m_strFile);
}

std::string CDlgTechLabelSetting::RowText(const std::string& name, const std::string& description)
{
    return description.empty() ? name : name + "-" + description;
}

bool CDlgTechLabelSetting::AddRow(const std::string& text)
{
    if (text.empty() || !SelectedCategory())
        return false;
    for (const std::string& row : m_rows)
        if (plat::equalsNoCase(row, text))
            return false;
    m_rows.push_back(text);
    m_list.insertItem(-1, text, kRowImage);
    Save();
    return true;
}

bool CDlgTechLabelSetting::AddIndicator()
{
    CApiCompile* api = ApiCompileInstance();
    if (!api)
        return false;
    ExpressRequest request;
    request.text = kChooseIndicatorPrompt;
    request.kind = kExpressKindChooseIndicator;
    api->OpenExpressIfBound(0, &request);
    const auto* chosen = static_cast<const formula::CExpression*>(request.data);
    if (!chosen)
        return false;
    return AddRow(RowText(chosen->GetName(), chosen->GetDescription()));
}
