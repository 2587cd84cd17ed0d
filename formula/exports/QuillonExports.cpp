// The seven functions the main program binds by name.
#include "formula/exports/QuillonExports.h"

#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "formula/alarms/DlgAddStockToAlarm.h"
#include "formula/alarms/DlgAlarmMan.h"
#include "formula/blockanalysis/BlockAnalysisDialogs.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/keyboard/WndKeyboard.h"
#include "formula/screening/ScreeningDialogs.h"
#include "formula/tradetest/SheetExchMain.h"
#include "formula/tradetest/TradeTestDialogs.h"
#include "host/CommandIds.h"
#include "platform/controls/MessageBox.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/system/SystemFormulaInstall.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"

#include "common/FolderBuilder.h"
#include "controls/ControlColors.h"

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

namespace formula {

namespace {

// The profile of the library: Setting/Quillon.INI, made once per process.
void EnsureProfile()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ProfilePath() = LibraryProfilePath();
}

CDlgFormulaMan* CreateManager(plat::WindowId parent, int** show, int mode, bool keepMode)
{
    if (!keepMode)
        Library().mode = mode;
    if (parent)
        Library().mainWindow = parent;
    EnsureProfile();
    auto* manager = new CDlgFormulaMan(plat::Window::fromId(Library().mainWindow));
    Library().manager = manager;
    manager->SetOwnerSlot(reinterpret_cast<COstBaseDialog**>(&Library().manager));
    if (!manager->Create(plat::Window::fromId(Library().mainWindow))) {
        Library().manager = nullptr;
        delete manager;
        return nullptr;
    }
    if (Library().mode == 2) {
        manager->modifyStyle(~0u, plat::WS_POPUP | plat::WS_OVERLAPPEDWINDOW);
        Library().mode = 0;
    } else if (!keepMode || Library().mode != 0) {
        manager->modifyStyle(plat::WS_POPUP | plat::WS_OVERLAPPEDWINDOW, plat::WS_CHILD);
    }
    if (show && *show && **show)
        manager->ShowDialog(1);
    return manager;
}

std::intptr_t ManagerAnswer(CDlgFormulaMan* manager)
{
    if (Library().mode != 0)
        return reinterpret_cast<std::intptr_t>(manager);
    return static_cast<std::intptr_t>(manager->id());
}

int Recompile(CExpression* dragged, const char* text)
{
    CMapVariabile* map = SharedFormulaMap();
    CValue* found = nullptr;
    if (!dragged || !text || !map || !map->LookupTyped(dragged->GetName(), dragged->GetKind(), found))
        return 0;
    auto* entry = dynamic_cast<CExpValue*>(found);
    if (!entry)
        return 0;
    auto formula = std::make_unique<CExpression>(SharedFormulaMap(), SharedVariableMap(), SharedFunctionMap());
    if (formula->Compile(std::string(text)) != 0)
        return 0;
    CExpression* old = entry->Formula();
    if (old)
        formula->SetKind(old->GetKind());
    const std::string name = dragged->GetName();
    delete old; // the dragged formula may be the one held: its name is kept above
    formula->SetName(name);
    formula->SetStyle(kStyleRecompiled);
    entry->SetFormula(formula.release());
    return 1;
}

// A modal screening dialog: it puts its id into the request's slot when it starts (the main
// program reaches it by id only); the slot is 0 again once it has gone.
int RunWithSlot(COstBaseDialog& dialog, const ExpressRequest& request)
{
    dialog.DoModal();
    if (plat::WindowId* slot = CallerSlotOf(request))
        *slot = 0;
    return 0;
}

std::intptr_t OpenRequestWindow(CDlgFormulaMan& manager, const ExpressRequest& request)
{
    plat::Window* main = plat::Window::fromId(Library().mainWindow);
    const int32_t kind = request.kind;
    if ((kind & 0xF000) == 0x1000) {
        CDlgAlarmMan* alarms = manager.EnsureAlarms(&request);
        if (SendCompileDataToMain(0x20, -1) < 1) {
            plat::messageBox(main, "没有加入！", "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
            return 0;
        }
        CDlgAddStockToAlarm add(alarms, main);
        add.DoModal();
        return 0;
    }
    // The screening dialogs sit over the formula manager while the user has it open.
    plat::Window* screeningParent = manager.isVisible() ? &manager : main;
    switch (kind) {
    case 0x900: {
        CDlgCondition dialog(screeningParent, &request, 0);
        return RunWithSlot(dialog, request);
    }
    case 0x920: {
        CDlgIndicatorSelStock dialog(screeningParent, &request);
        return RunWithSlot(dialog, request);
    }
    case 0x930: {
        // The ready-made groups are in their file before the dialog reads it.
        InstallScreeningGroups(GetUserDataPath(kFolderSetting));
        CDlgIntelligentSelStock dialog(screeningParent, &request);
        return RunWithSlot(dialog, request);
    }
    case 0x950:
        // The wizard's failure ends the wizard, not the caller.
        try {
            CSheetExchMain wizard(&manager, &request);
            wizard.DoModal();
        } catch (const std::exception& e) {
            WriteRunLog(std::string("交易系统 other Exception: ") + e.what());
        } catch (...) {
            WriteRunLog("交易系统 other Exception: unknown");
        }
        return 0;
    case 0x960: {
        CDlgExchOptimize dialog(main, &request);
        dialog.DoModal();
        return 0;
    }
    default:
        break;
    }
    switch (kind & 0xF00) {
    case 0x700:
    case 0x800: {
        // The request is the caller's record: class 0x800 gets the chosen formula in it.
        CDlgFormulaBrowser browser(&manager, const_cast<ExpressRequest*>(&request));
        if (const int32_t target = RequestExtra2(request))
            browser.SetTargetWindow(plat::WindowId(target));
        browser.DoModal();
        return 0;
    }
    case 0xA00: {
        CDlgCondition dialog(screeningParent, &request, 1);
        return RunWithSlot(dialog, request);
    }
    case 0xB00:
        if (CDlgBlockAnalysis* block = manager.EnsureBlockAnalysis(&request))
            block->ShowDialog(plat::SW_SHOW);
        return 0;
    case 0xC00:
        // The linked analysis is the main program's one window: its own command opens it.
        plat::sendMessage(Library().mainWindow, plat::WM_COMMAND, kCmdUniteAnalysis, 0);
        return 0;
    case 0xE00: {
        CDlgAlarmMan* alarms = manager.EnsureAlarms(&request);
        if (alarms)
            alarms->ShowDialog(plat::SW_SHOWNORMAL);
        return reinterpret_cast<std::intptr_t>(alarms);
    }
    default:
        return 0; // the other 0x9xx kinds, and the find dialog, which this library lacks yet
    }
}

} // namespace

// The object behind the exports: at unload it deletes the manager unless the caller owns it
// (mode 1). After the application went its windows are gone with it, and the manager is only
// let go.
class CCompExport {
public:
    // The state is made first, so it outlives this object.
    CCompExport() { Library(); }
    CCompExport(const CCompExport&) = delete;
    CCompExport& operator=(const CCompExport&) = delete;
    ~CCompExport()
    {
        CDlgFormulaMan* manager = Library().manager;
        if (!manager || Library().mode == 1)
            return;
        Library().manager = nullptr;
        if (plat::App::instance())
            delete manager;
    }
};

CCompExport g_compExport;

std::string& ProfilePath()
{
    static std::string path;
    return path;
}

} // namespace formula

