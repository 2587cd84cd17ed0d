#include "dialogs/blocks/NALBlockWIZDlg.h"

#include "common/DataRecordHelpers.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/RequestChannel.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "common/instruments/MarketGroup.h"

#include <algorithm>

namespace {

constexpr const char* kWizardCaption = "板块向导";
constexpr const char* kWizardBlockTitle = "选择板块";
constexpr const char* kWizardStockTitle = "选择股票";
constexpr const char* kWizardContractTitle = "合约管理";
constexpr const char* kWizardNoBlockText = "请输入或选择维护的板块";
constexpr const char* kWizardNoRemoveText = "系统板块主力商品不能删除";
constexpr const char* kWizardNoMoveText = "系统板块主力商品不能移动位置";
constexpr const char* kWizardTakenText = "该板块已经存在，请重新输入";
constexpr const char* kWizardNewBlockText = "新建板块";
constexpr const char* kWizardAllBlocks = "全部板块";
constexpr std::int32_t kWizardCodeListKind = 0x8100;
constexpr plat::WParam kWizardGroupNotice = 16;
constexpr std::uint32_t kWizardBlockNotice = 8;
constexpr plat::WParam kWizardSelectedBlockNotice = 512;
constexpr int kWizardIcon = 9;

struct WizardMarketChoice {
    const char* name;
    std::uint16_t data;
};
constexpr WizardMarketChoice kWizardMarkets[] = {{"外汇市场", 0x8000}, {"黄金市场", 0x5000}, {"原油市场", 0x5000}};

struct WizardCategoryChoice {
    int position;
    std::uint16_t bourse;
    const char* name;
};
constexpr WizardCategoryChoice kWizardCategories[] = {
    {0, 0x8100, "直盘"},           {0, 0x8200, "交叉盘"},       {0, 0x8400, "其他货币"},
    {0, 0x8700, "人民币汇率中间价"}, {0, 0x8800, "虚拟货币"},     {1, 0x5900, "上海黄金交易所"},
    {1, 0x5C00, "国际黄金"},       {2, 0x5380, "上海能源"},     {2, 0x5400, "纽约商业交易所"},
    {2, 0x5700, "伦敦洲际交易所"},
};
// The categories whose markets the search walks, in this order.
constexpr std::uint16_t kWizardSearchCategories[] = {0x8000, 0x4000, 0x5000};

plat::DialogTemplate WizardTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = NALBlockWIZDlg::kDialogId;
    tpl.caption = kWizardCaption;
    tpl.rect = {0, 0, 330, 230};
    tpl.pushButton("上一步(&B)", NALBlockWIZDlg::kBackId, {92, 210, 54, 14});
    tpl.pushButton("下一步(&N)", NALBlockWIZDlg::kNextId, {150, 210, 54, 14});
    tpl.defPushButton("完成(&F)", plat::IDOK, {208, 210, 54, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {268, 210, 54, 14});
    return tpl;
}

plat::DialogTemplate BlockPageTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = NALBlockPPageBlock::kDialogId;
    tpl.rect = {0, 0, 310, 190};
    tpl.style = plat::WS_CHILD;
    const std::uint32_t list = plat::LVS_REPORT | plat::LVS_NOCOLUMNHEADER | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS;
    tpl.add(plat::DlgItemKind::ListView, NALBlockPPageBlock::kGroupListId, {}, {4, 4, 100, 160}, list,
            plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListView, NALBlockPPageBlock::kBlockListId, {}, {110, 4, 196, 160},
            list | plat::LVS_SORTASCENDING | plat::LVS_EDITLABELS, plat::WS_EX_CLIENTEDGE);
    tpl.ltext("板块：", plat::IDC_STATIC, {4, 172, 26, 10});
    tpl.editText(NALBlockPPageBlock::kBlockNameId, {32, 170, 150, 12}, plat::WS_DISABLED);
    tpl.pushButton("新建板块", NALBlockPPageBlock::kNewBlockId, {190, 169, 60, 14});
    return tpl;
}

