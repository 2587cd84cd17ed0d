#include "formula/screening/DlgIntelligentSelStock.h"

#include "common/FolderBuilder.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/screening/ConditionChoice.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

#include <cstdio>

namespace formula {

namespace {

constexpr const char* kIntelNotesText = "注释...";
constexpr const char* kIntelStocksText = "选出股票...";
// "Compile Data" codes.
constexpr plat::WParam kIntelResultGrid = 37;
constexpr plat::WParam kIntelBatchStart = 8;
constexpr plat::WParam kIntelShowGroup = 4;
constexpr plat::WParam kIntelBatchRun = 48;
constexpr plat::WParam kIntelStockOfCode = 19;
constexpr plat::WParam kIntelResultStocks = 21;
constexpr plat::WParam kIntelResultToBlock = 8;
constexpr plat::WParam kIntelDialogGone = 20;

plat::DialogTemplate IntelligentTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgIntelligentSelStockId;
    t.caption = "智能选股";
    t.rect = {0, 0, 480, 260};
    t.add(plat::DlgItemKind::Tab, kIdIntelligentTabs, {}, {7, 7, 140, 14});
    t.add(plat::DlgItemKind::ListView, kIdIntelligentList, {}, {7, 22, 140, 212},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER);
    t.ltext("", kIdIntelligentCount, {154, 7, 200, 10});
    t.add(plat::DlgItemKind::Static, kIdIntelligentResultArea, {}, {154, 22, 319, 212});
    t.add(plat::DlgItemKind::Edit, kIdIntelligentNotes, {}, {154, 22, 319, 212},
          plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL);
    t.pushButton("加入到板块...", kIdIntelligentToBlock, {7, 240, 60, 14});
    t.pushButton(kIntelNotesText, kIdIntelligentNotesButton, {71, 240, 50, 14});
    t.pushButton("关闭", plat::IDCANCEL, {423, 240, 50, 14});
    return t;
}

} // namespace

std::string IntelligentFilePath(const char* name)
{
    const std::string path = GetUserDataPath(kFolderSetting) + name;
    if (!plat::fileExists(path))
        plat::writeFileAtomic(path, std::string());
    return path;
}

CDlgIntelligentSelStock::CDlgIntelligentSelStock(plat::Window* parent, const ExpressRequest* request)
    : COstBaseDialog(IntelligentTemplate(), parent)
{
    if (request)
        m_open = *request;
    bindControl(kIdIntelligentTabs, m_tabs);
}

CDlgIntelligentSelStock::~CDlgIntelligentSelStock() { destroy(); }

bool CDlgIntelligentSelStock::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::WindowId* slot = CallerSlotOf(m_open))
        *slot = id();
    show(plat::SW_HIDE);
    if (auto* list = itemAs<plat::ListView>(kIdIntelligentList)) {
        list->setImageList(CDlgFormulaMan::TreeImages());
        list->setExtendedStyle((list->getExtendedStyle() & ~plat::LVS_EX_ONECLICKACTIVATE) | plat::LVS_EX_UNDERLINEHOT |
                               plat::LVS_EX_TWOCLICKACTIVATE | plat::LVS_EX_FULLROWSELECT);
        list->insertColumn(0, "名称", plat::LVCFMT_LEFT, 128);
    }
    m_groups = plat::profile::sectionNames(IntelligentFilePath(kIntelligentGroupFile));
    for (size_t i = 0; i < m_groups.size(); ++i)
        m_tabs.insertItem(int(i), m_groups[i]);
    if (plat::Window* notes = item(kIdIntelligentNotes)) {
        if (plat::Window* area = item(kIdIntelligentResultArea))
            notes->moveWindow(screenToClient(area->windowRect()));
        notes->show(plat::SW_HIDE);
    }
    m_tabs.setCurSel(0);
    if (plat::Window* button = item(plat::IDOK))
        gotoDlgCtrl(button);
    SendCompileDataToMain(kIntelResultGrid, reinterpret_cast<plat::LParam>(item(kIdIntelligentResultArea)));
    send(plat::registerMessage(kMsgCompileData), kIntelBatchStart, 0);
    return true;
}

void CDlgIntelligentSelStock::RunBatch()
{
    show(plat::SW_HIDE);
    auto group = std::make_unique<UnionSelConditionSub>();
    group->title = kIntelligentBatchGroup;
    group->join = 0;
    const std::string file = IntelligentFilePath(kIntelligentGroupFile);
    for (const std::string& section : plat::profile::sectionNames(file))
        for (const std::string& key : plat::profile::keyNames(section, file)) {
            const std::string name = std::string(plat::trimWhite(key));
            if (name.empty())
                continue;
            auto condition = std::make_unique<SingleSelCondition>();
            condition->info.kind = kKindExplorer;
            condition->info.name = name;
            condition->info.compare.op = kOperatorOfExplorer;
            group->conditions.push_back(std::move(condition));
        }
    m_union.groups.push_back(std::move(group));
    m_request.options = kSelIntelligentBatch;
    m_request.combined = &m_union;
    m_request.endDate = TodayNumber();
    m_request.startDate = 0;
    m_request.hostWord = 0;
    SendCompileDataToMain(kIntelBatchRun, reinterpret_cast<plat::LParam>(&m_request));
}

