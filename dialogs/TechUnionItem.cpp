#include "dialogs/TechUnionItem.h"

#include "formula/engine/Expression.h"

TechUnionItem::TechUnionItem(const formula::CExpression* formula, const std::vector<formula::CExpression*>* overlays)
{
    if (!formula) return;
    name = formula->GetName();
    if (!overlays) return;
    for (const formula::CExpression* overlay : *overlays)
        if (overlay) indicators.push_back(overlay->GetName());
}