plat::DialogTemplate StockPageTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = NALBlockPPageT::kDialogId;
    tpl.rect = {0, 0, 310, 190};
    tpl.style = plat::WS_CHILD;
    const std::uint32_t drop = plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL;
    tpl.ltext("市场", plat::IDC_STATIC, {4, 6, 20, 10});
    tpl.comboBox(NALBlockPPageT::kMarketId, {26, 4, 70, 100}, drop);
    tpl.ltext("分类", plat::IDC_STATIC, {102, 6, 20, 10});
    tpl.comboBox(NALBlockPPageT::kCategoryId, {124, 4, 90, 100}, drop);
    tpl.ltext("代码或者名称", plat::IDC_STATIC, {4, 24, 50, 10});
    tpl.editText(NALBlockPPageT::kSearchEditId, {56, 22, 100, 12});
    tpl.pushButton("查找", NALBlockPPageT::kSearchId, {160, 21, 40, 14});
    tpl.ltext("查找数据", plat::IDC_STATIC, {4, 40, 60, 10});
    tpl.ltext("选择数据", plat::IDC_STATIC, {196, 40, 60, 10});
    const std::uint32_t box = plat::LBS_NOTIFY | plat::WS_VSCROLL | plat::WS_TABSTOP;
    tpl.add(plat::DlgItemKind::ListBox, NALBlockPPageT::kFoundListId, {}, {4, 52, 110, 134}, box, plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListBox, NALBlockPPageT::kSelectedListId, {}, {196, 52, 110, 134}, box,
            plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("添加(&A) ->", NALBlockPPageT::kAddId, {120, 56, 70, 14});
    tpl.pushButton("全部添加(&B)->", NALBlockPPageT::kAddAllId, {120, 76, 70, 14});
    tpl.pushButton("<- 删除(&D)", NALBlockPPageT::kRemoveId, {120, 96, 70, 14});
    tpl.pushButton("<- 全部删除(&R)", NALBlockPPageT::kRemoveAllId, {120, 116, 70, 14});
    tpl.pushButton("上移(&U)", NALBlockPPageT::kUpId, {120, 146, 70, 14});
    tpl.pushButton("下移(&D)", NALBlockPPageT::kDownId, {120, 166, 70, 14});
    return tpl;
}

int WizardMessage(plat::Window* owner, const std::string& text)
{
    return plat::messageBox(owner, text, kBlockPromptCaption, plat::MB_OK);
}

bool WizardStartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// ===== page 1 =====

NALBlockPPageBlock::NALBlockPPageBlock() : COstBaseDialog(BlockPageTemplate(), nullptr)
{
    bindControl(kGroupListId, m_listGroups);
    bindControl(kBlockListId, m_listBlocks);
}

void NALBlockPPageBlock::doDataExchange(plat::DataExchange& dx) { plat::ddxText(dx, kBlockNameId, m_strBlockName); }

bool NALBlockPPageBlock::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_listGroups.SetListType(16);
    m_listBlocks.SetListType(8);
    m_listGroups.insertColumn(0, {}, plat::LVCFMT_LEFT, std::max(40, m_listGroups.clientRect().width() - 4));
    m_listBlocks.insertColumn(0, {}, plat::LVCFMT_LEFT, std::max(40, m_listBlocks.clientRect().width() - 4));
    if (plat::Window* edit = item(kBlockNameId)) edit->enable(false);
    ScanBlockFiles();
    return true;
}

void NALBlockPPageBlock::ScanBlockFiles()
{
    m_ayBlockFiles.clear();
    for (const plat::DirEntry& e : plat::listDir(BlockFolder(), "*.blk")) {
        if (e.isDir) continue;
        const std::size_t dot = e.name.rfind('.');
        const std::string name = dot == std::string::npos ? e.name : e.name.substr(0, dot);
        if (name.empty() || name == kFavouriteBlock) continue;
        m_ayBlockFiles.push_back(name);
    }
}

void NALBlockPPageBlock::FillGroups()
{
    m_listGroups.deleteAllItems();
    m_listGroups.insertItem(0, kUserBlockSection, kWizardIcon);
    m_listGroups.insertItem(1, kWizardAllBlocks, kWizardIcon);
    std::vector<std::string> groups;
    if (CPublicData* settings = GetPublicData()) settings->GetSectionKeys(nullptr, &groups, BlockDefPath());
    for (const std::string& g : groups)
        if (!g.empty() && g != kUserBlockSection && g != kWizardAllBlocks) m_listGroups.insertItem(m_listGroups.getItemCount(), g);
    int row = 0;
    if (m_strGroupName == kWizardAllBlocks) {
        row = 1;
    } else if (!m_strGroupName.empty()) {
        for (int r = 0; r < m_listGroups.getItemCount(); ++r)
            if (m_listGroups.getItemText(r, 0) == m_strGroupName) row = r;
    }
    const std::string caller = m_strBlockName;
    SelectRow(m_listGroups, row);
    FillBlocks(m_listGroups.getItemText(row, 0));
    // The lists only show where the caller's block stands: the block stays the caller's (none
    // when it named none, so "下一步" asks for one).
    m_strBlockName = caller;
    m_nNewBlock = 0;
    updateData(false);
}