void CDlgIntelligentSelStock::FreeItems()
{
    if (auto* list = itemAs<plat::ListView>(kIdIntelligentList))
        list->deleteAllItems();
    m_names.clear();
}

void CDlgIntelligentSelStock::ChooseGroup(int tab)
{
    if (tab < 0 || tab >= int(m_groups.size()))
        return;
    auto* list = itemAs<plat::ListView>(kIdIntelligentList);
    if (!list)
        return;
    const std::string file = IntelligentFilePath(kIntelligentGroupFile);
    FreeItems();
    for (const std::string& key : plat::profile::keyNames(m_groups[size_t(tab)], file)) {
        if (std::string(plat::trimWhite(key)).empty())
            continue;
        const int at = list->insertItem(list->getItemCount(), key, 0);
        m_names.push_back(std::make_unique<std::string>(key));
        list->setItemData(at, reinterpret_cast<std::uintptr_t>(m_names.back().get()));
    }
    if (list->getItemCount() > 0)
        list->setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
}

void CDlgIntelligentSelStock::ChooseScreening(int index)
{
    auto* list = itemAs<plat::ListView>(kIdIntelligentList);
    if (!list || index < 0 || index >= list->getItemCount())
        return;
    const auto* name = reinterpret_cast<const std::string*>(list->getItemData(index));
    if (!name)
        return;
    if (CExpression* formula = LookupFormula(*name, kKindExplorer))
        setDlgItemText(kIdIntelligentNotes, formula->GetNotes());
    const std::string file = IntelligentFilePath(kIntelligentSelectFile);
    std::vector<StockUserInfo*> stocks;
    for (const std::string& key : plat::profile::keyNames(*name, file)) {
        if (std::string(plat::trimWhite(key)).empty())
            continue;
        const CodeInfo code = CodeOfIntelligentKey(key);
        auto* stock = reinterpret_cast<StockUserInfo*>(SendCompileDataToMain(kIntelStockOfCode, reinterpret_cast<plat::LParam>(&code)));
        // A code the main program doesn't know comes back as its shared empty record, which is
        // listed and counted like the others: the file's stocks stay visible one for one.
        if (stock)
            stocks.push_back(stock);
    }
    SendCompileDataToMain(kIntelResultStocks, reinterpret_cast<plat::LParam>(&stocks));
    char text[64];
    std::snprintf(text, sizeof text, "共选中%d支股票！", int(stocks.size()));
    setDlgItemText(kIdIntelligentCount, text);
}

void CDlgIntelligentSelStock::onOK()
{
    FreeItems();
    COstBaseDialog::onCancel();
}

void CDlgIntelligentSelStock::onCancel()
{
    FreeItems();
    COstBaseDialog::onCancel();
}

void CDlgIntelligentSelStock::onDestroy()
{
    SendCompileDataToMain(kIntelDialogGone, 0);
    COstBaseDialog::onDestroy();
}

bool CDlgIntelligentSelStock::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdIntelligentToBlock:
        SendCompileDataToMain(kIntelResultToBlock, reinterpret_cast<plat::LParam>(static_cast<plat::Window*>(this)));
        return true;
    case kIdIntelligentNotesButton: {
        const std::string text = std::string(plat::trimWhite(getDlgItemText(kIdIntelligentNotesButton)));
        plat::Window* notes = item(kIdIntelligentNotes);
        plat::Window* area = item(kIdIntelligentResultArea);
        if (text == kIntelNotesText) {
            if (notes)
                notes->show(plat::SW_SHOW);
            if (area)
                area->show(plat::SW_HIDE);
            setDlgItemText(kIdIntelligentNotesButton, kIntelStocksText);
        } else if (text == kIntelStocksText) {
            if (area)
                area->show(plat::SW_SHOW);
            if (notes)
                notes->show(plat::SW_HIDE);
            setDlgItemText(kIdIntelligentNotesButton, kIntelNotesText);
        }
        return true;
    }
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgIntelligentSelStock::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uint32_t(kIdIntelligentTabs) && header->code == plat::TCN_SELCHANGE) {
        ChooseGroup(m_tabs.getCurSel());
        return true;
    }
    if (header && header->idFrom == uint32_t(kIdIntelligentList) && header->code == plat::LVN_ITEMCHANGED) {
        const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
        const uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        if (nm->iItem >= 0 && (nm->uNewState & both) == both && (nm->uOldState & both) != both)
            ChooseScreening(nm->iItem);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgIntelligentSelStock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kMsgCompileData))
        return COstBaseDialog::onMessage(msg, w, l);
    if (w == kIntelBatchStart) {
        RunBatch();
    } else if (w == kIntelShowGroup) {
        m_tabs.setCurSel(0);
        ChooseGroup(0);
        show(plat::SW_SHOW);
    }
    return 0;
}

} // namespace formula
