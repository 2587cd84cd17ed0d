#include "dialogs/datamaint/DlgSelStock.h"

#include "common/DateHelpers.h"
#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogKeyLookup.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "common/instruments/MarketGroup.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr const char* kSelStockCaption = "选择合约";
constexpr const char* kSelTypeCaption = "选择板块";
constexpr const char* kSystemTab = "系统分类";
constexpr const char* kOverlayIndexTab = "叠加大盘";
constexpr std::uint32_t kTreeBitmap = 28601;
constexpr plat::Color kTreeMask = 0x808000;
constexpr int kTreeCell = 16;
constexpr plat::WParam kDragShowStockCode = 0x1000;
constexpr std::int32_t kMarketGroupWord = 0x8100;
constexpr std::intptr_t kPickerBlockRow = -1;

struct MarketGroupRow {
    const char* text;
    std::uint16_t market;
};
// The market groups of "系统分类"; the shares are reached by search and by their blocks.
constexpr MarketGroupRow kMarketGroups[] = {
    {"直盘", 0x8100},       {"交叉盘", 0x8200},         {"其他货币", 0x8400}, {"人民币汇率中间价", 0x8700},
    {"虚拟货币", 0x8800},   {"上海能源", 0x5380},       {"纽约商业交易所", 0x5400}, {"伦敦洲际交易所", 0x5700},
    {"上海黄金交易所", 0x5900}, {"国际黄金", 0x5C00},
};
constexpr MarketGroupRow kGoldRows[] = {{"上海黄金交易所", 0x5900}, {"国际黄金", 0x5C00}};
constexpr MarketGroupRow kCrudeRows[] = {{"上海能源", 0x5380}, {"纽约商业交易所", 0x5400}, {"伦敦洲际交易所", 0x5700}};
constexpr const char* kForexRow = "外汇市场";
constexpr const char* kGoldRow = "黄金市场";
constexpr const char* kCrudeRow = "原油市场";

// Tab contents of the group-list mode.
enum PickerTabKind { kTabMarkets = 1, kTabSystemBlocks = 2, kTabUserBlocks = 4 };

plat::DialogTemplate SelStockTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgSelStock::kDialogId;
    tpl.caption = kSelStockCaption;
    tpl.rect = {0, 0, 300, 220};
    tpl.add(plat::DlgItemKind::Tab, CDlgSelStock::kTabId, {}, {2, 2, 296, 14});
    const std::uint32_t list = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER;
    tpl.add(plat::DlgItemKind::ListView, CDlgSelStock::kGroupListId, {}, {4, 20, 100, 172},
            list | plat::LVS_SINGLESEL, plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::TreeView, CDlgSelStock::kTreeId, {}, {4, 20, 100, 172},
            plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT | plat::TVS_SHOWSELALWAYS,
            plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListView, CDlgSelStock::kStockListId, {}, {108, 20, 188, 172}, list,
            plat::WS_EX_CLIENTEDGE);
    tpl.editText(CDlgSelStock::kSearchEditId, {4, 200, 100, 13}, plat::ES_AUTOHSCROLL);
    tpl.pushButton("查找", CDlgSelStock::kSearchId, {108, 200, 40, 14});
    tpl.defPushButton("确定", plat::IDOK, {188, 200, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {244, 200, 50, 14});
    return tpl;
}

plat::DialogTemplate SelStockTypeTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgSelStockType::kDialogId;
    tpl.caption = kSelTypeCaption;
    tpl.rect = {0, 0, 220, 150};
    const std::uint32_t list =
        plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | plat::LVS_SINGLESEL;
    tpl.add(plat::DlgItemKind::ListView, CDlgSelStockType::kMarketListId, {}, {4, 4, 80, 122}, list,
            plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListView, CDlgSelStockType::kExchangeListId, {}, {88, 4, 128, 122}, list,
            plat::WS_EX_CLIENTEDGE);
    tpl.defPushButton("确定", plat::IDOK, {110, 132, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {166, 132, 50, 14});
    return tpl;
}

bool InStockCategory(std::uint16_t market) { return market == 0 || (market & 0xF000) == 0x1000; }