void NALBlockPPageBlock::FillBlocks(const std::string& groupIn)
{
    m_listBlocks.deleteAllItems();
    std::string group = groupIn;
    if (group.empty()) {
        const int sel = m_listGroups.getNextItem(-1, plat::LVNI_SELECTED);
        if (sel >= 0) group = m_listGroups.getItemText(sel, 0);
    }
    if (group.empty()) return;
    std::vector<std::string> names;
    CPublicData* settings = GetPublicData();
    if (group == kUserBlockSection) {
        names.push_back(kFavouriteBlock);
        std::vector<std::string> keys;
        if (settings) settings->GetSectionKeys(kUserBlockSection, &keys, UserBlockDefPath());
        for (const std::string& k : keys)
            if (!k.empty() && k != kFavouriteBlock) names.push_back(k);
    } else if (group == kWizardAllBlocks) {
        ScanBlockFiles();
        names = m_ayBlockFiles;
    } else {
        std::vector<std::string> keys;
        if (settings) settings->GetSectionKeys(group.c_str(), &keys, BlockDefPath());
        for (const std::string& k : keys)
            if (!k.empty()) names.push_back(k);
    }
    // The list keeps its rows in ascending order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) m_listBlocks.insertItem(m_listBlocks.getItemCount(), name, kWizardIcon);
    int row = -1;
    for (int r = 0; r < m_listBlocks.getItemCount(); ++r)
        if (m_listBlocks.getItemText(r, 0) == m_strBlockName) row = r;
    SelectRow(m_listBlocks, row < 0 ? 0 : row);
}

void NALBlockPPageBlock::OnNewBlock()
{
    if (plat::Window* edit = item(kBlockNameId)) edit->enable(true);
    setDlgItemText(kBlockNameId, kWizardNewBlockText);
    m_strBlockName.clear();
    m_nNewBlock = 1;
}

bool NALBlockPPageBlock::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kNewBlockId) && code == plat::BN_CLICKED) {
        OnNewBlock();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam NALBlockPPageBlock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != kListOwnerMessage) return COstBaseDialog::onMessage(msg, w, l);
    const auto* text = reinterpret_cast<const std::string*>(l);
    if (w == kWizardGroupNotice) {
        if (!text || text->empty()) return 0;
        if (plat::Window* edit = item(kBlockNameId)) edit->enable(false);
        m_strGroupName = *text;
        FillBlocks(m_strGroupName);
        return 0;
    }
    if (w == kWizardSelectedBlockNotice) {
        const int sel = m_listBlocks.getNextItem(-1, plat::LVNI_SELECTED);
        if (sel >= 0) m_strBlockName = m_listBlocks.getItemText(sel, 0);
        updateData(false);
        return 0;
    }
    if (plat::loWord(w) == kWizardBlockNotice && w != plat::WM_LBUTTONDBLCLK) {
        if (!text || text->empty()) return 0;
        if (plat::Window* edit = item(kBlockNameId)) edit->enable(false);
        m_strBlockName = *text;
        m_nNewBlock = 0;
        updateData(false);
        return 0;
    }
    return 0;
}

// ===== page 2 =====

NALBlockPPageT::NALBlockPPageT() : COstBaseDialog(StockPageTemplate(), nullptr)
{
    bindControl(kMarketId, m_comboMarket);
    bindControl(kCategoryId, m_comboCategory);
    bindControl(kFoundListId, m_listFound);
    bindControl(kSelectedListId, m_listSelected);
    for (std::uint16_t category : kWizardSearchCategories) {
        std::vector<std::uint32_t> keys;
        CollectBourseKeysOfCategory(category, keys);
        for (std::uint32_t key : keys) m_aySearchMarkets.push_back(std::uint16_t(key));
    }
}

