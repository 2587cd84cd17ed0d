// Screening and report runs: the stock list, the request and target of a run, the shared
// screening progress dialog, the quote update of a range and the screening result grid.
#include "frame/requests/FormulaRequests.h"

#include "chart/SelStockCalculator.h"
#include "chart/objects/KtRequest.h"
#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "platform/base/Path.h"
#include "quote/GridTableInfo.h"
#include "quote/pages/GridSelStockResult.h"
#include "dialogs/ProgressDlg.h"
#include "host/Messages.h"
#include "formula/data/FormulaParamInfo.h"
#include "frame/KtChildFrame.h"
#include "host/AnswerBus.h"
#include "host/WindowSubscriptions.h"
#include "view/ViewCutPage.h"
#include "host/WindowPlacement.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"
#include "data/comm/QuoteListRequest.h"

#include <cstdio>
#include <cstring>

namespace selstockrun_local {

// BuildStockRange, the request and the shared pointers; 1 when the calculation takes the run.
int PrepareCalcRun(SelStockRequest* request, bool fillRange = true)
{
    FormulaCalcContext& c = GetFormulaCalcContext();
    if (fillRange) BuildStockRange(request ? request->areas : nullptr);
    c.request = request;
    RefreshCalcPointers();
    return GetFormulaRequestServices().CheckCalcRequest();
}

void CloseRunProgress()
{
    CompileWindowRegistry& w = GetCompileWindows();
    w.runProgress.reset();
    w.runProgressSlot = nullptr;
}

// The passed instruments of a run whose dialog has closed: the result block, and the block the
// request named when it makes a usable block file, in the screenings' result folder; the frame
// then shows the result block. A block that cannot be written is shown to the user, and a result
// block not written is not shown.
void EndClosedDialogRun(plat::WindowId frame, const std::string& block, const std::vector<StockUserInfo*>& passed)
{
    CloseRunProgress();
    if (passed.empty()) return;
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : passed)
        if (stock) codes.push_back(stock->key);
    const std::string image = BlockImageOf(codes);
    const std::string folder = ScreeningResultFolder();
    std::vector<std::string> names{kSelectionBlock};
    if (!block.empty() && block != kSelectionBlock && IsUsableBlockName(block)) names.push_back(block);
    bool resultWritten = true;
    for (const std::string& name : names) {
        if (plat::writeFileAtomic(folder + name + ".blk", image)) continue;
        WriteRunLog("screening result not written: " + folder + name + ".blk");
        char text[160];
        std::snprintf(text, sizeof text, kScreeningBlockFailedText, name.c_str());
        plat::messageBox(frame, text, kScreeningCaption, plat::MB_OK | plat::MB_ICONWARNING);
        if (name == kSelectionBlock) resultWritten = false;
    }
    if (!resultWritten || !plat::isWindow(frame)) return;
    formula::DragDataInfo info;
    info.SetText(kSelectionBlock);
    plat::sendMessage(frame, plat::registerMessage(kMsgCompileDragData), plat::WParam(kDragShowBlock),
                      reinterpret_cast<plat::LParam>(&info));
}

// A screening or sort by a condition starts its run; other accepted kinds are run elsewhere.
bool StartConditionRun(CKtChildFrame& frame, std::uintptr_t code, const SelStockRequest& request)
{
    if (!(request.options & (formula::kSelSingleCondition | formula::kSelCombinedCondition |
                             formula::kSelSecondModeSingle)))
        return true;
    FormulaCalcContext& c = GetFormulaCalcContext();
    if (code != formula::kRequestSelStockC)
        return SelStockCalculator::StartScreening(c.target, request, c.stocks);
    // Indicator screening closes its dialog once the request is sent: the frame takes the end.
    const auto* name = static_cast<const std::string*>(request.extra);
    SelStockCalculator::ScreeningEnd end = [frame = frame.id(), block = name ? *name : std::string()](
                                               const std::vector<StockUserInfo*>& passed) {
        EndClosedDialogRun(frame, block, passed);
    };
    return SelStockCalculator::StartScreening(0, request, c.stocks, std::move(end));
}

