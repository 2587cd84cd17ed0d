#include "host/FormulaHost.h"

#include "host/Messages.h"

namespace {

FormulaHost* g_formulaHost = nullptr;

} // namespace

FormulaCalcContext& GetFormulaCalcContext()
{
    static FormulaCalcContext context;
    return context;
}

std::intptr_t SendCompileDataTo(plat::WindowId window, std::uintptr_t w, std::intptr_t l)
{
    if (!window || !plat::isWindow(window)) return 0;
    return plat::sendMessage(window, plat::registerMessage(kMsgCompileData), plat::WParam(w), plat::LParam(l));
}

FormulaHost* GetFormulaHost() { return g_formulaHost; }
void SetFormulaHost(FormulaHost* host) { g_formulaHost = host; }

const void* FormulaRealTimeRecord(const StockUserInfo* stock, int channel)
{
    return g_formulaHost ? g_formulaHost->RealTimeRecord(stock, channel) : nullptr;
}

void FormulaBuildStockRange(const std::vector<formula::StockArea*>* range)
{
    if (g_formulaHost)
        g_formulaHost->BuildStockRange(range);
    else
        GetFormulaCalcContext().stocks.clear();
}

bool FormulaOpenLibraryWindow(std::uint32_t command) { return g_formulaHost && g_formulaHost->OpenLibraryWindowOfCommand(command); }

ProgressDisplay* FormulaLiveRunProgress() { return g_formulaHost ? g_formulaHost->LiveRunProgress() : nullptr; }

ProgressDisplay* FormulaLiveOrNewRunProgress(plat::Window* parent, bool* made)
{
    if (made) *made = false;
    return g_formulaHost ? g_formulaHost->LiveOrNewRunProgress(parent, made) : nullptr;
}

void FormulaCloseRunProgress()
{
    if (g_formulaHost) g_formulaHost->CloseRunProgress();
}
