#include "formula/alarms/DlgAlarmSet.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/alarms/DlgAlarmMan.h"
#include "formula/alarms/DlgAlarmParamSet.h"
#include "formula/data/DragDataInfo.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "formula/screening/DlgUnionList.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

#include <cstring>

namespace formula {

namespace {

constexpr uint8_t kOperatorExplorer = 8;
constexpr uint8_t kOperatorSystem = 9;
constexpr int kCombinedRootImage = 27;
constexpr int32_t kCombinedRootKind = 17;
constexpr size_t kAlarmStockNameChars = 8;

plat::DialogTemplate AlarmSetTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgAlarmSetId;
    t.caption = "预警条件设定";
    t.rect = {0, 0, 330, 246};
    t.ltext("预警名称", plat::IDC_STATIC, {7, 9, 36, 9});
    t.editText(kIdAlarmSetName, {46, 7, 120, 13});
    t.groupBox("预警条件", plat::IDC_STATIC, {7, 24, 160, 190});
    t.ltext("", kIdAlarmSetTree, {12, 35, 150, 108});
    t.pushButton("查看注释", kIdAlarmSetNotes, {12, 146, 50, 14});
    t.ltext("", kIdAlarmSetParamFrame, {12, 163, 150, 46});
    t.groupBox("监控股票", plat::IDC_STATIC, {172, 24, 151, 146});
    t.add(plat::DlgItemKind::ListView, kIdAlarmSetStocks, {}, {177, 35, 100, 110},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER | 0x00010000);
    t.pushButton("加入", kIdAlarmSetAdd, {282, 35, 36, 14});
    t.pushButton("删除", kIdAlarmSetDelete, {282, 53, 36, 14});
    t.checkBox("监控板块", kIdAlarmSetBlockCheck, {177, 150, 48, 10});
    t.comboBox(kIdAlarmSetBlock, {228, 148, 90, 80}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_DISABLED);
    t.checkBox("发出声音", kIdAlarmSetSound, {177, 176, 60, 10});
    t.checkBox("弹出预警框", kIdAlarmSetPopup, {177, 189, 60, 10});
    t.checkBox("预警后保持监控", kIdAlarmSetKeep, {177, 202, 80, 10});
    t.pushButton("高级", kIdAlarmSetAdvanced, {160, 225, 50, 14});
    t.defPushButton("确定", plat::IDOK, {216, 225, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {272, 225, 50, 14});
    return t;
}

constexpr uint16_t kAlarmCheckFlags[] = {kAlarmFlagBlock, kAlarmFlagSound, kAlarmFlagText, kAlarmFlagAnswer};
constexpr int kAlarmCheckIds[] = {kIdAlarmSetBlockCheck, kIdAlarmSetSound, kIdAlarmSetPopup, kIdAlarmSetKeep};

} // namespace

CDlgAlarmSet::CDlgAlarmSet(plat::Window* parent, CAdvancedAlarmData* condition, StockUserInfo* first,
                           plat::Window* manager)
    : COstBaseDialog(AlarmSetTemplate(), parent), m_pCondition(condition), m_pManager(manager), m_pFirst(first),
      m_nKind(condition ? condition->m_nKind : kAlarmKindSingle)
{
    bindControl(kIdAlarmSetStocks, m_list);
    if (m_nKind == kAlarmKindSingle) {
        m_pSingle = std::make_unique<SingleSelCondition>();
        if (condition && condition->m_pSingle)
            *m_pSingle = *condition->m_pSingle;
    } else {
        m_pUnion = std::make_unique<UnionSelCondition>();
        if (condition && condition->m_pUnion)
            m_pUnion->Copy(*condition->m_pUnion);
    }
}

CDlgAlarmSet::~CDlgAlarmSet()
{
    m_params.destroy();
    m_tree.destroy();
    m_list.destroy();
    destroy();
}

void CDlgAlarmSet::BuildTree()
{
    plat::Window* frame = item(kIdAlarmSetTree);
    if (!frame)
        return;
    const plat::Rect place = screenToClient(frame->windowRect());
    frame->show(plat::SW_HIDE);
    if (!m_tree.Create(plat::WS_CHILD | plat::WS_VISIBLE, place, *this, kIdAlarmSetTree + 1))
        return;
    CTreeCtrlFormula* tree = m_tree.GetTree();
    CDlgFormulaMan* manager = Library().manager;
    if (!tree)
        return;
    tree->modifyExStyle(plat::WS_EX_CLIENTEDGE, 0);
    tree->setImageList(CDlgFormulaMan::TreeImages());
    tree->Clear();
    if (manager) {
        tree->Refresh(manager->FindTree(kKindExplorer), kRefreshClearFirst, 0);
        tree->Refresh(manager->FindTree(kKindSystem), kRefreshFromManager, 0);
    }
    CDlgUnionList::LoadUnionTree(*tree, tree->AddSpecialRoot(kTreeCombined, kCombinedRootImage, kCombinedRootKind));
}

bool CDlgAlarmSet::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    RegisterAlarmResources();
    if (const auto strip = plat::resources::bitmap(kIdbAlarmImages, kQuillonModule))
        m_images.createFromStrip(*strip, kQuillonCell, plat::rgb(255, 255, 255));
    m_list.setImageList(&m_images, plat::LVSIL_SMALL);
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    BuildTree();
    if (plat::Window* frame = item(kIdAlarmSetParamFrame)) {
        const plat::Rect place = screenToClient(frame->windowRect());
        if (m_params.Create(*this, place, kIdAlarmSetParams, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER))
            m_params.SetFont(dialogFont());
    }
    if (m_nKind == kAlarmKindSingle && m_pSingle) {
        CValue* found = nullptr;
        CMapVariabile* map = SharedFormulaMap();
        if (map && map->LookupTyped(m_pSingle->info.name, m_pSingle->info.kind, found))
            if (auto* entry = dynamic_cast<CExpValue*>(found); entry && entry->Formula()) {
                if (CTreeCtrlFormula* tree = m_tree.GetTree())
                    tree->SelectExpression(entry->Formula());
                SelectFormula(entry->Formula());
            }
    }
    m_list.insertColumn(0, "股票代码", plat::LVCFMT_CENTER, 70);
    m_list.insertColumn(1, "股票名称", plat::LVCFMT_CENTER, 70);
    if (m_pCondition) {
        for (size_t i = 0; i < 4; ++i)
            checkDlgButton(kAlarmCheckIds[i], m_pCondition->HasFlag(kAlarmCheckFlags[i]) ? 1 : 0);
        if (m_pCondition->HasFlag(kAlarmFlagBlock))
            EnterBlockMode(true);
        if (!m_pCondition->m_strBlock.empty()) {
            m_strBlock = m_strBlockText = m_pCondition->m_strBlock;
            if (plat::Window* box = item(kIdAlarmSetBlock))
                box->enable(true);
            EnterBlockMode(true);
        }
        m_ayStock = m_pCondition->m_ayStock;
    }
    if (m_pFirst && EnterStock(m_pFirst))
        m_nHighlight = int(m_ayStock.size()) - 1;
    setDlgItemText(kIdAlarmSetName, m_pCondition ? m_pCondition->m_strName : std::string());
    UpdateOkState();
    FillList();
    if (plat::Window* remove = item(kIdAlarmSetDelete))
        remove->enable(false);
    return true;
}

