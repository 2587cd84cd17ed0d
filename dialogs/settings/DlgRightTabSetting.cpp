#include "dialogs/settings/DlgRightTabSetting.h"

#include "common/TextUtils.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/settings/RightTabFile.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/controls/ControlConstants.h"
#include "host/PaneHost.h"
#include "host/WorkspacePages.h"

#include <cstdio>

namespace {

constexpr const char* kRightTabSecondSuffix = "(2)";
constexpr int kRightTabRowImage = 7;
constexpr int kRightTabColumnWidth = 405;
constexpr std::int32_t kRightTabIndexPageKind = 96;

struct RightTabMarket {
    std::int32_t market;
    const char* name;
};
// The right panel's page kinds per market: flag 0 and flag 1 for each market kind.
constexpr RightTabMarket kRightTabMarkets[] = {
    {0x1000, "沪深股票"}, {0x2000, "港股"}, {0x4000, "期货"}, {0x5000, "外盘"}, {0x8000, "外汇"},
};

plat::DialogTemplate RightTabTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgRightTabSetting::kDialogId;
    tpl.caption = "底部指标列表设置...";
    tpl.rect = {0, 0, 300, 200};
    tpl.ltext("标签名称", plat::IDC_STATIC, {8, 9, 40, 10});
    tpl.comboBox(CDlgRightTabSetting::kPageKindId, {50, 7, 150, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.add(plat::DlgItemKind::ListView, CDlgRightTabSetting::kListId, {}, {8, 26, 220, 166},
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS, plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("上移", CDlgRightTabSetting::kUpId, {236, 26, 56, 14});
    tpl.pushButton("下移", CDlgRightTabSetting::kDownId, {236, 46, 56, 14});
    tpl.pushButton("添加", CDlgRightTabSetting::kAddId, {236, 76, 56, 14});
    tpl.pushButton("删除", CDlgRightTabSetting::kDeleteId, {236, 96, 56, 14});
    tpl.pushButton("删除所有", CDlgRightTabSetting::kDeleteAllId, {236, 116, 56, 14});
    tpl.pushButton("关闭", plat::IDCANCEL, {236, 178, 56, 14});
    return tpl;
}

} // namespace

CDlgRightTabSetting::CDlgRightTabSetting(plat::Window* parent) : COstBaseDialog(RightTabTemplate(), parent)
{
    bindControl(kPageKindId, m_comboKinds);
    bindControl(kListId, m_list);
}

void CDlgRightTabSetting::describeModal(plat::ModalRequest& req) const { req.className = "CDlgRightTabSetting"; }

std::string CDlgRightTabSetting::FilePath() { return GetRightTabFilePath(); }

std::string CDlgRightTabSetting::KeyOf(const FunNameAndID& kind) { return RightTabFileKey(int(kind.reserved), kind.market); }

void CDlgRightTabSetting::LoadPageKinds()
{
    m_ayPageKinds.clear();
    for (std::int32_t flag : {0, 1})
        for (const RightTabMarket& m : kRightTabMarkets) {
            auto kind = std::make_unique<FunNameAndID>();
            kind->reserved = flag;
            kind->market = m.market;
            kind->name = std::string(m.name) + (flag ? kRightTabSecondSuffix : "");
            m_ayPageKinds.push_back(std::move(kind));
        }
}

bool CDlgRightTabSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    m_list.insertColumn(0, "名称", plat::LVCFMT_LEFT, kRightTabColumnWidth);
    if (CPublicData* data = GetPublicData(); data && data->m_pImageList)
        m_list.setImageList(&data->m_pImageList->images, plat::LVSIL_SMALL);
    LoadPageKinds();
    int market = -1;
    std::int32_t flag = 0;
    if (PaneHost* view = GetWorkspacePages().ActiveView()) {
        if (const StockUserInfo* stock = view->GetCurrentStock()) market = stock->key.market;
        if (const formula::FormulaParamInfo* code = view->GetCurrentCode())
            flag = code->first == kRightTabIndexPageKind ? 1 : 0;
    }
    int selected = 0;
    for (const auto& kind : m_ayPageKinds) {
        const int at = m_comboKinds.addString(kind->name);
        m_comboKinds.setItemData(at, reinterpret_cast<std::uintptr_t>(kind.get()));
        // Compared as 16-bit words: the signed market kind of forex is negative.
        if (market >= 0 && std::uint16_t(GetMarketKind(market)) == std::uint16_t(kind->market) && kind->reserved == flag)
            selected = at;
    }
    if (m_comboKinds.getCount() > 0) m_comboKinds.setCurSel(selected);
    LoadTabList();
    return true;
}

const FunNameAndID* CDlgRightTabSetting::SelectedKind() const
{
    const int sel = m_comboKinds.getCurSel();
    return sel >= 0 ? reinterpret_cast<const FunNameAndID*>(m_comboKinds.getItemData(sel)) : nullptr;
}

int CDlgRightTabSetting::AppendRow(const std::string& text)
{
    return m_list.insertItem(m_list.getItemCount(), text, kRightTabRowImage);
}

void CDlgRightTabSetting::LoadTabList()
{
    m_list.deleteAllItems();
    const FunNameAndID* kind = SelectedKind();
    if (!kind) return;
    std::string value;
    IniGetString(kRightTabSection, KeyOf(*kind), value, FilePath());
    std::vector<std::string> parts;
    SplitStringToArray(value, ";", parts);
    for (const std::string& part : parts)
        if (!part.empty()) AppendRow(part);
}

void CDlgRightTabSetting::SaveTabList()
{
    const FunNameAndID* kind = SelectedKind();
    if (!kind) return;
    std::string value;
    for (int r = 0; r < m_list.getItemCount(); ++r) {
        const std::string text = m_list.getItemText(r, 0);
        if (!text.empty()) value += text + ";";
    }
    // One write: the key keeps its place in the file.
    IniWriteString(kRightTabSection, KeyOf(*kind), value, FilePath());
}

void CDlgRightTabSetting::OnMove(bool up)
{
    const int row = m_list.getSelectionMark();
    if (row < 0) return;
    const int other = up ? row - 1 : row + 1;
    if (other < 0 || other >= m_list.getItemCount()) return;
    const std::uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
    const std::string a = m_list.getItemText(row, 0);
    const std::string b = m_list.getItemText(other, 0);
    const std::uint32_t stateA = m_list.getItemState(row, both);
    const std::uint32_t stateB = m_list.getItemState(other, both);
    m_list.setItemText(row, 0, b);
    m_list.setItemText(other, 0, a);
    m_list.setItemState(row, stateB, both);
    m_list.setItemState(other, stateA, both);
    m_list.setItemState(other, both, both);
    SaveTabList();
}

void CDlgRightTabSetting::OnAdd()
{
    auto record = std::make_unique<FunctionButtonInfo>();
    CDlgLabelAdd dialog(this, record.get(), CDlgLabelAdd::kModeTabLabel);
    dialog.m_pUsedList = &m_list;
    if (dialog.DoModal() != plat::IDOK) return;
    char row[96];
    std::snprintf(row, sizeof row, "%i-%s", int(record->functionId), record->functionName.c_str());
    AppendRow(row);
    SaveTabList();
}

void CDlgRightTabSetting::OnDelete()
{
    const int row = m_list.getSelectionMark();
    if (row < 0) return;
    m_list.deleteItem(row);
    SaveTabList();
}

void CDlgRightTabSetting::OnDeleteAll()
{
    m_list.deleteAllItems();
    SaveTabList();
}

bool CDlgRightTabSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kUpId: OnMove(true); return true;
        case kDownId: OnMove(false); return true;
        case kAddId: OnAdd(); return true;
        case kDeleteId: OnDelete(); return true;
        case kDeleteAllId: OnDeleteAll(); return true;
        default: break;
        }
    }
    if (id == std::uint32_t(kPageKindId) && code == plat::CBN_SELCHANGE) {
        LoadTabList();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
