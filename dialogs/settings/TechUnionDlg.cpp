#include "dialogs/settings/TechUnionDlg.h"

#include "host/Messages.h"
#include "common/AppServices.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/FormulaLinks.h"
#include "dialogs/settings/TechUnion.h"
#include "formula/engine/Expression.h"
#include "host/FrameAppHost.h"
#include "host/WorkspaceFrames.h"
#include "info/AskInputText.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/TreeView.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr const char* kUnionPromptCaption = "提示";
constexpr const char* kUnionNothingSelectedText = "请选择要修改的指标";
constexpr const char* kUnionNewNameCaption = "请输入指标组名称...";
constexpr const char* kUnionSaveAsCaption = "指标组合另存为...";
constexpr const char* kUnionNamePrompt = "指标组合名称：";
constexpr const char* kUnionChooserTitle = "请选择显示指标...";
constexpr const char* kUnionFavouritesRoot = "我的收藏夹";
constexpr std::int32_t kUnionExpressKindChooseIndicator = 0x801;
constexpr std::uint8_t kUnionIndicatorKind = 1;
constexpr plat::WParam kUnionApplyCombination = 0x1008;
constexpr int kUnionFavouritesPageKind = 4;
constexpr int kUnionRootImage = 0;
constexpr int kUnionNameImage = 5;
// The combinations OK applies at once: the layouts of one to six sub-charts.
constexpr std::array<const char*, 6> kNumberedLayouts = {"一图", "二图", "三图", "四图", "五图", "六图"};

plat::DialogTemplate TechUnionTemplate()
{
    using D = CTechUnionDlg;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "指标组合设置";
    t.rect = {0, 0, 269, 205};
    t.style = plat::WS_CHILD;
    t.ltext("指标组合名称：", plat::IDC_STATIC, {7, 9, 56, 10});
    t.comboBox(D::kComboId, {64, 7, 120, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("请添加显示指标：", int(D::kListLabelId), {7, 26, 80, 10});
    t.add(plat::DlgItemKind::ListBox, int(D::kListId), {}, {7, 38, 190, 160},
          plat::LBS_NOTIFY | plat::WS_VSCROLL | 0x00800000 /*WS_BORDER*/ | 0x00010000);
    t.pushButton("选择指标(&S)", D::kChooseId, {205, 38, 57, 14});
    t.pushButton("上移(&U)", D::kUpId, {205, 58, 57, 14});
    t.pushButton("下移(&D)", D::kDownId, {205, 78, 57, 14});
    // The sheet's own buttons serve; the template's stay hidden.
    t.pushButton("确定", plat::IDOK, {205, 164, 57, 14}, plat::WS_DISABLED);
    t.pushButton("取消", plat::IDCANCEL, {205, 182, 57, 14}, plat::WS_DISABLED);
    return t;
}

void UnionEnableChild(plat::Window& page, std::uint32_t id, bool on)
{
    if (plat::Window* child = page.childById(id)) child->enable(on);
}

TechWizardData* UnionLineData(const plat::ListBox& list, int line)
{
    return reinterpret_cast<TechWizardData*>(list.getItemData(line));
}

} // namespace

void FreeTechWizardList(plat::ListBox& list)
{
    if (!list.exists()) return;
    for (int i = 0; i < list.getCount(); ++i) std::unique_ptr<TechWizardData>(UnionLineData(list, i)).reset();
    list.resetContent();
}

void MoveSelectedLine(plat::ListBox& list, bool up)
{
    if (!list.exists()) return;
    const int from = list.getCurSel();
    if (from < 0 || (up && from == 0) || (!up && from >= list.getCount() - 1)) return;
    const int to = up ? from - 1 : from + 1;
    const std::string fromText = list.getText(from), toText = list.getText(to);
    const std::uintptr_t fromData = list.getItemData(from), toData = list.getItemData(to);
    list.deleteString(from);
    list.insertString(from, toText);
    list.setItemData(from, toData);
    list.deleteString(to);
    list.insertString(to, fromText);
    list.setItemData(to, fromData);
    list.setCurSel(to);
}

std::string FormulaDisplayText(const formula::CExpression* formula)
{
    if (!formula) return {};
    const std::string& describe = formula->GetDescription();
    return describe.empty() ? formula->GetName() : formula->GetName() + "-" + describe;
}

CTechUnionDlg::CTechUnionDlg(plat::Window* owner) : CKtPropertyPageBase(TechUnionTemplate(), owner)
{
    bindControl(int(kComboId), m_comboNames);
    bindControl(int(kListId), m_listIndicators);
}

CTechUnionDlg::~CTechUnionDlg() { destroy(); }

void CTechUnionDlg::onDestroy()
{
    FreeTechWizardList(m_listIndicators);
    CKtPropertyPageBase::onDestroy();
}

bool CTechUnionDlg::OnInitDialog()
{
    CKtPropertyPageBase::OnInitDialog();
    for (std::uint32_t id : {std::uint32_t(plat::IDOK), std::uint32_t(plat::IDCANCEL)})
        if (plat::Window* button = childById(id)) button->show(plat::SW_HIDE);
    UpdateMoveButtons();
    // A fresh profile gains the default combination before the combo is filled.
    std::vector<std::string> names;
    GetTechUnionNamesWithDefault(names);
    FillTechUnionCombo(&m_comboNames);
    m_comboNames.setCurSel(0);
    LoadCombination();
    return true;
}

bool CTechUnionDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kComboId && code == plat::CBN_SELCHANGE) {
        LoadCombination();
        return true;
    }
    if (id == kListId && code == plat::LBN_SELCHANGE) {
        UpdateMoveButtons();
        return true;
    }
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kChooseId:
            ChooseIndicator();
            return true;
        case kUpId:
        case kDownId:
            MoveSelectedIndicator(id == kUpId);
            UpdateMoveButtons();
            return true;
        default:
            break;
        }
    }
    return CKtPropertyPageBase::onCommand(id, code, from);
}