void CDlgAlarmSet::SelectFormula(const CExpression* formula)
{
    if (!formula)
        return;
    if (!m_pSingle)
        m_pSingle = std::make_unique<SingleSelCondition>();
    m_pSingle->info.kind = formula->GetKind();
    m_pSingle->info.name = formula->GetName();
    if (formula->GetKind() == kKindExplorer)
        m_pSingle->info.compare.op = kOperatorExplorer;
    else if (formula->GetKind() == kKindSystem)
        m_pSingle->info.compare.op = kOperatorSystem;
    m_nKind = kAlarmKindSingle;
    auto* shown = const_cast<CExpression*>(formula);
    if (m_params.exists()) {
        if (!formula->GetWizard().empty())
            m_params.SetWizardText(formula->GetWizard(), shown, false);
        else if (formula->GetParamPrompts().size() > 1)
            m_params.SetParamLines(formula->GetParamPrompts(), shown, false);
    }
    ProposeName(formula->GetName() + kAlarmNameSuffix);
}

void CDlgAlarmSet::ProposeName(const std::string& name)
{
    // A name the user typed stays: only an empty one or the one proposed before is replaced.
    const std::string shown = getDlgItemText(kIdAlarmSetName);
    if (shown.empty() || shown == m_proposedName)
        setDlgItemText(kIdAlarmSetName, name);
    m_proposedName = name;
}