std::intptr_t ScreeningRun(CKtChildFrame& frame, std::uintptr_t code, SelStockRequest* request)
{
    if (!request) return 0;
    FormulaCalcContext& c = GetFormulaCalcContext();
    c.target = GetCompileWindows().selDialog;
    BuildStockRange(request->areas);
    if (c.stocks.empty()) {
        if (!(request->flags & formula::kSelQuietRefusal))
            plat::messageBox(&frame, kTextNoRangeSelect, "", plat::MB_OK);
        return 0;
    }
    if (PrepareCalcRun(request, false) != 1) return 0;
    if (code != formula::kRequestSelStock) ShowRunProgress(frame, kRunKindScreening);
    if (!StartConditionRun(frame, code, *request)) {
        CloseRunProgress();
        return 0;
    }
    return 1;
}

// The screening dialog moves its progress bar on the answers to its newest quote update. It is
// the formula library's window: the program knows it only by the id the library wrote into the
// caller's slot, the library exports no entry that takes an answer, and its classes are hidden
// inside it, so the answers reach it as "OST Comm Data" messages. The frame chooses which: the
// answers of this frame that carry the update's serial, each once, while the dialog lives.
// The key the one screening dialog's answers are held under.
constexpr char kScreeningUpdates = 0;

void HearUpdateAnswers(plat::WindowId source, plat::WindowId dialog, std::uint8_t serial)
{
    host::WindowSubscriptions().Drop(&kScreeningUpdates);
    if (!dialog || !plat::isWindow(dialog)) return;
    host::AnswerFilter filter;
    filter.source = source;
    filter.serials = {serial};
    host::WindowSubscriptions().Hold(
        &kScreeningUpdates,
        host::Answers().Subscribe(host::AnswerBand::TopWindows, std::move(filter), [dialog](const host::Answer& a) {
            if (!plat::isWindow(dialog)) {
                host::WindowSubscriptions().Drop(&kScreeningUpdates);
                return;
            }
            plat::sendMessage(dialog, plat::registerMessage(kMsgCommData), 0, reinterpret_cast<plat::LParam>(a.record));
        }));
}

std::intptr_t QuoteUpdate(CKtChildFrame& frame, SelStockRequest* request)
{
    if (!request) return 0;
    BuildStockRange(request->areas);
    const std::vector<StockUserInfo*>& stocks = GetFormulaCalcContext().stocks;
    if (stocks.empty()) {
        plat::messageBox(&frame, kTextNoRangeUpdate, "", plat::MB_OK);
        return 0;
    }
    const plat::WindowId dialog = GetCompileWindows().selDialog;
    const std::uint8_t serial = NextRequestSerial(1);
    HearUpdateAnswers(frame.id(), dialog, serial);
    for (const auto& part : SplitQuoteList(stocks)) {
        std::uint16_t length = 0;
        auto buffer = BuildQuoteListRequest(part, serial, &length, dialog, nullptr);
        if (buffer && std::int16_t(length) > 0) frame.PostRequest(buffer.get(), length, 2, 0);
    }
    return 1;
}

std::intptr_t ReportRun(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l)
{
    FormulaRequestServices& services = GetFormulaRequestServices();
    CKtChildFrame* target = &frame;
    plat::WindowId grid = services.ReportGridOf(target);
    if (!grid) {
        ReportCommandFromRun() = true;
        frame.send(plat::WM_COMMAND, plat::WParam(code), 0);
        ReportCommandFromRun() = false;
        target = services.OpenReportFrame();
        if (!target) return 0;
        grid = services.ReportGridOf(target);
        if (!grid) return 0;
    }
    GetFormulaCalcContext().target = grid;
    auto* request = reinterpret_cast<SelStockRequest*>(SendCompileDataTo(grid, code, l));
    if (!request) return 0;
    // The block analysis has no stock range: its blocks and member quotes come with the request.
    if (request->options & kBlockCalcKind) {
        GetFormulaCalcContext().request = request;
        RefreshCalcPointers();
        ShowRunProgress(frame, kRunKindScreening);
        if (services.StartBlockCalc(grid, *request)) return 1;
        // The report must not stay running: its end closes the dialog.
        SendCompileDataTo(grid, reportcode::kRunEnd, 0);
        return 0;
    }
    if (PrepareCalcRun(request) != 1) return 0;
    ShowRunProgress(frame, kRunKindScreening);
    // The analysis reports' columns are computed here; the block report's stay the library's.
    if (request->columnBlock && (request->options & kReportCalcKind))
        SelStockCalculator::Start(grid, *request, GetFormulaCalcContext().stocks);
    return 1;
}