void CTechUnionDlg::ClearIndicatorList()
{
    if (!m_listIndicators.exists() || m_listIndicators.getCount() == 0) return;
    FreeTechWizardList(m_listIndicators);
    UpdateMoveButtons();
}

void CTechUnionDlg::EnableForDefaultCombination(bool isDefault)
{
    UnionEnableChild(*this, kChooseId, !isDefault);
    UnionEnableChild(*this, kUpId, false);
    UnionEnableChild(*this, kDownId, false);
}

int CTechUnionDlg::AddIndicatorLine(formula::CExpression* formula)
{
    auto data = std::make_unique<TechWizardData>(formula);
    const int line = m_listIndicators.addString(FormulaDisplayText(formula));
    // The line owns its data from here on.
    if (line >= 0) m_listIndicators.setItemData(line, reinterpret_cast<std::uintptr_t>(data.release()));
    return line;
}

void CTechUnionDlg::LoadCombination()
{
    ClearIndicatorList();
    const int sel = m_comboNames.getCurSel();
    const std::string name = sel >= 0 ? m_comboNames.getLBText(sel) : std::string();
    EnableForDefaultCombination(name == kTechUnionDefaultName);
    AppServices* app = GetAppServices();
    const std::string text = app ? app->GetProfileString(TechUnionSection(), name, "") : std::string();
    // Only whole pieces naming an indicator are listed; overlays and unknown names drop out.
    for (const std::string& piece : SplitTechUnionPieces(text, ';'))
        if (formula::CExpression* found = FindFormulaExpression(piece, kUnionIndicatorKind)) AddIndicatorLine(found);
}

void CTechUnionDlg::ChooseIndicator()
{
    // With lines, the chosen indicator replaces the selected one; an empty combination gains it.
    const int replaced = m_listIndicators.getCurSel();
    if (replaced < 0 && m_listIndicators.getCount() > 0) {
        plat::messageBox(this, kUnionNothingSelectedText, kUnionPromptCaption, plat::MB_OK | plat::MB_ICONERROR);
        return;
    }
    const std::string current(plat::trimBlanks(m_comboNames.text()));
    if (current.empty()) {
        const std::string name = AskInputText(kUnionNewNameCaption, kUnionNamePrompt, "", nullptr, 0);
        if (!name.empty() && !IsUsableTechUnionName(name)) {
            plat::messageBox(this, "不能使用:" + name + " 作为指标组合名！", kUnionPromptCaption,
                             plat::MB_OK | plat::MB_ICONQUESTION);
            return;
        }
        if (name.empty()) return;
        m_comboNames.addString(name);
        m_comboNames.setCurSel(m_comboNames.findStringExact(-1, name));
        SaveCombination();
    }

    ExpressRequest request;
    request.text = kUnionChooserTitle;
    request.kind = kUnionExpressKindChooseIndicator;
    if (CApiCompile* api = BoundApiCompile()) api->OpenExpress(0, &request);
    auto* chosen = static_cast<formula::CExpression*>(request.data);
    int now = m_listIndicators.getCurSel();
    if (chosen) {
        if (replaced >= 0) {
            std::unique_ptr<TechWizardData>(UnionLineData(m_listIndicators, replaced)).reset();
            m_listIndicators.deleteString(replaced);
        }
        now = AddIndicatorLine(chosen);
    }
    SaveCombination();

    setFocus();
    m_listIndicators.setFocus();
    if (chosen && now >= 0 && now < m_listIndicators.getCount()) {
        m_listIndicators.setCurSel(now);
        // The new line goes back to the replaced one's place.
        for (int steps = replaced < 0 ? 0 : now - replaced; steps > 0; --steps) MoveSelectedIndicator(true);
    }
    UpdateMoveButtons();
}