using namespace formula;

extern "C" {

std::intptr_t OstOpenCompile(std::intptr_t parent, int** show, int mode)
{
    if (CDlgFormulaMan* manager = Library().manager) {
        manager->ShowDialog(1);
        return ManagerAnswer(manager);
    }
    // The shipped formulas are in their files before the trees read them.
    InstallSystemFormulas(GetUserDataPath(kFolderSetting) + kFormulaFolder, LibraryProfilePath());
    InstallScreeningGroups(GetUserDataPath(kFolderSetting));
    CDlgFormulaMan* manager = CreateManager(static_cast<plat::WindowId>(parent), show, mode, false);
    return manager ? ManagerAnswer(manager) : 0;
}

int OstCloseCompile(int)
{
    if (CDlgFormulaMan* manager = Library().manager) {
        manager->StopModalState();
        manager->SaveAll();
        manager->destroy();
        if (Library().manager == manager) {
            Library().manager = nullptr;
            delete manager;
        }
    }
    return 0;
}

std::intptr_t OstOpenExpress(int show, void* call)
{
    const auto* send = static_cast<const ExpressCall*>(call);
    if (!send || send->size != kCommSendRecordMark || !send->data)
        return 0;
    CDlgFormulaMan* manager = Library().manager;
    if (!manager)
        manager = CreateManager(0, nullptr, Library().mode, true);
    if (!manager)
        return 0;
    const auto* request = static_cast<const formula::ExpressRequest*>(send->data);
    const int32_t kind = request->kind;
    if (kind == 0x2000) {
        manager->SaveAll();
        return 0;
    }
    if (kind == 0x3000)
        return 0;
    switch (kind & 0xF00) {
    case 0x100:
        manager->send(kMsgSelectFormula, 2, reinterpret_cast<plat::LParam>(request->data));
        return 0;
    case 0x400: {
        // The caller's window goes by its id.
        plat::Window* window = plat::Window::fromId(static_cast<plat::WindowId>(reinterpret_cast<uintptr_t>(request->data)));
        CTreeCtrlFormula* tree = manager->CreateOutsideTree(*request, window);
        return tree ? static_cast<std::intptr_t>(tree->id()) : 0;
    }
    case 0x500: {
        // Made once, hidden, owned by the main window; then the request goes to its list.
        CWndKeyboard* keyboard = manager->Keyboard();
        if (!keyboard && Library().mainWindow)
            keyboard = manager->EnsureKeyboard(plat::Window::fromId(Library().mainWindow));
        if (keyboard)
            keyboard->List().OnExpressRequest(show, *request);
        return 0;
    }
    case 0x600: {
        CWndKeyboard* keyboard = manager->Keyboard();
        if (!keyboard)
            return 0;
        const auto* place = static_cast<const KeyboardPosInfo*>(request->data);
        return static_cast<std::intptr_t>(keyboard->ShowLookup(show, request->text, place, RequestExtra1(*request)));
    }
    case 0x200:
        return manager->ShowNotesOf(static_cast<CExpression*>(request->data));
    case 0x300:
        return manager->ShowParamsOf(static_cast<CExpression*>(request->data));
    case 0xF00:
        // A new technical indicator, with the editor's option word 12.
        return reinterpret_cast<std::intptr_t>(manager->OpenNewFormula(1, 12));
    case 0xD00:
        // The formula find window, modeless beside the main window; any number may be open.
        manager->OpenFormulaFind(kFindAllKinds, nullptr);
        return 0;
    default:
        return OpenRequestWindow(*manager, *request);
    }
}

std::intptr_t OstOnMessage(std::intptr_t message, std::intptr_t wParam, std::intptr_t lParam)
{
    CDlgFormulaMan* manager = Library().manager;
    if (!manager)
        return 0;
    const auto msg = static_cast<plat::MsgId>(message);
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        if (!wParam || !lParam)
            return 0;
        if (static_cast<plat::WParam>(wParam) == kDragBold) {
            manager->send(msg, wParam, lParam);
            return 0;
        }
        return Recompile(reinterpret_cast<CExpression*>(lParam), reinterpret_cast<const char*>(wParam));
    }
    if (msg == plat::registerMessage(kMsgWindowExchange)) {
        // {window, message, wParam, lParam}: the message goes to the focused window.
        auto* record = reinterpret_cast<int32_t*>(lParam);
        const plat::WindowId focused = plat::Window::focus();
        plat::Window* target = plat::Window::fromId(focused);
        if (!record || manager->isVisible() || !target)
            return 0;
        bool inside = false;
        for (plat::Window* w = target; w && !inside; w = w->parent())
            inside = w == manager;
        if (!inside)
            manager->setFocus();
        record[0] = static_cast<int32_t>(focused);
        plat::sendMessage(focused, static_cast<plat::MsgId>(record[1]), static_cast<plat::WParam>(record[2]),
                          static_cast<plat::LParam>(record[3]));
        return 1;
    }
    manager->send(msg, static_cast<plat::WParam>(wParam), static_cast<plat::LParam>(lParam));
    return 0;
}