std::intptr_t PhaseSort(CKtChildFrame& frame, const PhaseSortRecord* record)
{
    CViewCutPage* oldPage = frame.GetActivePage();
    if (!oldPage || !record) return 0;
    FormulaRequestServices& services = GetFormulaRequestServices();
    CKtChildFrame* report = services.OpenReportFrame();
    if (!report) return 0;
    formula::FormulaParamInfo page;
    if (const formula::FormulaParamInfo* current = oldPage->GetCurrentCodeInfo()) page = *current;
    // The phase reports' page kind, and the report code over the record's third word.
    page.first = kPhaseReportPageKind;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&page) + kPhaseReportCodeAt, &record->reportCode,
                sizeof record->reportCode);
    if (!services.OpenPhaseReportPage(report, page)) return 0;
    report->activate();
    if (const plat::WindowId grid = services.ReportGridOf(report))
        SendCompileDataTo(grid, std::uintptr_t(record->reportCode), reinterpret_cast<std::intptr_t>(record));
    return 0;
}

std::intptr_t MainRun(CKtChildFrame& frame, SelStockRequest* request)
{
    if (!request) return frame.OnCompileData(compile::kRunClose, 0);
    GetFormulaCalcContext().target = frame.id();
    if (PrepareCalcRun(request) != 1) {
        frame.OnCompileData(compile::kRunClose, 0);
        return 0;
    }
    ShowRunProgress(frame, kRunKindMain);
    return 1;
}

void RunProgress(const RunProgressRecord* record)
{
    CompileWindowRegistry& w = GetCompileWindows();
    CProgressDlg* dialog = LiveProgress(w.runProgress, w.runProgressSlot);
    if (!dialog || !record || record->total == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, kTextRunProgress, record->done, record->total);
    dialog->SetStatusText(text);
    dialog->SetProgressPos(double(record->done) / double(record->total));
}

std::intptr_t StopRun()
{
    CompileWindowRegistry& w = GetCompileWindows();
    CProgressDlg* dialog = LiveProgress(w.runProgress, w.runProgressSlot);
    if (!dialog) return 0;
    // Closed without asking: the task flag goes first.
    dialog->m_pTaskFlag = nullptr;
    dialog->cancelKind = 0;
    dialog->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    return 1;
}

// The grid hears the answers of the frame that answers the dialog: its quote requests go out there.
void CreateResultGrid(CKtChildFrame& frame, plat::Window* host)
{
    CompileWindowRegistry& w = GetCompileWindows();
    if (!w.selDialog || !plat::isWindow(w.selDialog) || !host) return;
    auto grid = std::make_unique<CGridSelStockResult>();
    if (!grid->Create(plat::Rect{}, host, kResultGridId, kResultGridStyle)) return;
    if (plat::Window* dialog = plat::Window::fromId(w.selDialog)) grid->moveWindow(dialog->clientRect());
    GridTableInfo info;
    grid->SetupTable(&info);
    CGridSelStockResult::SetBlockDialogRunner([](int mode, plat::Window* parent) {
        return GetFormulaRequestServices().ShowBlockManager(mode, parent, nullptr);
    });
    grid->HearAnswersOf(frame.id());
    w.resultGrid = std::move(grid);
}