bool NALBlockPPageT::IsSystemBlock() const
{
    return m_strInitialBlock == kFloatingBlock || m_strInitialBlock == kIntegratedBlock;
}

std::string NALBlockPPageT::EntryText(const StockUserInfo& stock)
{
    const std::string code = stock.key.codeText();
    const std::string name = stock.GetName();
    return name.empty() ? code : code + " " + name;
}

bool NALBlockPPageT::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_comboMarket.resetContent();
    for (const WizardMarketChoice& m : kWizardMarkets) m_comboMarket.setItemData(m_comboMarket.addString(m.name), m.data);
    m_comboMarket.setCurSel(0);
    FillCategories();
    ListCurrentCategory();
    if (IsSystemBlock())
        if (plat::Window* all = item(kRemoveAllId)) all->enable(false);
    return true;
}

void NALBlockPPageT::FillCategories()
{
    m_comboCategory.resetContent();
    const int position = m_comboMarket.getCurSel();
    for (const WizardCategoryChoice& c : kWizardCategories) {
        if (c.position != position) continue;
        // Only a table of that very key: the category fallback would name another exchange.
        const CKtBourseInfo* table = FindBourse(c.bourse);
        if (!table || table->classWord() != c.bourse) continue;
        const int at = m_comboCategory.addString(c.name);
        m_comboCategory.setItemData(at, table->record().types[0].market);
    }
    m_comboCategory.setCurSel(0);
}

void NALBlockPPageT::ListMarket(std::uint16_t market, const std::string& search)
{
    formula::FormulaParamInfo request;
    request.second = kWizardCodeListKind;
    request.market = market;
    ExpandMarketGroup(&request);
    std::vector<StockUserInfo*> stocks;
    int count = 0;
    RequestEnumerateCodes(&request, &count, &stocks, nullptr);
    for (StockUserInfo* stock : stocks) {
        if (!stock) continue;
        if (!search.empty() && !WizardStartsWith(stock->key.codeText(), search) && !WizardStartsWith(stock->GetName(), search))
            continue;
        const int at = m_listFound.addString(EntryText(*stock));
        m_listFound.setItemData(at, reinterpret_cast<std::uintptr_t>(stock));
    }
}

void NALBlockPPageT::ListCurrentCategory()
{
    m_listFound.resetContent();
    const int sel = m_comboCategory.getCurSel();
    if (sel < 0) return;
    const auto market = std::uint16_t(m_comboCategory.getItemData(sel));
    if (market != 0) {
        ListMarket(market, {});
        return;
    }
    for (int i = 1; i < m_comboCategory.getCount(); ++i) ListMarket(std::uint16_t(m_comboCategory.getItemData(i)), {});
}

void NALBlockPPageT::Search()
{
    const std::string text = getDlgItemText(kSearchEditId);
    if (text.empty()) return;
    m_listFound.resetContent();
    m_listSelected.setCurSel(0);
    for (std::uint16_t market : m_aySearchMarkets) ListMarket(market, text);
}

void NALBlockPPageT::AppendUnique(plat::ListBox& list, const std::string& text, std::uintptr_t data)
{
    int at = list.findString(-1, text);
    if (at < 0) {
        at = list.addString(text);
        list.setItemData(at, data);
    }
    list.setCurSel(at);
}

void NALBlockPPageT::LoadBlock(const std::string& name)
{
    m_listSelected.resetContent();
    if (name.empty()) return;
    std::vector<StockUserInfo*> stocks;
    LoadBlockStocks(&stocks, name);
    for (StockUserInfo* stock : stocks)
        if (stock && m_listSelected.findString(-1, EntryText(*stock)) < 0)
            m_listSelected.setItemData(m_listSelected.addString(EntryText(*stock)), reinterpret_cast<std::uintptr_t>(stock));
}

bool NALBlockPPageT::MoveItem(plat::ListBox& from, plat::ListBox& to)
{
    const int i = from.getCurSel();
    if (i < 0) return false;
    const std::string text = from.getText(i);
    const std::uintptr_t data = from.getItemData(i);
    from.deleteString(i);
    if (from.getCount() > 0) from.setCurSel(std::min(i, from.getCount() - 1));
    AppendUnique(to, text, data);
    return true;
}

