#include "formula/tradetest/DlgExchOptimize.h"

#include "common/TextFormat.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/DlgStockList.h"
#include "formula/manager/LibraryState.h"
#include "formula/tradetest/ExchStatistics.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <cmath>

namespace formula {

int32_t SelectionState = 0;

namespace {

inline constexpr plat::WParam kSelectAskActiveStock = 0x47;
inline constexpr int kSelectDayPeriod = 6;
inline constexpr int32_t kSelectFirstDay = 19780101;
inline constexpr int kSelectColumnWidth = 80;
// A selection tests trading systems: their own lines buy and sell.
inline constexpr const char* kSelectEnterLine = "ENTERLONG";
inline constexpr const char* kSelectExitLine = "EXITLONG";
inline constexpr int kSelectFlushRounds = 100;
const char* const kSelectColumns[] = {"交易名称", "参数", "利润率", "年回报", "胜率", "交易数", "成功率"};
const char* const kSelectTargets[] = {"利润率", "年回报", "胜率", "交易数", "成功率"};

plat::DialogTemplate SelectTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgExchOptimizeId;
    t.caption = "交易优选";
    t.rect = {0, 0, 366, 232};
    t.add(plat::DlgItemKind::ListView, kIdSelectList, {}, {7, 7, 352, 120},
          plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER | 0x00010000);
    t.radioButton("缺省测试策略", kIdSelectDefault, {7, 134, 70, 10}, plat::WS_GROUP | plat::WS_TABSTOP);
    t.radioButton("自定测试策略", kIdSelectCustom, {82, 134, 70, 10});
    t.checkBox("全部选中", kIdSelectAll, {160, 134, 60, 10});
    t.ltext("计算周期:", plat::IDC_STATIC, {7, 152, 40, 10});
    t.comboBox(kIdSelectPeriod, {48, 150, 60, 100}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("测试目标:", plat::IDC_STATIC, {120, 152, 40, 10});
    t.comboBox(kIdSelectTarget, {162, 150, 60, 100}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("测试时段:", plat::IDC_STATIC, {7, 172, 40, 10});
    t.add(plat::DlgItemKind::DateTime, kIdSelectFrom, {}, {48, 170, 110, 14}, plat::DTS_LONGDATEFORMAT);
    t.ltext("-到-", plat::IDC_STATIC, {162, 172, 16, 10});
    t.add(plat::DlgItemKind::DateTime, kIdSelectTo, {}, {180, 170, 110, 14}, plat::DTS_LONGDATEFORMAT);
    t.checkBox("本地全部数据", kIdSelectAllData, {296, 172, 64, 10});
    t.add(plat::DlgItemKind::Progress, kIdSelectProgress, {}, {7, 192, 352, 10}, plat::PBS_SMOOTH);
    t.ltext("测试前，请保证盘后数据完整", kIdSelectStatus, {7, 192, 250, 10});
    t.defPushButton("开始测试", kIdSelectStart, {250, 210, 50, 14});
    t.pushButton("退出", kIdSelectQuit, {306, 210, 50, 14});
    return t;
}

plat::MsgId SelectCompileData() { return plat::registerMessage(kMsgCompileData); }

// Every formula entry of the tree, in tree order.
void SelectCollectFormulas(const CTreeCtrlFormula& tree, plat::TreeItem item, std::vector<CExpression*>& out)
{
    for (; item; item = tree.getNextSiblingItem(item)) {
        const CTreeGroup* record = tree.RecordOf(item);
        CExpression* formula = tree.FormulaOf(item);
        if (formula && (!record || record->type != kItemGroup))
            out.push_back(formula);
        SelectCollectFormulas(tree, tree.getChildItem(item), out);
    }
}


} // namespace

std::unique_ptr<TExchCaclResult> CopyRun(const TExchCaclResult& run)
{
    auto copy = std::make_unique<TExchCaclResult>();
    copy->key = run.key;
    copy->tag = run.tag;
    copy->values = run.values;
    copy->summary = run.summary;
    for (const auto& r : run.stockResults)
        if (r)
            copy->stockResults.push_back(std::make_unique<TCaclOneStockResult>(*r));
    for (const auto& flow : run.flows) {
        if (!flow)
            continue;
        auto f = std::make_unique<TDealFlowStock>();
        f->code = flow->code;
        f->name = flow->name;
        f->heldVolume = flow->heldVolume;
        f->cash = flow->cash;
        f->deals = flow->deals;
        f->firstClose = flow->firstClose;
        f->lastClose = flow->lastClose;
        f->barCount = flow->barCount;
        f->signalCount = flow->signalCount;
        f->successCount = flow->successCount;
        f->up5Count = flow->up5Count;
        f->up10Count = flow->up10Count;
        f->up20Count = flow->up20Count;
        f->upNCount = flow->upNCount;
        f->positionCost = flow->positionCost;
        f->eventCount = flow->eventCount;
        f->maxFloatProfit = flow->maxFloatProfit;
        f->maxFloatLoss = flow->maxFloatLoss;
        f->closedBuyPeriods = flow->closedBuyPeriods;
        f->closedBuys = flow->closedBuys;
        copy->flows.push_back(std::move(f));
    }
    return copy;
}

CDlgExchOptimize::CDlgExchOptimize(plat::Window* parent, const ExpressRequest* request)
    : COstBaseDialog(SelectTemplate(), parent)
{
    if (request)
        m_request = *request;
    bindControl(kIdSelectList, m_list);
    bindControl(kIdSelectProgress, m_progress);
}

CDlgExchOptimize::~CDlgExchOptimize()
{
    // The handlers read the members below: no notice may reach the window once they go.
    m_test.SetNotifyEnabled(0);
    if (SelectionState == 1)
        SelectionState = 0;
    m_test.RequestStop();
    m_test.WaitForWorker();
    m_list.destroy();
    m_progress.destroy();
    destroy();
}

bool CDlgExchOptimize::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    setDlgItemText(kIdSelectStart, kSelectStartText);
    m_progress.setRange(0, 100);
    m_progress.show(plat::SW_HIDE);
    m_test.SetNotifyTarget(id(), SelectCompileData());
    m_test.listControl = &m_list;
    m_test.progressControl = &m_progress;
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_CHECKBOXES);
    for (size_t i = 0; i < std::size(kSelectColumns); ++i)
        m_list.insertColumn(static_cast<int>(i), kSelectColumns[i], plat::LVCFMT_LEFT, kSelectColumnWidth);
    m_test.candidates.clear();
    if (CDlgFormulaMan* manager = Library().manager)
        if (const CTreeCtrlFormula* tree = manager->FindTree(kKindSystem))
            SelectCollectFormulas(*tree, tree->getRootItem(), m_test.candidates);
    FillFormulaList();
    checkDlgButton(kIdSelectAllData, 1);
    if (auto* target = itemAs<plat::ComboBox>(kIdSelectTarget)) {
        for (const char* name : kSelectTargets)
            target->addString(name);
        target->setCurSel(0);
    }
    if (auto* period = itemAs<plat::ComboBox>(kIdSelectPeriod)) {
        period->addString("日线");
        period->setCurSel(0);
    }
    plat::DateTime first{}, last{};
    first.year = 1978;
    last.year = 2038;
    const plat::DateTime today = plat::marketTime(plat::nowUtc());
    for (int id : {kIdSelectFrom, kIdSelectTo})
        if (auto* picker = itemAs<plat::DateTimeCtrl>(id)) {
            picker->setFormat("yyyy年MM月dd日 dddd");
            picker->setRange(&first, &last);
            picker->setTime(id == kIdSelectFrom ? DayAYearBefore(today) : today);
            picker->enable(false);
        }
    // The default strategy is the one chosen at first: the active view's stock.
    checkDlgButton(kIdSelectDefault, 1);
    OnDefaultStocks();
    return true;
}

