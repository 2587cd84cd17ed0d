#include "formula/alarms/DlgAddStockToAlarm.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/alarms/DlgAlarmMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

#include <cstdio>

namespace formula {

namespace {

constexpr size_t kTitleNameChars = 8;

plat::DialogTemplate AddStockToAlarmTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgAddStockToAlarmId;
    t.caption = "将股票...加入现有或新建的预警中";
    t.rect = {0, 0, 260, 150};
    t.ltext("可加入预警条件列表(板块预警除外):", plat::IDC_STATIC, {7, 7, 190, 9});
    t.add(plat::DlgItemKind::ListView, kIdAddAlarmList, {}, {7, 19, 190, 110},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER | 0x00010000);
    t.checkBox("加入同时并启动", kIdAddAlarmAndStart, {7, 134, 90, 10});
    t.defPushButton("加入", kIdAddAlarmAdd, {203, 19, 50, 14});
    t.pushButton("查看", kIdAddAlarmView, {203, 37, 50, 14});
    t.pushButton("新建", kIdAddAlarmNew, {203, 55, 50, 14});
    t.pushButton("取消", kIdAddAlarmCancel, {203, 73, 50, 14});
    t.pushButton("加入并启动", kIdAddAlarmAddStart, {203, 91, 50, 14}, plat::WS_DISABLED);
    return t;
}

} // namespace

CDlgAddStockToAlarm::CDlgAddStockToAlarm(CDlgAlarmMan* manager, plat::Window* parent)
    : COstBaseDialog(AddStockToAlarmTemplate(), parent), m_pManager(manager)
{
    bindControl(kIdAddAlarmList, m_list);
}

CDlgAddStockToAlarm::~CDlgAddStockToAlarm()
{
    m_list.destroy();
    destroy();
}

plat::LParam CDlgAddStockToAlarm::AskManager(plat::WParam code, plat::LParam l)
{
    if (!m_pManager || !m_pManager->exists())
        return -1;
    return m_pManager->send(plat::registerMessage(kMsgCompileData), code, l);
}

bool CDlgAddStockToAlarm::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::Window* hidden = item(kIdAddAlarmAddStart))
        hidden->show(plat::SW_HIDE);
    RegisterAlarmResources();
    if (const auto strip = plat::resources::bitmap(kIdbAlarmImages, kQuillonModule))
        m_images.createFromStrip(*strip, kQuillonCell, plat::rgb(255, 255, 255));
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_CHECKBOXES);
    m_list.setImageList(&m_images, plat::LVSIL_SMALL);
    const char* columns[] = {"预警条件", "预警类型", "预警股票", "预警状态"};
    const int widths[] = {70, 70, 70, 80};
    for (int i = 0; i < 4; ++i)
        m_list.insertColumn(i, columns[i], plat::LVCFMT_CENTER, widths[i]);
    if (m_pManager) {
        const AlarmConditionList& conditions = m_pManager->Conditions();
        for (size_t i = 0; i < conditions.size(); ++i) {
            const CAdvancedAlarmData& condition = *conditions[i];
            if (!condition.m_strBlock.empty())
                continue;
            const std::vector<std::string> cells = AlarmConditionCells(condition);
            const int at = m_list.insertItem(m_list.getItemCount(), cells[0],
                                             condition.HasFlag(kAlarmFlagEnabled) ? kAlarmImageEnabled
                                                                                   : kAlarmImageDisabled);
            m_list.setItemText(at, 1, cells[1]);
            m_list.setItemText(at, 2, cells[2]);
            m_list.setItemText(at, 3, cells[4]);
            m_ayRows.push_back(int(i));
        }
    }
    if (AskMain(kAlarmMainPageStocks, static_cast<plat::Window*>(this)) <= 0) {
        endDialog(plat::IDCANCEL);
        return true;
    }
    if (!m_ayStock.empty() && m_ayStock.front()) {
        const StockUserInfo* first = m_ayStock.front();
        const std::string name(plat::utf8FirstChars(first->name, kTitleNameChars));
        char title[128];
        std::snprintf(title, sizeof title, "将股票%s(%s)加入预警", name.c_str(), first->key.codeText().c_str());
        setText(title);
    }
    EnableButtons(false);
    return true;
}