void CDlgAlarmSet::SelectUnion(const UnionSelCondition* condition)
{
    if (!condition)
        return;
    if (!m_pUnion)
        m_pUnion = std::make_unique<UnionSelCondition>();
    m_pUnion->Copy(*condition);
    m_nKind = kAlarmKindUnion;
    if (m_params.exists())
        m_params.SetWizardText(DescribeUnionCondition(m_pUnion.get()), nullptr, false);
    ProposeName(condition->name + kAlarmNameSuffix);
}

bool CDlgAlarmSet::EnterStock(StockUserInfo* stock)
{
    if (!stock)
        return false;
    // The whole code tells instruments apart: 000001 of Shenzhen is not the Shanghai index.
    for (const StockUserInfo* listed : m_ayStock)
        if (listed && listed->key == stock->key) {
            plat::messageBox(this, std::string(kAlarmStockListed) + stock->key.codeText() + ".", kAlarmHintCaption,
                             plat::MB_OK | plat::MB_ICONINFORMATION);
            return false;
        }
    m_ayStock.push_back(stock);
    FillList();
    if (m_list.exists()) {
        m_list.setFocus();
        const int last = m_list.getItemCount() - 1;
        m_list.setItemState(last, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        m_nCurrentRow = last;
    }
    UpdateDeleteButton();
    UpdateOkState();
    return true;
}

void CDlgAlarmSet::FillList()
{
    if (!m_list.exists())
        return;
    m_list.deleteAllItems();
    for (size_t i = 0; i < m_ayStock.size(); ++i) {
        const StockUserInfo* stock = m_ayStock[i];
        if (!stock)
            continue;
        const int at = m_list.insertItem(int(i), stock->key.codeText());
        m_list.setItemText(at, 1, std::string(plat::utf8FirstChars(stock->name, kAlarmStockNameChars)));
        if (int(i) == m_nHighlight)
            m_list.setItemState(at, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    }
}

void CDlgAlarmSet::DeleteRow()
{
    if (m_nCurrentRow >= 0 && m_nCurrentRow < int(m_ayStock.size())) {
        m_ayStock.erase(m_ayStock.begin() + m_nCurrentRow);
        m_nHighlight = -1;
        FillList();
        if (!m_ayStock.empty()) {
            m_nCurrentRow = std::min(m_nCurrentRow, int(m_ayStock.size()) - 1);
            m_list.setFocus();
            m_list.setItemState(m_nCurrentRow, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        } else {
            m_nCurrentRow = -1;
        }
        UpdateDeleteButton();
    }
    UpdateOkState();
}

void CDlgAlarmSet::UpdateOkState()
{
    const bool ok = !getDlgItemText(kIdAlarmSetName).empty() && (!m_ayStock.empty() || !m_strBlock.empty());
    if (plat::Window* button = item(plat::IDOK))
        button->enable(ok);
}

void CDlgAlarmSet::UpdateDeleteButton()
{
    const bool on = !isDlgButtonChecked(kIdAlarmSetBlockCheck) && m_nCurrentRow >= 0 &&
                    m_nCurrentRow < int(m_ayStock.size());
    if (plat::Window* button = item(kIdAlarmSetDelete))
        button->enable(on);
}

void CDlgAlarmSet::EnterBlockMode(bool on)
{
    auto* box = itemAs<plat::ComboBox>(kIdAlarmSetBlock);
    if (plat::Window* add = item(kIdAlarmSetAdd))
        add->enable(!on);
    if (on)
        if (plat::Window* remove = item(kIdAlarmSetDelete))
            remove->enable(false);
    if (!box)
        return;
    box->enable(on);
    if (!on) {
        m_strBlock.clear();
        return;
    }
    if (box->getCount() == 0)
        AskMain(kAlarmMainBlockNames, static_cast<plat::Window*>(this));
    if (!m_strBlockText.empty())
        box->selectString(-1, m_strBlockText);
    box->setFocus();
}

bool CDlgAlarmSet::LoadBlockStocks(const std::string& block)
{
    const plat::LParam count = AskMain(kAlarmMainBlockCount, &block);
    std::vector<StockUserInfo*> stocks(size_t(std::max<plat::LParam>(count, 0)));
    BlockCopyRecord record{&block, &stocks};
    if (!AskMain(kAlarmMainBlockCopy, &record)) {
        plat::messageBox(this, kAlarmBlockFailed, kAlarmHintCaption, plat::MB_OK);
        return false;
    }
    m_ayStock = std::move(stocks);
    return true;
}

void CDlgAlarmSet::OnBlockCheck()
{
    m_ayStock.clear();
    m_nHighlight = m_nCurrentRow = -1;
    auto* box = itemAs<plat::ComboBox>(kIdAlarmSetBlock);
    if (isDlgButtonChecked(kIdAlarmSetBlockCheck)) {
        EnterBlockMode(true);
        const int at = box ? box->getCurSel() : -1;
        m_strBlock = at >= 0 ? box->getLBText(at) : std::string();
        if (!m_strBlock.empty())
            LoadBlockStocks(m_strBlock);
    } else {
        EnterBlockMode(false);
        m_strBlockText.clear();
        m_strBlock.clear();
    }
    FillList();
    UpdateOkState();
    UpdateDeleteButton();
}

void CDlgAlarmSet::OnBlockChange()
{
    auto* box = itemAs<plat::ComboBox>(kIdAlarmSetBlock);
    const int at = box ? box->getCurSel() : -1;
    const std::string picked = at >= 0 ? box->getLBText(at) : std::string();
    if (!picked.empty() && !LoadBlockStocks(picked)) {
        // The list still holds the previous block's instruments: so does the name.
        if (box) {
            if (m_strBlock.empty())
                box->setCurSel(-1);
            else
                box->selectString(-1, m_strBlock);
        }
        UpdateOkState();
        return;
    }
    m_strBlock = m_strBlockText = picked;
    if (!picked.empty())
        FillList();
    UpdateOkState();
}

void CDlgAlarmSet::OnBlockFocus()
{
    auto* box = itemAs<plat::ComboBox>(kIdAlarmSetBlock);
    if (!box || !box->isEnabled() || !m_strBlock.empty())
        return;
    for (int i = 0; i < box->getCount(); ++i) {
        const std::string text = box->getLBText(i);
        if (text.empty())
            continue;
        box->setCurSel(i);
        m_strBlock = m_strBlockText = text;
        if (LoadBlockStocks(m_strBlock))
            FillList();
        break;
    }
    UpdateOkState();
}

void CDlgAlarmSet::ShowNotes()
{
    if (plat::Window* remove = item(kIdAlarmSetDelete))
        remove->enable(false);
    CDlgFormulaMan* manager = Library().manager;
    CDlgNotesAndEidolon* notes = manager ? manager->GetNotesDlg(manager) : nullptr;
    if (!notes)
        return;
    if (m_nKind == kAlarmKindSingle && m_pSingle) {
        std::string text;
        m_pSingle->Describe(text, KindName(m_pSingle->info.kind));
        notes->SetNotes(text, m_pSingle->info.name);
    } else if (m_nKind == kAlarmKindUnion && m_pUnion) {
        notes->SetNotes(DescribeUnionCondition(m_pUnion.get()), m_pUnion->name);
    }
    notes->ShowDialog(plat::SW_SHOW);
}

void CDlgAlarmSet::OpenSettings()
{
    if (plat::Window* remove = item(kIdAlarmSetDelete))
        remove->enable(false);
    CDlgAlarmParamSet settings(m_pCondition, nullptr, -1, 0, this);
    settings.DoModal();
}

void CDlgAlarmSet::onOK()
{
    if (!m_pCondition)
        return endDialog(plat::IDCANCEL);
    const std::string name = getDlgItemText(kIdAlarmSetName);
    m_pCondition->m_strName = name;
    if (m_nChangeMode == kAlarmEditCreate && m_pManager && m_pManager->exists() &&
        m_pManager->send(plat::registerMessage(kMsgCompileData), kAlarmRequestNameExists,
                         reinterpret_cast<plat::LParam>(&name)) != 0) {
        plat::messageBox(this, kAlarmNameTaken, kAlarmHintCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
        if (auto* edit = itemAs<plat::Edit>(kIdAlarmSetName)) {
            edit->setSel(0, -1);
            edit->setFocus();
        }
        return;
    }
    for (size_t i = 0; i < 4; ++i)
        m_pCondition->SetFlag(kAlarmCheckFlags[i], isDlgButtonChecked(kAlarmCheckIds[i]) != 0);
    m_pCondition->m_nKind = m_nKind;
    if (m_nKind == kAlarmKindSingle) {
        if (m_pSingle)
            m_pCondition->SetSingle(std::move(m_pSingle));
    } else if (m_pUnion) {
        m_pCondition->SetUnion(std::move(m_pUnion));
    }
    m_pSingle.reset();
    m_pUnion.reset();
    m_pCondition->m_strBlock = m_strBlock;
    m_pCondition->m_ayStock = m_ayStock;
    m_ayStock.clear();
    endDialog(plat::IDOK);
}

void CDlgAlarmSet::onCancel()
{
    m_pSingle.reset();
    m_pUnion.reset();
    m_ayStock.clear();
    endDialog(plat::IDCANCEL);
}

bool CDlgAlarmSet::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdAlarmSetName:
        if (code == plat::EN_CHANGE)
            UpdateOkState();
        return true;
    case kIdAlarmSetAdd: {
        if (plat::Window* remove = item(kIdAlarmSetDelete))
            remove->enable(false);
        plat::Msg key;
        key.window = this->id();
        key.message = plat::WM_CHAR;
        OfferKey(key);
        return true;
    }
    case kIdAlarmSetDelete: DeleteRow(); return true;
    case kIdAlarmSetBlockCheck: OnBlockCheck(); return true;
    case kIdAlarmSetBlock:
        if (code == plat::CBN_SELCHANGE)
            OnBlockChange();
        else if (code == plat::CBN_SETFOCUS)
            OnBlockFocus();
        return true;
    case kIdAlarmSetNotes: ShowNotes(); return true;
    case kIdAlarmSetAdvanced: OpenSettings(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgAlarmSet::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uintptr_t(kIdAlarmSetStocks) && header->code == plat::NM_CLICK) {
        m_nCurrentRow = reinterpret_cast<const plat::NmListView*>(header)->iItem;
        UpdateDeleteButton();
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgAlarmSet::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        const auto* names = reinterpret_cast<const std::vector<std::string>*>(l);
        auto* box = itemAs<plat::ComboBox>(kIdAlarmSetBlock);
        if (w != 0 || !names || !box)
            return 0;
        box->resetContent();
        for (const std::string& name : *names)
            box->addString(name);
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        if (const auto* chosen = reinterpret_cast<const DragDataInfo*>(l))
            EnterStock(ResolveStock(CodeInfo::fromBytes(chosen->code)));
        return -1;
    }
    if (msg == kMsgSelectFormula) {
        if (w == kAlarmTreeFormula) {
            SelectFormula(reinterpret_cast<const CExpression*>(l));
        } else if (w == kAlarmTreeUnion) {
            // The tree's combined conditions go by their item's name.
            CTreeCtrlFormula* tree = m_tree.GetTree();
            const std::string name = tree ? tree->getItemText(tree->getSelectedItem()) : std::string();
            for (const auto& saved : CDlgUnionList::SavedConditions())
                if (saved && (saved.get() == reinterpret_cast<const UnionSelCondition*>(l) || saved->name == name)) {
                    SelectUnion(saved.get());
                    break;
                }
        }
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgAlarmSet::OfferKey(plat::Msg& msg) { return SendKeyToKeyboardLookup(this, msg) != 0; }

bool CDlgAlarmSet::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) {
        plat::Window* focus = plat::Window::fromId(plat::Window::focus());
        plat::Window* frame = item(kIdAlarmSetParamFrame);
        const bool overParams =
            focus && frame && frame->windowRect().contains(plat::Point{focus->windowRect().left, focus->windowRect().top});
        const bool inName = focus && focus == item(kIdAlarmSetName);
        if (!overParams && !inName && !isDlgButtonChecked(kIdAlarmSetBlockCheck) && OfferKey(msg))
            return true;
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

} // namespace formula