void CDlgExchOptimize::FillFormulaList()
{
    m_list.deleteAllItems();
    for (CExpression* formula : m_test.candidates)
        SetFormulaRow(formula, -1);
}

void CDlgExchOptimize::SetFormulaRow(CExpression* formula, int row)
{
    if (!formula)
        return;
    if (row < 0) {
        row = m_list.insertItem(-1, formula->GetName());
        m_list.setItemData(row, reinterpret_cast<uintptr_t>(formula));
    }
    // A formula not tested yet shows the values of an empty run.
    static const TExchCaclResult kUntested;
    const auto found = m_test.bestRuns.find(formula->GetName());
    const TExchCaclResult* run = found != m_test.bestRuns.end() && found->second ? found->second.get() : &kUntested;
    if (run != &kUntested)
        m_list.setItemText(row, 1, FormatRunValues(run));
    for (int column = 1; column <= 5; ++column)
        m_list.setItemText(row, column + 1, FormatText("%.02f", m_test.GetRunValue(run, column)));
}

void CDlgExchOptimize::Notify(plat::WParam code)
{
    if (exists())
        send(SelectCompileData(), code, 0);
}

int CDlgExchOptimize::StartSelection()
{
    if (SelectionState == 1) {
        StopSelection();
        return 1;
    }
    SelectionState = 1;
    m_test.progressTotal = 0;
    m_test.formulaShare = 100.0 / (m_test.selected.empty() ? 1.0 : static_cast<double>(m_test.selected.size()));
    NextFormula(-1);
    return 0;
}

