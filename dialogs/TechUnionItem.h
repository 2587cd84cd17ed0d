// One pane of an indicator combination: the pane's main figure or formula name and the names of
// the formulas overlaid on it. Lists of panes own their items.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace formula {
class CExpression;
}

struct TechUnionItem {
    TechUnionItem() = default;
    TechUnionItem(std::string paneName, std::vector<std::string> overlays)
        : name(std::move(paneName)), indicators(std::move(overlays))
    {
    }
    // The formula's name and those of the overlays; a null formula gives an empty item.
    TechUnionItem(const formula::CExpression* formula, const std::vector<formula::CExpression*>* overlays);

    std::string name;
    std::vector<std::string> indicators;  // the overlays, in order
};

// The combinations' name for the same record, and a list of panes as a page takes it.
using OstWizardData = TechUnionItem;
using OstWizardList = std::vector<std::unique_ptr<OstWizardData>>;
