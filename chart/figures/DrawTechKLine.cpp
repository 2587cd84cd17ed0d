// The K-line figure's least part.
#include "chart/figures/DrawTechKLine.h"

CDrawTechKLine::CDrawTechKLine() = default;

CDrawTechKLine::CDrawTechKLine(const plat::Rect& rect, const plat::Rect& margin) : CKtMinuteFigure(rect, margin) {}

CDrawTechKLine::~CDrawTechKLine() = default;

CTechAnalysisObj* CDrawTechKLine::EnsureTechAnalysisObj()
{
    if (!m_pTechObj)
        m_pTechObj = std::make_unique<CTechAnalysisObj>();
    return m_pTechObj.get();
}