// The words a search lists of an exchange: each of its named types with instruments. The
// exchange's own word would list only its last type (a stock exchange's indices, not its shares).
void AppendSearchWords(const CKtBourseInfo& bourse, std::vector<std::uint16_t>& words)
{
    const MarketRecord& record = bourse.record();
    const std::size_t before = words.size();
    const int types = std::min<int>(record.typeCount, MarketRecord::kTypeSlots);
    for (int i = 0; i < types; ++i) {
        const MarketTypeEntry& type = record.types[std::size_t(i)];
        if (type.count > 0 && !type.name.empty()) words.push_back(type.market);
    }
    if (words.size() == before) words.push_back(bourse.classWord());
}

void PrepareList(COstListCtrlBase& list, int type)
{
    list.SetListType(type);
    list.EnableDrag(false);
    if (list.columnCount() == 0) list.insertColumn(0, {}, plat::LVCFMT_LEFT, list.clientRect().width() - 4);
}

} // namespace

// ---- CDlgSelStock ----

CDlgSelStock::CDlgSelStock(plat::Window* parent) : COstBaseDialog(SelStockTemplate(), parent)
{
    bindControl(kStockListId, m_stockList);
    bindControl(kGroupListId, m_groupList);
    bindControl(kTabId, m_tab);
    bindControl(kSearchEditId, m_searchEdit);
    bindControl(kTreeId, m_tree);
    for (int category : {0x1000, 0x8000, 0x4000, 0x5000}) {
        std::vector<CKtBourseInfo*> bourses;
        CollectBoursesOfCategory(category, bourses, 1);
        for (CKtBourseInfo* bourse : bourses)
            if (bourse) AppendSearchWords(*bourse, m_searchMarkets);
    }
}

int CDlgSelStock::DoModal()
{
    m_bDelivered = false;
    const int result = COstBaseDialog::DoModal();
    return result == plat::IDOK && m_bDelivered ? plat::IDOK : plat::IDCANCEL;
}

bool CDlgSelStock::ApplyChoice(const std::string& typed)
{
    const std::string choice(plat::trimBlanks(typed));
    if (choice.empty()) return false;
    if (m_nOption & kBlockMode) {
        if (!m_pRecord || !IsUsableBlockName(choice)) return false;
        m_pRecord->SetName(choice);
        return true;
    }
    return Deliver(FindStockByCode(choice, 0));
}

std::vector<StockUserInfo*> CDlgSelStock::MarketInstruments(std::uint16_t market)
{
    std::vector<StockUserInfo*> out;
    if (!WorkspaceHasFrame()) return out;
    formula::FormulaParamInfo request;
    request.second = kMarketGroupWord;
    request.market = market;
    ExpandMarketGroup(&request);
    int count = 0;
    RequestEnumerateCodes(&request, &count, &out, nullptr);
    return out;
}

void CDlgSelStock::AddStockRow(StockUserInfo* stock)
{
    if (!stock) return;
    std::string name = stock->GetName();
    if (name.empty()) name = stock->key.codeText();
    const int row = m_stockList.insertItem(m_stockList.getItemCount(), name);
    m_stockList.setItemData(row, reinterpret_cast<std::uintptr_t>(stock));
}

void CDlgSelStock::FillStocksOfBlock(const std::string& block)
{
    m_stockList.deleteAllItems();
    std::vector<StockUserInfo*> stocks;
    if (!block.empty()) ReadBlockFile(&stocks, block, 0, nullptr, nullptr);
    for (StockUserInfo* stock : stocks) AddStockRow(stock);
}

bool CDlgSelStock::OverlayTakesBlocks() const { return InStockCategory(m_nOverlayMarket); }

void CDlgSelStock::FillMarketGroups()
{
    for (const MarketGroupRow& row : kMarketGroups) {
        if (!FindBourse(row.market)) continue;
        const int at = m_groupList.insertItem(m_groupList.getItemCount(), row.text);
        m_groupList.setItemData(at, row.market);
        m_groupKinds.push_back(0);
    }
}

void CDlgSelStock::FillBlocks(int kind)
{
    std::vector<std::string> names;
    EnumBlocks(kind, &names);
    for (const std::string& name : names) {
        const int at = m_groupList.insertItem(m_groupList.getItemCount(), name);
        m_groupList.setItemData(at, std::uintptr_t(kPickerBlockRow));
        m_groupKinds.push_back(1);
    }
}