void NALBlockPPageT::OnAdd() { MoveItem(m_listFound, m_listSelected); }

void NALBlockPPageT::OnAddAll()
{
    for (int i = 0; i < m_listFound.getCount(); ++i)
        AppendUnique(m_listSelected, m_listFound.getText(i), m_listFound.getItemData(i));
    m_listFound.resetContent();
    m_listSelected.setCurSel(0);
}

void NALBlockPPageT::OnRemove()
{
    if (IsSystemBlock() && m_listSelected.getCurSel() == 0) {
        WizardMessage(this, kWizardNoRemoveText);
        return;
    }
    MoveItem(m_listSelected, m_listFound);
}

void NALBlockPPageT::OnRemoveAll()
{
    for (int i = 0; i < m_listSelected.getCount(); ++i)
        AppendUnique(m_listFound, m_listSelected.getText(i), m_listSelected.getItemData(i));
    m_listSelected.resetContent();
    m_listFound.setCurSel(0);
}

void NALBlockPPageT::OnMove(bool up)
{
    const int i = m_listSelected.getCurSel();
    if (i < 0) return;
    if (IsSystemBlock() && ((up && i == 1) || (!up && i == 0))) {
        WizardMessage(this, kWizardNoMoveText);
        return;
    }
    const int j = up ? i - 1 : i + 1;
    if (j < 0 || j >= m_listSelected.getCount()) return;
    const std::string text = m_listSelected.getText(i);
    const std::uintptr_t data = m_listSelected.getItemData(i);
    m_listSelected.deleteString(i);
    m_listSelected.insertString(j, text);
    m_listSelected.setItemData(j, data);
    m_listSelected.setCurSel(j);
}

std::vector<StockUserInfo*> NALBlockPPageT::SelectedStocks() const
{
    std::vector<StockUserInfo*> out;
    for (int i = 0; i < m_listSelected.getCount(); ++i)
        if (auto* stock = reinterpret_cast<StockUserInfo*>(m_listSelected.getItemData(i))) out.push_back(stock);
    return out;
}

bool NALBlockPPageT::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kMarketId:
        if (code == plat::CBN_SELCHANGE) {
            FillCategories();
            ListCurrentCategory();
        }
        return true;
    case kCategoryId:
        if (code == plat::CBN_SELCHANGE) ListCurrentCategory();
        return true;
    case kSearchId:
        if (code == plat::BN_CLICKED) Search();
        return true;
    case kSearchEditId:
        if (code == plat::EN_CHANGE) Search();
        return true;
    case kFoundListId:
        if (code == plat::LBN_DBLCLK) OnAdd();
        return true;
    case kSelectedListId:
        if (code == plat::LBN_DBLCLK) OnRemove();
        return true;
    case kAddId:
        if (code == plat::BN_CLICKED) OnAdd();
        return true;
    case kAddAllId:
        if (code == plat::BN_CLICKED) OnAddAll();
        return true;
    case kRemoveId:
        if (code == plat::BN_CLICKED) OnRemove();
        return true;
    case kRemoveAllId:
        if (code == plat::BN_CLICKED) OnRemoveAll();
        return true;
    case kUpId:
    case kDownId:
        if (code == plat::BN_CLICKED) OnMove(id == std::uint32_t(kUpId));
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

// ===== the wizard =====

NALBlockWIZDlg::NALBlockWIZDlg(plat::Window* parent) : COstBaseDialog(WizardTemplate(), parent) {}

NALBlockWIZDlg::~NALBlockWIZDlg()
{
    destroy();
    m_ayPages.clear();
    m_ayTitles.clear();
}

void NALBlockWIZDlg::describeModal(plat::ModalRequest& req) const { req.className = "NALBlockWIZDlg"; }

void NALBlockWIZDlg::AddPage(plat::Window& page, const std::string& title)
{
    m_ayPages.push_back(&page);
    m_ayTitles.push_back(title);
    const plat::Rect client = clientRect();
    page.moveWindow(plat::Rect{m_nMargin, m_nMargin, client.width() - m_nMargin, client.height() - 4 * m_nMargin});
    page.show(m_ayPages.size() == 1 ? plat::SW_SHOW : plat::SW_HIDE);
}

