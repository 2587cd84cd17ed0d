#include "quote/FinancialCalc.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/LineProperty.h"

CFinancialCalc::CFinancialCalc(plat::Window* owner)
    : m_pOwnerWnd(owner), m_pDataSource(std::make_unique<formula::CKtDataSource>(nullptr, kFinancialSourceFlags))
{
}

CFinancialCalc::~CFinancialCalc()
{
    // No worker is ever started, so this returns at once; a derived class's worker would
    // still be stopped before the members it reads go.
    Stop();
    m_pDataSource.reset();
    m_OutputLines.clear();
    m_FormulaColumnWidths.clear();
}