bool CDlgSelStock::OnInitDialog()
{
    m_tree.moveWindow(screenToClient(m_groupList.windowRect()));
    m_tree.show(plat::SW_HIDE);
    if (std::optional<plat::Image> strip = plat::resources::bitmap(kTreeBitmap)) {
        m_treeImages.createFromStrip(*strip, kTreeCell, kTreeMask);
        m_tree.setImageList(&m_treeImages);
    }
    {
        const plat::Rect group = m_groupList.windowRect();
        m_groupInitial = {group.width(), group.height()};
    }
    if (plat::Window* ok = item(plat::IDOK)) m_buttonInitial = {ok->windowRect().width(), ok->windowRect().height()};
    if (!(m_nOption & kMultiple)) m_stockList.modifyStyle(0, plat::LVS_SINGLESEL);
    else m_stockList.modifyStyle(plat::LVS_SINGLESEL, 0);
    PrepareList(m_groupList, 4);
    if (m_nOption & kBlockMode) m_stockList.show(plat::SW_HIDE);
    else PrepareList(m_stockList, 2);
    if (m_nOption & kOverlay)
        setText("叠加" + GetInstrumentWord(m_nOverlayMarket));
    else
        setText(kSelStockCaption);
    if (OverlayTakesBlocks()) {
        if (CPublicData* settings = GetPublicData()) {
            const std::string blockDef = GetUserDataPath(0, 0) + "block.def";
            settings->GetSectionKeys(nullptr, &m_systemGroups, blockDef);
            plat::TreeItem first = 0;
            for (const std::string& group : m_systemGroups) {
                const plat::TreeItem top = m_tree.insertItem(group, plat::TVI_ROOT);
                if (!first) first = top;
                std::vector<std::string> blocks;
                settings->GetSectionKeys(group.c_str(), &blocks, blockDef);
                for (const std::string& block : blocks) m_tree.insertItem(block, top);
            }
            if (first) m_tree.expand(first, plat::TVE_EXPAND);
        }
    }
    if ((m_nOption & kBlockMode) && m_pRecord) {
        switch (std::uint32_t(m_pRecord->second) & 0x0F00) {
        case 0x0800:
            m_tab.insertItem(0, "自定板块/系统板块");
            PrepareList(m_groupList, 8);
            FillBlocks(242);
            FillBlocks(241);
            break;
        case 0x0900:
            m_tab.insertItem(0, "所有分类");
            PrepareList(m_groupList, 8);
            FillMarketGroups();
            FillBlocks(242);
            FillBlocks(241);
            break;
        case 0x0200:
            m_tab.insertItem(0, "系统板块");
            PrepareList(m_groupList, 8);
            FillBlocks(242);
            break;
        case 0x0300:
            m_tab.insertItem(0, kSystemTab);
            PrepareList(m_groupList, 8);
            FillBlocks(241);
            FillMarketGroups();
            break;
        default:  // 0x0400, 0x0100 and the rest: the market groups
            m_tab.insertItem(0, kSystemTab);
            FillMarketGroups();
            break;
        }
        m_tab.setCurSel(0);
        if (m_groupList.getItemCount() > 0) {
            m_groupList.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        }
    } else {
        m_tab.insertItem(0, kSystemTab);
        if ((m_nOption & kOverlay) && OverlayTakesBlocks()) m_tab.insertItem(1, kOverlayIndexTab);
        m_tab.setCurSel(0);
        OnTabChange();
    }
    Layout();
    UpdateOkButton();
    return true;
}

void CDlgSelStock::UpdateOkButton()
{
    // A code typed into the search edit counts as marked: OK takes it when no row is.
    const bool marked = m_stockList.getSelectionMark() >= 0 || m_groupList.getSelectionMark() >= 0 ||
                        (m_tree.isVisible() && m_tree.getSelectedItem()) ||
                        !getDlgItemText(kSearchEditId).empty();
    if (plat::Window* ok = item(plat::IDOK)) ok->enable(marked);
}

void CDlgSelStock::OnTabChange()
{
    if (m_tab.getCurSel() <= 0) {
        m_tree.show(plat::SW_HIDE);
        m_groupList.show(plat::SW_SHOW);
        m_groupList.deleteAllItems();
        m_groupKinds.clear();
        FillMarketGroups();
        UpdateOkButton();
        return;
    }
    m_groupList.show(plat::SW_HIDE);
    m_tree.show(plat::SW_SHOW);
    const plat::TreeItem root = m_tree.getRootItem();
    if (root) {
        m_tree.expand(root, plat::TVE_EXPAND);
        if (const plat::TreeItem child = m_tree.getChildItem(root)) {
            m_tree.selectItem(child);
            const std::string text = m_tree.getItemText(child);
            if (OverlayTakesBlocks() && !text.empty()) FillStocksOfBlock(text);
        }
    }
    if (plat::Window* ok = item(plat::IDOK)) ok->enable(true);
}

