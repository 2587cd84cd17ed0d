#include "dialogs/settings/DlgInputName.h"

#include "common/FileUtils.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/TemplateInfo.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>

namespace {

constexpr const char* kInputNameCaption = "保存指标模板";
constexpr const char* kTemplateOverwriteQuestion = "模板文件已存在,是否覆盖?";

plat::DialogTemplate InputNameTemplate()
{
    using D = CDlgInputName;
    plat::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = kInputNameCaption;
    t.rect = {0, 0, 266, 166};
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    t.groupBox("模板名称", plat::IDC_STATIC, {7, 7, 196, 124});
    t.ltext("名称", plat::IDC_STATIC, {14, 21, 20, 8});
    t.editText(D::kNameEditId, {36, 19, 160, 13});
    t.add(plat::DlgItemKind::ListView, D::kListId, {}, {14, 37, 182, 88},
          plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | plat::LVS_REPORT | 0x00010000,
          0x00000200);
    t.groupBox("模板类型", plat::IDC_STATIC, {7, 134, 196, 26});
    t.radioButton("通用模板", D::kGeneralId, {14, 145, 60, 10}, 0x00020000 /*WS_GROUP*/);
    t.radioButton("个股专用模板", D::kStockOnlyId, {80, 145, 118, 10});
    t.defPushButton("确定", plat::IDOK, {209, 7, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {209, 25, 50, 14});
    return t;
}

std::vector<std::string> TemplateNames(const std::string& section)
{
    std::vector<std::string> names;
    IniGetKeyNames(section.c_str(), names, GetAdvanceFilePath());
    return names;
}

} // namespace

CDlgInputName::CDlgInputName(const std::string& section, const StockUserInfo* stock, plat::Window* parent)
    : COstBaseDialog(InputNameTemplate(), parent), m_strSection(section), m_pStock(stock)
{
    bindControl(kListId, m_list);
}

CDlgInputName::~CDlgInputName() { destroy(); }

void CDlgInputName::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgInputName";
    req.templateId = kDialogId;
    req.caption = kInputNameCaption;
}

void CDlgInputName::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kNameEditId, m_strName);
    plat::ddxRadio(dx, kGeneralId, m_nType);
}

bool CDlgInputName::OnInitDialog()
{
    if (CPublicData* data = GetPublicData(); data && data->m_pImageList)
        m_list.setImageList(&data->m_pImageList->images, plat::LVSIL_SMALL);
    m_list.insertColumn(0, "", plat::LVCFMT_LEFT, m_list.clientRect().width() - 4);
    const std::string stockCode = m_pStock ? CodeInfo::GetCodeText(&m_pStock->key) : std::string();
    for (const std::string& name : TemplateNames(m_strSection)) {
        CodeInfo code;
        int type = 0, flag = 0;
        if (!ParseTemplateValue(m_strSection, name, &code, &type, &flag)) continue;
        const bool shown = type == 0 || (type == 1 && m_pStock && code.market == m_pStock->key.market &&
                                         plat::equalsNoCase(CodeInfo::GetCodeText(&code), stockCode));
        if (shown) m_list.insertItem(-1, name, kTemplateImage);
    }
    // The quoted name stands before "个股专用模板".
    if (m_pStock)
        setDlgItemText(kStockOnlyId, "\"" + m_pStock->GetName() + "\" " + getDlgItemText(kStockOnlyId));
    updateData(false);
    return true;
}

void CDlgInputName::OnTemplateSelected(int row)
{
    if (row < 0 || row >= m_list.getItemCount()) return;
    const std::string name = m_list.getItemText(row, 0);
    setDlgItemText(kNameEditId, name);
    int type = 0, flag = 0;
    if (!ParseTemplateValue(m_strSection, name, nullptr, &type, &flag) || (type != 0 && type != 1)) return;
    checkRadioButton(kGeneralId, kStockOnlyId, type == 0 ? kGeneralId : kStockOnlyId);
}

bool CDlgInputName::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kListId) && header->code == plat::LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const plat::NmListView*>(header);
        const std::uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        if ((change->uNewState & both) == both && (change->uOldState & both) == 0) OnTemplateSelected(change->iItem);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void CDlgInputName::OnOK()
{
    if (!updateData(true)) return;
    // The name becomes a key of the template file: one that can't be a key is refused too.
    if (m_strName.empty() || !IsValidIniName(m_strName)) return;
    const std::vector<std::string> names = TemplateNames(m_strSection);
    const bool taken = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return plat::equalsNoCase(n, m_strName); });
    if (taken && plat::messageBox(this, kTemplateOverwriteQuestion, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    COstBaseDialog::OnOK();
}
