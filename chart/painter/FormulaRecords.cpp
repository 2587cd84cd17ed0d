#include "chart/painter/KtLinear.h"

void CGraphics::DrawFormulaRecord(const TechDrawRequest&, int, const TechGroup*, const ColorProperty*, plat::Point&,
                                  plat::Point&, const formula::DoubleValue&, formula::HolderRecord*, int&, float, float,
                                  const BarPos*, const TechAuxArray*, plat::Point&, plat::Point&, const plat::Rect*,
                                  const BarPos*, int&, const void*)
{
}
