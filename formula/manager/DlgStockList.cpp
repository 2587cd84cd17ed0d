#include "formula/manager/DlgStockList.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <cstring>

namespace formula {

namespace {

// "Compile Data" to the main program: an instrument by its code.
constexpr plat::WParam kCompileStockByCode = 0x13;

plat::DialogTemplate StockListTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgStockListId;
    t.caption = "测试股票";
    t.rect = {0, 0, 180, 170};
    t.add(plat::DlgItemKind::ListView, kIdStockList, {}, {7, 7, 110, 156},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER | 0x00010000);
    t.defPushButton("确定", kIdStockListOk, {124, 7, 50, 14});
    t.pushButton("加入", kIdStockListAdd, {124, 27, 50, 14});
    t.pushButton("删除", kIdStockListDelete, {124, 47, 50, 14});
    t.pushButton("取消", kIdStockListCancel, {124, 67, 50, 14});
    return t;
}

bool SameCode(const StockUserInfo* a, const StockUserInfo* b)
{
    return a && b && std::memcmp(a->key.code, b->key.code, CodeInfo::kCodeLength) == 0;
}

} // namespace

CDlgStockList::CDlgStockList(plat::Window* parent) : COstBaseDialog(StockListTemplate(), parent)
{
    bindControl(kIdStockList, m_list);
}

CDlgStockList::~CDlgStockList() { m_list.destroy(); }

bool CDlgStockList::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    m_list.SetListType(kStockListType);
    if (m_list.columnCount() == 0)
        m_list.insertColumn(0, "名称", plat::LVCFMT_LEFT, m_list.clientRect().right - 4);
    Fill();
    return true;
}

void CDlgStockList::Fill()
{
    if (!m_list.exists())
        return;
    m_list.deleteAllItems();
    if (m_fixed)
        m_list.insertItem(0, m_fixed->name);
    for (StockUserInfo* stock : m_stocks)
        if (stock)
            m_list.insertItem(m_list.getItemCount(), stock->name);
}

int CDlgStockList::AddStock(StockUserInfo* stock)
{
    if (!stock)
        return -1;
    bool twice = SameCode(stock, m_fixed);
    for (const StockUserInfo* listed : m_stocks)
        twice = twice || SameCode(stock, listed);
    if (twice) {
        plat::messageBox(this, kStockTwice, "提示", plat::MB_OK);
        return 0;
    }
    m_stocks.push_back(stock);
    if (m_list.exists())
        m_list.insertItem(m_list.getItemCount(), stock->name);
    return 1;
}

int CDlgStockList::DeleteRow(int row)
{
    if (row < 0)
        return 0;
    if (row == 0 && m_fixed) {
        plat::messageBox(this, kStockFixed, "提示", plat::MB_OK);
        return 0;
    }
    const int entry = m_fixed ? row - 1 : row;
    if (entry < 0 || entry >= static_cast<int>(m_stocks.size()))
        return 0;
    m_stocks.erase(m_stocks.begin() + entry);
    if (m_list.exists())
        m_list.deleteItem(row);
    return 1;
}

bool CDlgStockList::OfferKey(plat::Msg& msg) { return SendKeyToKeyboardLookup(parent(), msg) != 0; }

bool CDlgStockList::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdStockListOk: endDialog(plat::IDOK); return true;
    case kIdStockListCancel: endDialog(plat::IDCANCEL); return true;
    case kIdStockListAdd: {
        plat::Msg key;
        key.window = this->id();
        key.message = plat::WM_CHAR;
        OfferKey(key);
        return true;
    }
    case kIdStockListDelete: DeleteRow(m_list.getNextItem(-1, plat::LVNI_SELECTED)); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgStockList::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        const auto* chosen = reinterpret_cast<const DragDataInfo*>(l);
        if (!chosen)
            return -1;
        CodeInfo code;
        code.market = static_cast<uint16_t>(chosen->code[0] | chosen->code[1] << 8);
        std::memcpy(code.code, chosen->code + 2, CodeInfo::kCodeLength);
        auto* stock = reinterpret_cast<StockUserInfo*>(
            SendCompileDataToMain(kCompileStockByCode, reinterpret_cast<plat::LParam>(&code)));
        return stock ? AddStock(stock) : -1;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgStockList::preTranslateMessage(plat::Msg& msg)
{
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && OfferKey(msg))
        return true;
    return COstBaseDialog::preTranslateMessage(msg);
}

} // namespace formula
