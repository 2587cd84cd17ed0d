// What the charts' and report grids' calculations ask of the program's formula requests: the
// one calculation context, the instruments of a stock range, the library windows of the
// screening commands, the local real-time records and the progress dialog of the current run.
// The frames implement it; the program registers one at start-up.
#pragma once

#include "host/ProgressDisplay.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <vector>

struct StockUserInfo;
namespace formula {
class CMapVariabile;
struct SelStockRequest;
struct StockArea;
}

// The one calculation context of the process; the formula calculation reads it.
struct FormulaCalcContext {
    formula::CMapVariabile* formulas = nullptr;
    formula::CMapVariabile* variables = nullptr;
    formula::CMapVariabile* functions = nullptr;
    void* fourth = nullptr;
    plat::WindowId target = 0;
    formula::SelStockRequest* request = nullptr;
    std::vector<StockUserInfo*> stocks;
};
FormulaCalcContext& GetFormulaCalcContext();

// Sends "Compile Data" (w, l) to a live window; 0 for none.
std::intptr_t SendCompileDataTo(plat::WindowId window, std::uintptr_t w, std::intptr_t l);

class FormulaHost {
public:
    virtual ~FormulaHost() = default;

    // The instrument's stored real-time record of the local store (one kept per channel).
    virtual const void* RealTimeRecord(const StockUserInfo* stock, int channel) = 0;
    // Empties the context's stock list and fills it from the range, each instrument once.
    virtual void BuildStockRange(const std::vector<formula::StockArea*>* range) = 0;
    // The formula library's window of a screening or chooser command; false for another.
    virtual bool OpenLibraryWindowOfCommand(std::uint32_t command) = 0;
    // The current run's progress dialog while its window is alive, else null.
    virtual ProgressDisplay* LiveRunProgress() = 0;
    // The live one, else a new one with the parent; made tells which. Null when none can be made.
    virtual ProgressDisplay* LiveOrNewRunProgress(plat::Window* parent, bool* made) = 0;
    // Drops the run's progress dialog.
    virtual void CloseRunProgress() = 0;
};

// The program's formula host, or null before it registers one (the callers then do without).
FormulaHost* GetFormulaHost();
void SetFormulaHost(FormulaHost* host);

// The calls above on the registered host; null, false or nothing without one (the range then
// stays empty).
const void* FormulaRealTimeRecord(const StockUserInfo* stock, int channel);
void FormulaBuildStockRange(const std::vector<formula::StockArea*>* range);
bool FormulaOpenLibraryWindow(std::uint32_t command);
ProgressDisplay* FormulaLiveRunProgress();
ProgressDisplay* FormulaLiveOrNewRunProgress(plat::Window* parent, bool* made = nullptr);
void FormulaCloseRunProgress();