bool NALBlockWIZDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_page2.m_strInitialBlock = m_strBlockName;
    m_nLastPage = 0;
    const plat::Rect client = clientRect();
    const plat::Rect area{m_nMargin, m_nMargin, client.width() - m_nMargin, client.height() - 4 * m_nMargin};
    if (m_page1.createAsChild(*this, area)) {
        m_page1.m_strGroupName = m_strGroupName;
        m_page1.m_strBlockName = m_strBlockName;
        m_page1.FillGroups();
        AddPage(m_page1, kWizardBlockTitle);
    }
    m_nLastPage = 1;
    if (m_page2.createAsChild(*this, area)) AddPage(m_page2, kWizardStockTitle);
    m_nLastPage = int(m_ayPages.size()) - 1;
    ShowPage(0);
    UpdateButtons();
    OnNext();
    return true;
}

void NALBlockWIZDlg::ShowPage(int index)
{
    if (index < 0 || index >= int(m_ayPages.size()) || index == m_nCurrentPage) return;
    m_ayPages[std::size_t(m_nCurrentPage)]->show(plat::SW_HIDE);
    m_ayPages[std::size_t(index)]->show(plat::SW_SHOW);
    m_nCurrentPage = index;
    setText(m_ayTitles[std::size_t(index)]);
}

void NALBlockWIZDlg::UpdateButtons()
{
    if (plat::Window* back = item(kBackId)) back->enable(m_nCurrentPage != 0);
    if (plat::Window* next = item(kNextId)) next->enable(m_nCurrentPage != m_nLastPage);
    if (plat::Window* finish = item(plat::IDOK)) finish->enable(m_nCurrentPage == m_nLastPage);
}

bool NALBlockWIZDlg::RefuseTakenNewBlock()
{
    if (!m_page1.m_nNewBlock) return false;
    const std::string& name = m_page1.m_strBlockName;
    bool taken = BlockNameExists(name) != 0;
    for (const std::string& file : {BlockDefPath(), UserBlockDefPath()})
        for (const std::string& section : plat::profile::sectionNames(file))
            if (plat::profile::hasKey(section, name, file)) taken = true;
    if (!taken) return false;
    WizardMessage(this, kWizardTakenText);
    return true;
}

void NALBlockWIZDlg::OnNext()
{
    if (m_nCurrentPage >= m_nLastPage) return;
    m_page1.updateData(true);
    if (m_page1.m_strBlockName.empty()) {
        WizardMessage(this, kWizardNoBlockText);
        return;
    }
    if (RefuseTakenNewBlock()) return;
    m_page2.LoadBlock(m_page1.m_strBlockName);
    m_page2.ListCurrentCategory();
    m_strBlockName = m_page1.m_strBlockName;
    m_ayTitles[std::size_t(m_nCurrentPage + 1)] = kWizardContractTitle;
    ShowPage(m_nCurrentPage + 1);
    UpdateButtons();
}

void NALBlockWIZDlg::OnBack()
{
    ShowPage(m_nCurrentPage - 1);
    UpdateButtons();
}

void NALBlockWIZDlg::OnFinish()
{
    m_page1.updateData(true);
    const std::string name = m_page1.m_strBlockName;
    if (name.empty() || !IsUsableBlockName(name)) {
        WizardMessage(this, name.empty() ? kWizardNoBlockText : kBadBlockNameText);
        return;
    }
    if (RefuseTakenNewBlock()) return;
    m_strBlockName = name;
    m_strGroupName = m_page1.m_strGroupName;
    const std::vector<StockUserInfo*> stocks = m_page2.SelectedStocks();
    const int defFile = (m_strGroupName != kUserBlockSection && m_strGroupName != kWizardAllBlocks) ? 1 : 0;
    if (!stocks.empty() && m_page1.m_nNewBlock)
        UpdateBlockFile(m_strBlockName, kBlockRegister, {}, m_strGroupName, defFile);
    // One whole-file write: the block never stands empty in between.
    if (!ReplaceBlockStocks(m_strBlockName, stocks)) {
        ShowBlockFileFailure(this, m_strBlockName);
        return;
    }
    COstBaseDialog::OnOK();
}

bool NALBlockWIZDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kNextId) && code == plat::BN_CLICKED) {
        OnNext();
        return true;
    }
    if (id == std::uint32_t(kBackId) && code == plat::BN_CLICKED) {
        OnBack();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