void CTechUnionDlg::MoveSelectedIndicator(bool up)
{
    MoveSelectedLine(m_listIndicators, up);
}

void CTechUnionDlg::UpdateMoveButtons()
{
    const bool isDefault = m_comboNames.text() == kTechUnionDefaultName;
    const int sel = m_listIndicators.exists() ? m_listIndicators.getCurSel() : -1;
    const int count = m_listIndicators.exists() ? m_listIndicators.getCount() : 0;
    UnionEnableChild(*this, kDownId, sel >= 0 && sel < count - 1 && !isDefault);
    UnionEnableChild(*this, kUpId, sel > 0 && !isDefault);
}

void CTechUnionDlg::SaveCombination()
{
    std::string name = m_comboNames.text();
    if (name.empty()) {
        std::vector<std::string> taken;
        for (int i = 0; i < m_comboNames.getCount(); ++i) taken.push_back(m_comboNames.getLBText(i));
        name = AskInputText(kUnionSaveAsCaption, kUnionNamePrompt, "", &taken, 0);
        if (name.empty()) return;
        if (!IsUsableTechUnionName(name)) {
            plat::messageBox(this, "不能使用:" + name + " 作为指标组合名！", kUnionPromptCaption,
                             plat::MB_OK | plat::MB_ICONQUESTION);
            return;
        }
        const int added = m_comboNames.addString(name);
        if (added < 0) return;
        m_comboNames.setCurSel(added);
    }
    for (int i = 0; i < m_listIndicators.getCount(); ++i) {
        const TechWizardData* data = UnionLineData(m_listIndicators, i);
        m_workPanes.push_back(std::make_unique<OstWizardData>(data ? data->formula : nullptr,
                                                              data ? &data->overlays : nullptr));
    }
    SaveTechUnionList(name, m_workPanes);
    ShowInFavourites(name);
    m_workPanes.clear();
}

void CTechUnionDlg::ShowInFavourites(const std::string& name)
{
    plat::TreeView* tree = MainFavouritesTree(kUnionFavouritesPageKind);
    if (!tree) return;
    plat::TreeItem root = tree->getRootItem();
    while (root && !plat::equalsNoCase(tree->getItemText(root), kUnionFavouritesRoot)) root = tree->getNextSiblingItem(root);
    if (!root) root = tree->insertItem(kUnionFavouritesRoot, kUnionRootImage, kUnionRootImage, plat::TVI_ROOT, plat::TVI_LAST);
    if (!root) return;
    for (plat::TreeItem child = tree->getChildItem(root); child; child = tree->getNextSiblingItem(child))
        if (plat::equalsNoCase(tree->getItemText(child), name)) return;
    tree->insertItem(name, kUnionNameImage, kUnionNameImage, root, plat::TVI_LAST);
}

void CTechUnionDlg::OnOK()
{
    const std::string current = m_comboNames.text();
    if (!current.empty()) SaveCombination();
    std::vector<std::string> names;
    if (GetTechUnionNames(names) <= 0) return;
    // A numbered layout is applied by its own name; its place among the keys says nothing.
    const bool numbered = std::find(kNumberedLayouts.begin(), kNumberedLayouts.end(), current) != kNumberedLayouts.end();
    if (!numbered || std::find(names.begin(), names.end(), current) == names.end()) return;
    WorkspaceSendToFrame(plat::registerMessage(kMsgCompileDragData), kUnionApplyCombination,
                         reinterpret_cast<plat::LParam>(current.c_str()));
}

bool CTechUnionDlg::onApply()
{
    OnOK();
    return CKtPropertyPageBase::onApply();
}