void CDlgSelStock::OnGroupChosen(std::uint16_t market)
{
    m_stockList.deleteAllItems();
    for (StockUserInfo* stock : MarketInstruments(market)) AddStockRow(stock);
    UpdateOkButton();
}

void CDlgSelStock::OnSearch()
{
    const std::string text = getDlgItemText(kSearchEditId);
    if (text.empty()) return;
    m_stockList.deleteAllItems();
    const std::string initials = GetPinyinInitials(text);
    std::set<const StockUserInfo*> listed;
    for (std::uint16_t market : m_searchMarkets)
        for (StockUserInfo* stock : MarketInstruments(market))
            // By the initials of its name, or by the start of its code (600000, EURUSD).
            if ((StockUserInfo::MatchInitials(stock, initials) == 0 || stock->key.codeText().rfind(text, 0) == 0) &&
                listed.insert(stock).second)
                AddStockRow(stock);
    UpdateOkButton();
}

bool CDlgSelStock::Deliver(StockUserInfo* stock)
{
    if (!stock) return false;
    if (m_nOption & kOverlay) {
        if (!GetWorkspacePages().OverlayOnCurrentPage(stock)) return false;
        return m_bDelivered = true;
    }
    if (m_nOption & kOpenInPage) {
        formula::DragDataInfo drag;
        std::uint8_t code[CodeInfo::kImageSize] = {};
        stock->key.toBytes(code);
        drag.SetCode(code);
        if (!WorkspaceDropOnFrame(kDragShowStockCode, drag)) return false;
        return m_bDelivered = true;
    }
    if (m_nOption & kMultiple) {
        if (!m_pList) return false;
        m_pList->assign(1, stock);
        return m_bDelivered = true;
    }
    if (m_nOption & kSingleStock) {
        if (!m_pRecord) return false;
        m_pRecord->market = stock->key.market;
        const std::string code = stock->key.codeText();
        std::memset(m_pRecord->code, 0, sizeof m_pRecord->code);
        std::memcpy(m_pRecord->code, code.data(), std::min(code.size(), sizeof m_pRecord->code));
        return m_bDelivered = true;
    }
    return false;
}

void CDlgSelStock::OnOK()
{
    if (m_nOption & kMultiple) {
        if (!m_pList) return;
        std::vector<StockUserInfo*> chosen;
        for (int row = m_stockList.getNextItem(-1, plat::LVNI_SELECTED); row >= 0;
             row = m_stockList.getNextItem(row, plat::LVNI_SELECTED))
            if (auto* stock = reinterpret_cast<StockUserInfo*>(m_stockList.getItemData(row))) chosen.push_back(stock);
        if (chosen.empty()) {
            if (!ApplyChoice(getDlgItemText(kSearchEditId))) return;
        } else {
            *m_pList = std::move(chosen);
            m_bDelivered = true;
        }
        COstBaseDialog::OnOK();
        return;
    }
    if (m_nOption & kBlockMode) {
        // The group-list mode hands its callers the chosen group: a block's name, or a market
        // group's word with its name. A name the user typed wins over the preselected row.
        const int row = m_groupList.getSelectionMark();
        const std::string typed = getDlgItemText(kSearchEditId);
        if (!typed.empty()) {
            if (!ApplyChoice(typed)) return;
            m_bDelivered = true;
        } else if (row >= 0 && m_pRecord) {
            const std::string name = m_groupList.getItemText(row, 0);
            const std::intptr_t data = std::intptr_t(m_groupList.getItemData(row));
            if (data != kPickerBlockRow) m_pRecord->market = std::uint16_t(data);
            m_pRecord->SetName(name);
            m_bDelivered = true;
        } else {
            return;
        }
        COstBaseDialog::OnOK();
        return;
    }
    const int row = m_stockList.getSelectionMark();
    StockUserInfo* stock = row >= 0 ? reinterpret_cast<StockUserInfo*>(m_stockList.getItemData(row)) : nullptr;
    // Without a marked row a code typed into the search edit is taken.
    const bool delivered = stock ? Deliver(stock) : ApplyChoice(getDlgItemText(kSearchEditId));
    if (!delivered && !stock) return;
    COstBaseDialog::OnOK();
}

