#include "formula/tradetest/SheetExchMain.h"

#include "common/RunLog.h"
#include "formula/engine/Expression.h"
#include "formula/manager/LibraryState.h"
#include "formula/tradetest/DlgSingleExchCalcResult.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/App.h"

#include <exception>

namespace formula {

namespace {

inline constexpr int kExchPageCount = 5;
inline constexpr int kWithResultPage = 6;
// After the worker has left, its end notice is already queued: a few rounds deliver it.
inline constexpr int kFlushRounds = 100;
inline constexpr int kStripGap = 8;

plat::DialogTemplate ExchMainTemplate()
{
    plat::DialogTemplate t;
    t.id = kSheetExchMainId;
    t.caption = "系统测试平台";
    t.rect = {0, 0, 291, 225};
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.pushButton("<上一步(&B)", kIdWizardBack, {120, 207, 40, 14}, plat::WS_DISABLED);
    t.pushButton("下一步(&N)>", kIdWizardNext, {162, 207, 40, 14});
    t.pushButton(kExchTextRun, kIdWizardFinish, {204, 207, 40, 14});
    t.pushButton("关闭(&C)", kIdExchClose, {247, 207, 40, 14});
    t.add(plat::DlgItemKind::Static, kIdExchPageFrame, {}, {0, 1, 289, 201}, plat::SS_LEFT);
    return t;
}

plat::MsgId CompileDataMessage() { return plat::registerMessage("Compile Data"); }
plat::MsgId CompileDragDataMessage() { return plat::registerMessage("Compile Drag Data"); }

} // namespace

const char* ExchFailureText(int code)
{
    switch (code) {
    case kExchParamError: return "计算失败:未知的原因!";
    case kExchNoData: return "计算失败:没有用于计算的数据!";
    case 101: return "计算失败:传入无效的参数!";
    case 102: return "计算失败:没有指定公式或公式不正确!";
    case 103: return "计算失败:单支股票的计算不成功!";
    case kExchNoMemory: return "计算失败:系统内存不足或其它内存错误!";
    case kExchStatisticsFailed: return "计算失败:对各股票评测结果的统计不成功!";
    default: return "";
    }
}

CSheetExchMain::CSheetExchMain(plat::Window* parent, const ExpressRequest* request)
    : COstNewWizDialog(ExchMainTemplate(), parent)
{
    SetPlaceholder(kIdExchPageFrame);
    if (request)
        m_request = *request;
}

CSheetExchMain::~CSheetExchMain()
{
    // The window's handlers read the members below: no notice may reach it once they go.
    m_test.SetNotifyEnabled(0);
    m_test.RequestStop();
    m_test.WaitForWorker();
    DestroySingleResult();
    if (WizardTest == &m_test)
        WizardTest = nullptr;
    destroy();
}

CDlgSingleExchCalcResult* CSheetExchMain::SingleResult() const
{
    return static_cast<CDlgSingleExchCalcResult*>(m_pSingleResult);
}

CWizPageExchBase* CSheetExchMain::ActivePage() const { return dynamic_cast<CWizPageExchBase*>(GetActivePage()); }

void CSheetExchMain::EnableButton(int id, bool on)
{
    if (plat::Window* button = item(id))
        button->enable(on);
}

bool CSheetExchMain::onInitDialog()
{
    WizardTest = &m_test;
    m_test.SetNotifyTarget(id(), CompileDataMessage());
    // Each page edits a copy of the test's settings object of its kind.
    auto add = [this](std::unique_ptr<CWizPageExchBase> page, int32_t id, const TExchHead* settings) {
        if (settings)
            page->LoadPageSettings(settings);
        AddPage(std::move(page), id);
    };
    add(std::make_unique<CWizPageExchSelIndicator>(), kPageExchSelIndicator, &m_test.Exp());
    add(std::make_unique<CWizPageExchBuy>(), kPageExchBuy, &m_test.Buy());
    add(std::make_unique<CWizPageExchSell>(), kPageExchSell, &m_test.Sell());
    add(std::make_unique<CWizPageExchModel>(), kPageExchModel, &m_test.Model());
    add(std::make_unique<CWizPageExchResult>(), kPageExchResult, nullptr);

    m_progress.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::PBS_SMOOTH, plat::Rect{0, 0, 10, 10}, *this,
                      kIdExchProgress);
    m_progress.setRange(0, 100);
    m_progress.show(plat::SW_HIDE);
    if (m_strip.Create(*this, kIdExchStrip, kExchPageCount)) {
        static const char* const kSteps[] = {"①", "②", "③", "④", "⑤"};
        for (int i = 0; i < kExchPageCount; ++i)
            m_strip.SetItem(i, kSteps[i], kPageExchSelIndicator + i, nullptr);
        m_strip.SetCallback([this](intptr_t, int index, int) { return OnStripClick(index); },
                            static_cast<intptr_t>(id()));
        m_strip.SelectIndex(0);
    }
    plat::Rect row{4, 0, 4, 0};
    if (plat::Window* back = item(kIdWizardBack)) {
        const plat::Rect b = back->rectInParent();
        row = plat::Rect{clientRect().left + 4, b.top + 1, b.left - kStripGap, b.bottom - 1};
    }
    m_progress.moveWindow(row);
    m_strip.moveWindow(row);
    m_strip.Layout({});
    m_strip.show(plat::SW_SHOW);
    if (plat::Window* frame = item(kIdExchPageFrame))
        frame->show(plat::SW_HIDE);
    return COstNewWizDialog::onInitDialog();
}