int CDlgExchOptimize::StopSelection()
{
    if (SelectionState == 1) {
        m_test.RequestStop();
        SelectionState = 0;
    }
    return 0;
}

void CDlgExchOptimize::NextFormula(int index)
{
    for (int i = index + 1;; ++i) {
        // A selection that has tested its last formula no longer runs: the next start starts.
        if (index == -1 && i == 0) {
            if (m_test.selected.empty()) {
                SelectionState = 0;
                Notify(kSelectDone);
                return;
            }
            Notify(kSelectBegun);
        }
        if (i >= static_cast<int>(m_test.selected.size())) {
            SelectionState = 0;
            Notify(kSelectDone);
            return;
        }
        if (SelectionState != 1) {
            SelectionState = -1;
            Notify(kSelectBroken);
            return;
        }
        CExpression* formula = m_test.selected[static_cast<size_t>(i)];
        if (!formula)
            continue;
        m_test.currentIndex = i;
        TExchExp exp = m_test.Exp();
        exp.formula = formula;
        exp.periodCode = kSelectDayPeriod;
        m_test.ApplySettings(&exp);
        TExchOptimize optimize;
        optimize.LoadFromFormula(formula, true);
        m_test.ApplySettings(&optimize);
        TExchModel model = m_test.Model();
        model.stocks = m_test.testStocks;
        if (m_test.singleStock)
            model.stocks.push_back(m_test.singleStock);
        m_test.ApplySettings(&model);
        // A formula whose run cannot start is passed over like one whose run failed.
        if (m_test.Start() == 0)
            return;
    }
}

void CDlgExchOptimize::OnTestNotify(plat::WParam code, plat::LParam value)
{
    const double share = m_test.formulaShare;
    switch (code) {
    case kExchProgress:
        m_test.progressTotal = static_cast<int32_t>(std::lround(m_test.currentIndex * share + value * share / 100.0));
        m_progress.setPos(m_test.progressTotal);
        break;
    case kSelectCleared:
    case kSelectBroken:
        m_test.ClearData();
        break;
    case kExchFailed:
        m_test.ClearData();
        m_test.progressTotal = static_cast<int32_t>(std::lround((m_test.currentIndex + 1) * share));
        m_progress.setPos(m_test.progressTotal);
        NextFormula(m_test.currentIndex);
        break;
    case kExchFinished: {
        CExpression* formula = m_test.Exp().formula;
        if (!formula)
            break;
        // The first best run of a formula stays, also through later selections.
        if (!m_test.bestRuns.count(formula->GetName()))
            if (const TExchCaclResult* best = m_test.BestRun(m_test.rankColumn))
                m_test.bestRuns[formula->GetName()] = CopyRun(*best);
        m_test.ClearData();
        m_test.progressTotal = static_cast<int32_t>(std::lround((m_test.currentIndex + 1) * share));
        m_progress.setPos(m_test.progressTotal);
        const std::string name = plat::toLowerAscii(formula->GetName());
        for (int row = 0; row < m_list.getItemCount(); ++row) {
            auto* listed = reinterpret_cast<CExpression*>(m_list.getItemData(row));
            if (listed == formula || (listed && plat::toLowerAscii(listed->GetName()) == name)) {
                SetFormulaRow(formula, row);
                break;
            }
        }
        NextFormula(m_test.currentIndex);
        break;
    }
    default:
        break;
    }
    if (code == kSelectDone) {
        setDlgItemText(kIdSelectStatus, kSelectDoneText);
        if (plat::Window* status = item(kIdSelectStatus))
            status->show(plat::SW_SHOW);
        m_progress.show(plat::SW_HIDE);
        setDlgItemText(kIdSelectStart, kSelectStartText);
    }
}