void CDlgSelStock::Layout()
{
    if (!exists() || !m_tab.exists()) return;
    constexpr int kOuter = 2;
    const plat::Rect client = clientRect();
    const int tabHeight = std::max(m_tab.windowRect().height(), 20);
    m_tab.moveWindow({kOuter, kOuter, client.right - kOuter, kOuter + tabHeight});
    const int buttonsHeight = std::max(m_buttonInitial.cy, 20);
    const int top = kOuter + tabHeight + 4;
    const int bottom = client.bottom - kOuter - buttonsHeight - 4 - 4;
    const int groupWidth = (m_nOption & kBlockMode) ? client.right - 2 * kOuter - 8 : m_groupInitial.cx;
    const plat::Rect group{kOuter + 4, top, kOuter + 4 + groupWidth, bottom};
    m_groupList.moveWindow(group);
    m_tree.moveWindow(group);
    m_stockList.moveWindow({group.right + 6, top, client.right - kOuter - 4, bottom});
    const int y = client.bottom - kOuter - buttonsHeight;
    // The search edit and 查找 share the buttons' row, below the group list, so that the lists
    // never cover them.
    if (m_searchEdit.exists()) {
        const int editHeight = std::min(buttonsHeight, std::max(m_searchEdit.windowRect().height(), 1));
        const int editTop = y + (buttonsHeight - editHeight) / 2;
        m_searchEdit.moveWindow({group.left, editTop, group.right, editTop + editHeight});
        if (plat::Window* search = item(kSearchId)) {
            const int w = search->windowRect().width();
            search->moveWindow({group.right + 6, y, group.right + 6 + w, y + buttonsHeight});
        }
    }
    int x = client.right - kOuter;
    for (int id : {int(plat::IDCANCEL), int(plat::IDOK)}) {
        if (plat::Window* button = item(id)) {
            x -= m_buttonInitial.cx;
            button->moveWindow({x, y, x + m_buttonInitial.cx, y + buttonsHeight});
            x -= 6;
        }
    }
}

void CDlgSelStock::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    Layout();
}

bool CDlgSelStock::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kSearchId) || (id == std::uint32_t(kSearchEditId) && code == plat::EN_UPDATE)) {
        OnSearch();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CDlgSelStock::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && int(header->idFrom) == kTabId && header->code == plat::TCN_SELCHANGE) {
        OnTabChange();
        return true;
    }
    if (header && int(header->idFrom) == kTreeId && header->code == plat::TVN_SELCHANGED) {
        const auto* nm = reinterpret_cast<const plat::NmTreeView*>(header);
        if (nm->action != plat::TVC_UNKNOWN) {
            m_stockList.deleteAllItems();
            const plat::TreeItem chosen = nm->itemNew.hItem;
            if (chosen && !m_tree.itemHasChildren(chosen)) FillStocksOfBlock(m_tree.getItemText(chosen));
            if (chosen) m_tree.expand(chosen, plat::TVE_EXPAND);
            UpdateOkButton();
        }
        return true;
    }
    if (header && header->code == plat::LVN_ITEMCHANGED &&
        (int(header->idFrom) == kStockListId || int(header->idFrom) == kGroupListId))
        UpdateOkButton();
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgSelStock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == WM_KICKIDLE) {
        // The lists tell nothing of a selection change: the idle turn updates OK.
        UpdateOkButton();
        return COstBaseDialog::onMessage(msg, w, l);
    }
    if (msg == kListOwnerMessage) {
        UpdateOkButton();
        if (w == 2) {  // a double click on an instrument
            if (!(m_nOption & kMultiple) && Deliver(reinterpret_cast<StockUserInfo*>(l))) COstBaseDialog::OnOK();
            return 0;
        }
        if (w == plat::WParam(plat::WM_LBUTTONDBLCLK)) {
            if (m_nOption & kBlockMode) OnOK();
            return 0;
        }
        const std::uint32_t type = std::uint32_t(w & 0xFFFF);
        if ((type == 4 || type == 8) && m_groupList.isVisible()) {
            const int row = m_groupList.getSelectionMark();
            const bool marketRow = row >= 0 && row < int(m_groupKinds.size()) && m_groupKinds[std::size_t(row)] == 0;
            if (marketRow && !(m_nOption & kBlockMode)) OnGroupChosen(std::uint16_t(w >> 16));
        }
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l);
        if (!drag || !WorkspaceHasFrame()) return 0;
        const CodeInfo code = CodeInfo::fromBytes(drag->code);
        StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (!stock) return 0;
        if (m_nOption & kMultiple) {
            if (!m_pList) return 0;
            m_pList->assign(1, stock);
            m_bDelivered = true;
        } else if (!Deliver(stock)) {
            return 0;
        }
        COstBaseDialog::OnOK();
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgSelStock::preTranslateMessage(plat::Msg& msg)
{
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && msg.window != m_searchEdit.id() &&
        ForwardKeyToKeyboardSpirit(this, &msg))
        return true;
    return COstBaseDialog::preTranslateMessage(msg);
}