bool CSheetExchMain::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdWizardBack: OnBack(); return true;
    case kIdWizardNext: OnNext(); return true;
    case kIdWizardFinish: OnExecute(); return true;
    case kIdExchClose: onCancel(); return true;
    default: return COstNewWizDialog::onCommand(id, code, from);
    }
}

void CSheetExchMain::OnNext()
{
    OnWizardNext();
    if (COstNewWizPage* page = GetActivePage())
        m_strip.SelectKey(page->m_pageId);
}

void CSheetExchMain::OnBack()
{
    if (RemovePage(kPageUnionExchResult))
        ShowLastPage();
    else
        OnWizardBack();
    if (COstNewWizPage* page = GetActivePage())
        m_strip.SelectKey(page->m_pageId);
}

bool CSheetExchMain::RemovePage(int32_t id)
{
    std::unique_ptr<COstNewWizPage> page = UnlinkPage(id);
    if (!page)
        return false;
    page->OnKillActive(kWizardBack);
    page->destroy();
    page->m_active = 0;
    if (m_test.RunState() == kRunStopped)
        SetRunState(false); // the button no longer offers the results of the list
    return true;
}

int CSheetExchMain::OnStripClick(int a)
{
    RemovePage(kPageUnionExchResult);
    const int b = GetActiveIndex();
    COstNewWizPage* active = GetActivePage();
    if (a == b)
        return 1;
    if (active && a < b && active->OnWizardBack() == kWizardStay)
        return 1;
    if (active && a > b && active->OnWizardNext() == kWizardStay)
        return 1;
    if (!ActivatePage(a, a > b ? kWizardNext : kWizardBack))
        return 1;
    if (a > 0 && a >= GetPageCount() - 1) {
        EnableButton(kIdWizardBack, true);
        EnableButton(kIdWizardNext, false);
        EnableButton(kIdWizardFinish, true);
    } else {
        EnableButton(kIdWizardBack, a > 0);
        EnableButton(kIdWizardNext, true);
        EnableButton(kIdWizardFinish, false);
    }
    return 0;
}

void CSheetExchMain::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (vk != plat::VK_RETURN) {
        COstNewWizDialog::onKeyDown(vk, repeat, flags);
        return;
    }
    const plat::Window* next = item(kIdWizardNext);
    pressButton(next && next->isEnabled() ? kIdWizardNext : kIdWizardFinish);
}

bool CSheetExchMain::preTranslateMessage(plat::Msg& msg)
{
    // Input aimed into the active page has passed the page first; Enter anywhere else acts
    // as it does there.
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && msg.wParam == plat::VK_RETURN) {
        if (msg.message == plat::WM_KEYDOWN)
            onKeyDown(plat::VK_RETURN, 1, 0);
        return true;
    }
    return COstNewWizDialog::preTranslateMessage(msg);
}

void CSheetExchMain::OnExecute()
{
    try {
        if (CWizPageExchBase* page = ActivePage()) {
            page->SaveControls();
            page->ApplyToTest(nullptr);
        }
        const std::string text = getDlgItemText(kIdWizardFinish);
        if (text == kExchTextStop) {
            m_test.RequestStop(); // the button changes with the end notice
        } else if (text == kExchTextRun) {
            if (StartRun() != 0)
                plat::messageBox(this, "开始交易评测计算失败!", kExchCaption, plat::MB_OK | plat::MB_ICONWARNING);
        } else if (auto* list = dynamic_cast<CWizPageUnionExchCaclResult*>(FindPage(kPageUnionExchResult))) {
            list->ShowSelectedRun();
        }
    } catch (const std::exception& e) {
        WriteRunLog(std::string("交易系统 Exception: ") + e.what());
    } catch (...) {
        WriteRunLog("交易系统 Exception");
    }
}

int CSheetExchMain::StartRun()
{
    const int result = m_test.Start();
    if (result == 0)
        m_endPending = true;
    return result;
}

void CSheetExchMain::SetRunState(bool running)
{
    if (running) {
        setDlgItemText(kIdWizardFinish, kExchTextStop);
        m_strip.show(plat::SW_HIDE);
        m_progress.show(plat::SW_SHOW);
    } else {
        setDlgItemText(kIdWizardFinish, GetPageCount() < kWithResultPage ? kExchTextRun : kExchTextDetail);
        m_progress.show(plat::SW_HIDE);
        m_strip.show(plat::SW_SHOW);
    }
    m_progress.setPos(0);
}

