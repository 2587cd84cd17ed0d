// The custom-column calculator base of every quote grid: a formula data source, the formula
// selection, one line record per output line and the widest text per formula column.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/objects/CalcParamBlock.h"
#include "common/OstThread.h"

namespace formula {
class CKtDataSource;
struct CLineProperty;
}
namespace plat {
class Window;
}
struct StockUserInfo;
struct DownloadProgress;
// The progress record a calculation would report with (nothing starts one).
using DownloadProgressInfo = DownloadProgress;

// The flags a data source of the calculator is created with.
inline constexpr std::uint32_t kFinancialSourceFlags = 0x120000;
// An output line of a formula, shown as a custom column.
inline constexpr std::uint32_t kFormulaOutputLine = 0x200000;
// The column id of the first custom column.
inline constexpr std::uint16_t kFirstFormulaColumnId = 11324;

class CFinancialCalc : public OstThread {
public:
    explicit CFinancialCalc(plat::Window* owner = nullptr);
    ~CFinancialCalc() override;

    // The hooks of the quote grid, in their slot order. Nothing in the program starts a
    // calculation, so the base keeps them empty.
    virtual void SetCustomColumns(std::vector<formula::CLineProperty*>* lines) {}
    virtual void OnCalcResult(int count, formula::CLineProperty* line, StockUserInfo* target, int state,
                              int flags) {}
    // Nobody calls these three and no worker is ever started: they keep their slots only.
    virtual int CalcOneStock(StockUserInfo* stock, void* target, int flags) { return 0; }
    virtual int StartCalc(std::vector<StockUserInfo*>* stocks, CalcParamBlock* params) { return 0; }
    virtual int StartCalcCodes(std::vector<std::string>* codes, CalcParamBlock* params) { return 0; }

    // Selects a formula of the library: its parameters into the selection, one line record per
    // variable, then the output lines as custom columns. A formula the library lacks adds none.
    void SetFormula(const std::string& name, int kind, int flags);

    formula::CKtDataSource* GetCalcDataSource() const { return m_pDataSource.get(); }
    CalcParamBlock& GetCalcSelection() { return m_CalcSelection; }
    std::vector<std::unique_ptr<formula::CLineProperty>>& GetOutputLines() { return m_OutputLines; }
    std::map<std::uint16_t, int>& GetFormulaColumnWidths() { return m_FormulaColumnWidths; }

protected:
    plat::Window* m_pOwnerWnd = nullptr;  // receives progress messages; not owned
    std::unique_ptr<formula::CKtDataSource> m_pDataSource;
    CalcParamBlock m_CalcSelection;
    std::vector<std::unique_ptr<formula::CLineProperty>> m_OutputLines;
    std::map<std::uint16_t, int> m_FormulaColumnWidths;
};