// The result grid shows the list's instruments in order (the list stays the sender's).
void FillResultGrid(const std::vector<StockUserInfo*>* list)
{
    CGridSelStockResult* grid = GetCompileWindows().resultGrid.get();
    if (!grid) return;
    grid->DeleteNonFixedRows();
    grid->ResetRows();
    if (list)
        for (StockUserInfo* stock : *list)
            if (stock) grid->AddStock(stock);
    GridTableInfo info;
    info.flags = kTableQuoteRows;
    grid->SetupTable(&info);
    grid->RequestListedQuotes();
    // The rows are new: all of them are drawn, not only those the grid drew before.
    grid->invalidate();
}

} // namespace selstockrun_local

std::vector<std::vector<StockUserInfo*>> SplitQuoteList(const std::vector<StockUserInfo*>& list)
{
    std::vector<std::vector<StockUserInfo*>> parts;
    for (std::size_t at = 0; at < list.size(); at += kMaxQuoteRequestCodes) {
        const std::size_t end = std::min(list.size(), at + kMaxQuoteRequestCodes);
        parts.emplace_back(list.begin() + std::ptrdiff_t(at), list.begin() + std::ptrdiff_t(end));
    }
    return parts;
}

CProgressDlg* ShowRunProgress(CKtChildFrame& frame, int kind)
{
    CompileWindowRegistry& w = GetCompileWindows();
    bool made = false;
    CProgressDlg* dialog = LiveOrNewProgress(w.runProgress, w.runProgressSlot, &frame, &made);
    if (!dialog) return nullptr;
    if (made) {
        PlaceWindowByMainFrame(dialog, kPlaceCentreOnMain);
        dialog->show(plat::SW_SHOW);
    }
    dialog->SetStatusText(kTextRunning);
    dialog->cancelKind = kind;
    return dialog;
}

bool OnSelStockRequest(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l, std::intptr_t& answer)
{
    using namespace selstockrun_local;
    using namespace compile;
    auto* request = reinterpret_cast<SelStockRequest*>(l);
    CompileWindowRegistry& w = GetCompileWindows();
    answer = 0;
    if (IsScreeningCode(code)) {
        answer = ScreeningRun(frame, code, request);
        return true;
    }
    if (IsReportCode(code)) {
        answer = ReportRun(frame, code, l);
        return true;
    }
    switch (code) {
    case kQuoteUpdate:
        answer = QuoteUpdate(frame, request);
        return true;
    case kPhaseSort:
        answer = PhaseSort(frame, reinterpret_cast<const PhaseSortRecord*>(l));
        return true;
    case kMainRun:
        answer = MainRun(frame, request);
        return true;
    case kRunProgress:
        RunProgress(reinterpret_cast<const RunProgressRecord*>(l));
        return true;
    case kRunClose:
        CloseRunProgress();
        GetFormulaRequestServices().ReleasePhaseSortState();
        return true;
    case kToSelDialog:
        SendCompileDataTo(w.selDialog, kToSelDialog, l);
        return true;
    case kSelEnd:
        SendCompileDataTo(w.selDialog, kSelEnd, 0);
        CloseRunProgress();
        return true;
    case kCalcPause:
        GetFormulaRequestServices().CalcPauseCheck();
        return true;
    case kStopRun:
        answer = StopRun();
        return true;
    case kResultGrid:
        CreateResultGrid(frame, reinterpret_cast<plat::Window*>(l));
        return true;
    case kResultClear:
        FillResultGrid(reinterpret_cast<const std::vector<StockUserInfo*>*>(l));
        return true;
    case kResultToBlock:
        if (w.resultGrid) w.resultGrid->OnAddToBlock();
        return true;
    case kIntelligentBatch:
        // The dialog reads no answer: 0 whether the batch started or not.
        StartIntelligentBatch(request);
        return true;
    case kSelDialogGone:
        StopIntelligentBatch();
        return true;
    default:
        return false;
    }
}

bool PostRunProgress(plat::WindowId frame, std::int32_t total, std::int32_t done)
{
    auto record = std::make_unique<RunProgressRecord>();
    record->total = total;
    record->done = done;
    return plat::postMessage(frame, plat::registerMessage(kMsgCompileData), compile::kRunProgress, std::move(record));
}