plat::LParam CSheetExchMain::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CompileDataMessage()) {
        if (!OnExchNotice(w, l))
            return 0;
        if (COstNewWizPage* page = GetActivePage(); page && page->exists())
            return page->send(msg, w, l);
        return 0;
    }
    if (msg == CompileDragDataMessage()) {
        if (COstNewWizPage* page = GetActivePage(); page && page->exists())
            return page->send(msg, w, l);
        return 0;
    }
    return COstNewWizDialog::onMessage(msg, w, l);
}

bool CSheetExchMain::OnExchNotice(plat::WParam code, plat::LParam value)
{
    switch (code) {
    case kExchProgress: m_progress.setPos(static_cast<int>(value)); return true;
    case kExchStarted:
        SetRunState(true);
        m_test.SetUpdateEnabled(0); // the pages' copies wait until the run has ended
        return true;
    case kExchFailed: {
        m_endPending = false;
        SetRunState(false);
        m_test.SetUpdateEnabled(1);
        const std::string text = ExchFailureText(static_cast<int>(value));
        if (!text.empty() && !m_closing)
            plat::messageBox(this, text, kExchCaption, plat::MB_OK | plat::MB_ICONWARNING);
        return true;
    }
    case kExchFinished: {
        m_endPending = false;
        bool shown = true;
        if (!m_closing) {
            if (m_test.Optimize().MarkedCount() > 0)
                shown = ShowOptimizeResults();
            else
                ShowSingleResult(nullptr);
        }
        // Also when the list failed: the wizard is idle again either way.
        SetRunState(false);
        m_test.SetUpdateEnabled(1);
        return shown;
    }
    case kExchFormulaChosen: {
        auto* formula = reinterpret_cast<CExpression*>(value);
        if (!formula || formula == m_test.Exp().formula)
            return false;
        TExchBuy buy = m_test.Buy();
        buy.SetFormula(formula, kFirstLineName);
        m_test.ApplySettings(&buy);
        if (auto* page = dynamic_cast<CWizPageExchBuy*>(FindPage(kPageExchBuy))) {
            page->LoadPageSettings(&m_test.Buy());
            if (page->exists())
                page->Refresh();
        }
        return true;
    }
    default: return true;
    }
}

bool CSheetExchMain::ShowOptimizeResults()
{
    auto* list = dynamic_cast<CWizPageUnionExchCaclResult*>(FindPage(kPageUnionExchResult));
    const bool made = !list;
    if (made) {
        auto page = std::make_unique<CWizPageUnionExchCaclResult>();
        list = page.get();
        AddPage(std::move(page), kPageUnionExchResult);
    }
    ShowLastPage();
    // A new page prepares its list when its window is made.
    if (made && (!list->exists() || GetActivePage() != list)) {
        plat::messageBox(this, "显示计算结果失败!", kExchCaption, plat::MB_OK | plat::MB_ICONWARNING);
        return false;
    }
    list->ClearList();
    list->FillList();
    return true;
}

void CSheetExchMain::ShowSingleResult(const TExchCaclResult* run)
{
    if (!run)
        run = m_test.GetRun(-1);
    if (!run)
        return;
    if (!m_pSingleResult) {
        // Owned by the wizard, not by the wizard's parent: the wizard runs modal, and a window
        // outside it would take no mouse or key until the wizard closes (it goes with the wizard).
        auto made = std::make_unique<CDlgSingleExchCalcResult>(this, &m_pSingleResult);
        if (m_pSingleResult != made.get())
            return; // its window could not be made
        made.release();
        SingleResult()->Init(&m_test, run->key);
        const plat::Rect mine = windowRect();
        const plat::Rect its = SingleResult()->windowRect();
        SingleResult()->moveWindow(plat::Rect{mine.left + (mine.width() - its.width()) / 2,
                                              mine.top + (mine.height() - its.height()) / 2,
                                              mine.left + (mine.width() - its.width()) / 2 + its.width(),
                                              mine.top + (mine.height() - its.height()) / 2 + its.height()});
    }
    SingleResult()->ShowRun(run->key);
}

void CSheetExchMain::DestroySingleResult()
{
    if (m_pSingleResult)
        m_pSingleResult->destroy(); // frees itself and clears the pointer
    m_pSingleResult = nullptr;
}

void CSheetExchMain::StopAndWait()
{
    m_test.RequestStop();
    while (!m_test.IsWorkerDone())
        plat::App::processEvents(10);
    for (int i = 0; i < kFlushRounds && m_endPending; ++i)
        plat::App::processEvents(0);
    m_test.WaitForWorker();
}

void CSheetExchMain::onCancel()
{
    if (m_closing)
        return; // a second close while the first one waits for the worker
    m_closing = true;
    StopAndWait();
    DestroySingleResult();
    m_closing = false;
    COstNewWizDialog::onCancel();
}

} // namespace formula