void CDlgAddStockToAlarm::EnableButtons(bool on)
{
    if (plat::Window* add = item(kIdAddAlarmAdd))
        add->enable(on);
    if (!AlarmRunning())
        if (plat::Window* start = item(kIdAddAlarmAddStart))
            start->enable(on);
}

void CDlgAddStockToAlarm::OnClick(int row)
{
    if (row < 0 || row >= int(m_ayRows.size())) {
        EnableButtons(false);
        return;
    }
    EnableButtons(true);
    AskManager(kAlarmRequestSetCurrent, m_ayRows[size_t(row)]);
}

plat::LParam CDlgAddStockToAlarm::AddFirst()
{
    if (m_ayStock.empty() || !m_ayStock.front())
        return 2;
    StockUserInfo* stock = ResolveStock(m_ayStock.front()->key);
    if (!stock)
        return 2;
    return AskManager(kAlarmRequestAddStock, reinterpret_cast<plat::LParam>(stock));
}

void CDlgAddStockToAlarm::Tell(const std::string& text, bool icon)
{
    plat::messageBox(parent(), text, kAlarmHintCaption, plat::MB_OK | (icon ? plat::MB_ICONINFORMATION : 0));
}

void CDlgAddStockToAlarm::Add()
{
    if (isDlgButtonChecked(kIdAddAlarmAndStart))
        return AddAndStart();
    const plat::LParam result = AddFirst();
    if (result == 1) {
        plat::messageBox(this, "所选择的预警已包含股票" + m_ayStock.front()->key.codeText() + ",请重新选择预警!",
                         kAlarmHintCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    endDialog(plat::IDOK);
    Tell(result == 0 ? kAddAlarmDone : kAddAlarmFailed, false);
}

void CDlgAddStockToAlarm::AddAndStart()
{
    const plat::LParam result = AddFirst();
    if (result == 1) {
        plat::messageBox(this,
                         "所选择的预警已包含股票" + m_ayStock.front()->key.codeText() +
                             ",请重新选择预警（没有改变预警状态）！",
                         kAlarmHintCaption, plat::MB_OK);
        return;
    }
    endDialog(plat::IDOK);
    if (result == 0) {
        AskManager(kAlarmRequestStart, 0);
        Tell(kAddAlarmStarted, false);
    } else {
        Tell(kAddAlarmFailedStart, true);
    }
}

void CDlgAddStockToAlarm::onOK()
{
    Add();
}

bool CDlgAddStockToAlarm::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdAddAlarmAdd: Add(); return true;
    case kIdAddAlarmAddStart: AddAndStart(); return true;
    case kIdAddAlarmNew:
        endDialog(plat::IDOK);
        if (!m_ayStock.empty())
            AskManager(kAlarmRequestNewWithStock, reinterpret_cast<plat::LParam>(m_ayStock.front()));
        return true;
    case kIdAddAlarmView: return true;
    case kIdAddAlarmCancel: endDialog(plat::IDCANCEL); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgAddStockToAlarm::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->idFrom != uintptr_t(kIdAddAlarmList))
        return COstBaseDialog::onNotify(w, header, result);
    const int row = reinterpret_cast<const plat::NmListView*>(header)->iItem;
    switch (header->code) {
    case plat::NM_CLICK: OnClick(row); return true;
    case plat::NM_SETFOCUS: EnableButtons(m_list.getSelectedCount() > 0); return true;
    case plat::NM_DBLCLK:
        OnClick(row);
        if (row >= 0 && row < int(m_ayRows.size()))
            Add();
        return true;
    default: return COstBaseDialog::onNotify(w, header, result);
    }
}

plat::LParam CDlgAddStockToAlarm::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        if (w != 0)
            return 0;
        const auto* stocks = reinterpret_cast<const std::vector<StockUserInfo*>*>(l);
        if (!stocks)
            return -1;
        m_ayStock = *stocks;
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