void CDlgExchOptimize::TakeTestSettings()
{
    const auto* target = itemAs<plat::ComboBox>(kIdSelectTarget);
    m_test.rankColumn = std::clamp(target ? target->getCurSel() + 1 : 1, 1, 5);
    int32_t from = kSelectFirstDay;
    int32_t to = plat::packDate(plat::marketTime(plat::nowUtc()));
    if (!isDlgButtonChecked(kIdSelectAllData)) {
        const auto* start = itemAs<plat::DateTimeCtrl>(kIdSelectFrom);
        const auto* end = itemAs<plat::DateTimeCtrl>(kIdSelectTo);
        if (start && end) {
            from = plat::packDate(start->getTime());
            to = plat::packDate(end->getTime());
        }
    }
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    int64_t days = 0;
    if (plat::unpackDate(from, y1, m1, d1) && plat::unpackDate(to, y2, m2, d2))
        days = plat::daysFromCivil(y2, m2, d2) - plat::daysFromCivil(y1, m1, d1);
    TestStartDate = from;
    TestEndDate = to;
    TExchBuy buy = m_test.Buy();
    buy.testDays = static_cast<int32_t>(std::max<int64_t>(days, 0));
    buy.condition.kind = kBuyKindTradingSystem;
    buy.lineName = kSelectEnterLine;
    buy.condition.value1 = kSelectExitLine;
    buy.condition.value2.clear();
    m_test.ApplySettings(&buy);
}

void CDlgExchOptimize::OnStart()
{
    if (getDlgItemText(kIdSelectStart) == kSelectStopText) {
        setDlgItemText(kIdSelectStart, kSelectStartText);
        m_progress.show(plat::SW_HIDE);
        StopSelection();
        return;
    }
    setDlgItemText(kIdSelectStart, kSelectStopText);
    if (plat::Window* status = item(kIdSelectStatus))
        status->show(plat::SW_HIDE);
    m_progress.setPos(0);
    m_progress.show(plat::SW_SHOW);
    m_test.selected.clear();
    for (int row = 0; row < m_list.getItemCount(); ++row)
        if (m_list.getCheck(row))
            m_test.selected.push_back(reinterpret_cast<CExpression*>(m_list.getItemData(row)));
    TakeTestSettings();
    StartSelection();
}

void CDlgExchOptimize::OnDefaultStocks()
{
    if (!m_test.singleStock) {
        if (!m_test.testStocks.empty())
            m_test.singleStock = m_test.testStocks.front();
        else
            m_test.singleStock = reinterpret_cast<StockUserInfo*>(SendCompileDataToMain(kSelectAskActiveStock, 0));
    }
    m_test.testStocks.clear();
}

void CDlgExchOptimize::OnCustomStocks()
{
    CDlgStockList list(this);
    list.m_fixed = m_test.singleStock;
    list.m_stocks = m_test.testStocks;
    if (list.DoModal() == plat::IDOK)
        m_test.testStocks = list.m_stocks;
}

bool CDlgExchOptimize::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdSelectStart: OnStart(); return true;
    case kIdSelectQuit: onCancel(); return true;
    case kIdSelectDefault: OnDefaultStocks(); return true;
    case kIdSelectCustom: OnCustomStocks(); return true;
    case kIdSelectAllData: {
        const bool own = !isDlgButtonChecked(kIdSelectAllData);
        for (int picker : {kIdSelectFrom, kIdSelectTo})
            if (plat::Window* w = item(picker))
                w->enable(own);
        return true;
    }
    case kIdSelectAll: {
        const bool all = isDlgButtonChecked(kIdSelectAll) != 0;
        for (int row = 0; row < m_list.getItemCount(); ++row)
            m_list.setCheck(row, all);
        return true;
    }
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgExchOptimize::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == SelectCompileData()) {
        OnTestNotify(w, l);
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CDlgExchOptimize::StopAndWait()
{
    StopSelection();
    m_test.RequestStop();
    while (!m_test.IsWorkerDone())
        plat::App::processEvents(10);
    // The worker's end notice is queued by now: its handling starts no further formula.
    for (int i = 0; i < kSelectFlushRounds; ++i)
        plat::App::processEvents(0);
    m_test.WaitForWorker();
}

void CDlgExchOptimize::onCancel()
{
    if (m_closing)
        return;
    m_closing = true;
    StopAndWait();
    m_closing = false;
    COstBaseDialog::onCancel();
}

} // namespace formula