// ---- CDlgSelStockType ----

CDlgSelStockType::CDlgSelStockType(plat::Window* parent) : COstBaseDialog(SelStockTypeTemplate(), parent)
{
    bindControl(kExchangeListId, m_exchangeList);
    bindControl(kMarketListId, m_marketList);
}

void CDlgSelStockType::FillExchanges(const std::string& marketRow)
{
    m_exchangeList.deleteAllItems();
    auto add = [&](const std::string& text, std::uint16_t market) {
        const int row = m_exchangeList.insertItem(m_exchangeList.getItemCount(), text);
        m_exchangeList.setItemData(row, market);
    };
    if (marketRow == kForexRow) {
        std::vector<CKtBourseInfo*> bourses;
        CollectBoursesOfCategory(0x8000, bourses, 1);
        for (CKtBourseInfo* bourse : bourses) {
            if (!bourse) continue;
            const std::string name(plat::trimBlanks(bourse->record().name));
            const MarketRecord& record = bourse->record();
            if (name.empty() || record.typeCount < 1 || record.types[0].count < 1) continue;
            add(name, bourse->classWord());
        }
        return;
    }
    const bool gold = marketRow == kGoldRow;
    const MarketGroupRow* rows = gold ? kGoldRows : kCrudeRows;
    const int count = gold ? int(std::size(kGoldRows)) : int(std::size(kCrudeRows));
    for (int i = 0; i < count; ++i)
        if (FindBourse(rows[i].market)) add(rows[i].text, rows[i].market);
}

bool CDlgSelStockType::OnInitDialog()
{
    PrepareList(m_exchangeList, 2);
    PrepareList(m_marketList, 4);
    for (const char* row : {kForexRow, kGoldRow, kCrudeRow}) m_marketList.insertItem(m_marketList.getItemCount(), row);
    setText(kSelTypeCaption);
    FillExchanges(kForexRow);
    m_marketList.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_nLastClicked = kMarketListId;
    return true;
}

void CDlgSelStockType::OnOK()
{
    const int exchange = m_exchangeList.getSelectionMark();
    if (m_nLastClicked == kExchangeListId && exchange >= 0) {
        m_strName = m_exchangeList.getItemText(exchange, 0);
        m_nMarket = std::int32_t(m_exchangeList.getItemData(exchange));
    } else {
        const int row = std::max(m_marketList.getSelectionMark(), 0);
        m_strName = m_marketList.getItemText(row, 0);
        // Each family without an exchange gives its first exchange (crude oil: 0x5380).
        m_nMarket = m_strName == kForexRow ? 0x8100 : m_strName == kGoldRow ? 0x5900 : 0x5380;
    }
    m_marketList.setFocus();
    COstBaseDialog::OnOK();
}

plat::LParam CDlgSelStockType::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kListOwnerMessage && (w & 0xFFFF) == 4 && l) {
        FillExchanges(*reinterpret_cast<const std::string*>(l));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgSelStockType::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_LBUTTONDOWN || msg.message == plat::WM_LBUTTONDBLCLK) {
        for (plat::Window* w = plat::Window::fromId(msg.window); w && w != this; w = w->parent()) {
            if (w == &m_exchangeList) m_nLastClicked = kExchangeListId;
            if (w == &m_marketList) m_nLastClicked = kMarketListId;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}