CExpression* KtFindExpression(const std::string* name)
{
    CMapVariabile* map = SharedFormulaMap();
    if (!name || !map)
        return nullptr;
    const std::string upper = plat::toUpperAscii(*name);
    for (const auto& [key, value] : map->Entries()) {
        if (!value || !value->HasFlags(kValueFormula))
            continue;
        auto* entry = dynamic_cast<CExpValue*>(value);
        CExpression* formula = entry ? entry->Formula() : nullptr;
        if (formula && plat::toUpperAscii(formula->GetName()) == upper)
            return formula;
    }
    return nullptr;
}

CExpression* KtShowExpression(const std::string* name)
{
    CExpression* formula = KtFindExpression(name);
    if (formula && Library().manager) {
        const int tab = TabOfKind(formula->GetKind() & 0xF);
        if (tab >= 0) {
            Library().manager->SelectTab(tab);
            if (CTreeCtrlFormula* tree = Library().manager->GetCurrentTree(tab))
                tree->SelectExpression(formula);
        }
    }
    return formula;
}

void SetControlColor(int selector, void* colors)
{
    ::SetControlColor(selector, static_cast<const void*>(colors));
}

} // extern "C"

// Each export has exactly the type the programs call it through.
static_assert(std::is_same_v<decltype(&OstOpenCompile), OstOpenCompileFn>);
static_assert(std::is_same_v<decltype(&OstCloseCompile), OstCloseCompileFn>);
static_assert(std::is_same_v<decltype(&OstOpenExpress), OstOpenExpressFn>);
static_assert(std::is_same_v<decltype(&OstOnMessage), OstOnMessageFn>);
static_assert(std::is_same_v<decltype(&KtShowExpression), KtShowExpressionFn>);
static_assert(std::is_same_v<decltype(&KtFindExpression), KtFindExpressionFn>);
// (SetControlColor has a C++ namesake of another type: the export is taken by that type.)
static_assert(std::is_same_v<decltype(static_cast<SetControlColorFn>(&SetControlColor)), SetControlColorFn>);
