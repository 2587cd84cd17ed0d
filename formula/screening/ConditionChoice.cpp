#include "formula/screening/ConditionChoice.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/SharedObjects.h"
#include "formula/screening/DlgSetStockAndTime.h"
#include "formula/screening/DlgUnionList.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace formula {

namespace {

constexpr const char* kFieldGroups[] = {"股本数据", "财务数据"};
constexpr const char* kQuoteFieldGroup = "股票行情字段";
constexpr const char* kFieldSeparator = "---------------";

void AddFields(plat::ComboBox& combo, const FieldDictionary& dictionary, const char* group)
{
    const auto g = dictionary.groups.find(group);
    if (g == dictionary.groups.end())
        return;
    for (const auto& [id, name] : g->second) {
        if (IsLeftOutField(id))
            continue;
        const int at = combo.addString(name);
        combo.setItemData(at, id);
        if (id == kFieldSelectedFirst)
            combo.setCurSel(at);
    }
}

} // namespace

CExpression* LookupFormula(const std::string& name, int kind)
{
    CMapVariabile* map = SharedFormulaMap();
    CValue* found = nullptr;
    if (!map || !map->LookupTyped(name, kind, found) || !found)
        return nullptr;
    auto* entry = dynamic_cast<CExpValue*>(found);
    return entry ? entry->Formula() : nullptr;
}

std::vector<std::string> OutputLines(CExpression* formula)
{
    std::vector<std::string> lines;
    std::string paramText;
    std::vector<std::unique_ptr<CFormulaDrawParam>> params;
    if (formula) {
        // A shipped formula no chart has shown yet is kept as its source: its lines are known
        // only once it is compiled.
        // A compile of its own: an error another formula left in the list is not this one's.
        if (!formula->IsCompiled())
            formula->Recompile();
        formula->GetDrawParams(paramText, params);
    }
    for (const auto& p : params)
        lines.emplace_back(p->name, strnlen(p->name, sizeof p->name));
    if (lines.empty() || (lines.size() == 1 && lines[0].empty()))
        return {kFirstLineText};
    return lines;
}

bool IsLeftOutField(uint16_t id)
{
    return std::find(std::begin(kFieldsLeftOut), std::end(kFieldsLeftOut), id) != std::end(kFieldsLeftOut);
}

void FillFieldCombo(plat::ComboBox& combo, bool quoteFields)
{
    combo.resetContent();
    const FieldDictionary* dictionary = SharedFieldDictionary();
    if (!dictionary)
        return;
    for (const char* group : kFieldGroups)
        AddFields(combo, *dictionary, group);
    if (!quoteFields)
        return;
    const int at = combo.addString(kFieldSeparator);
    combo.setItemData(at, std::uintptr_t(-1));
    AddFields(combo, *dictionary, kQuoteFieldGroup);
}

void FillOperatorCombo(plat::ComboBox& combo, int count)
{
    combo.resetContent();
    int all = 0;
    const std::vector<std::string>& names = GetConditionOperatorNames(all);
    for (int i = 0; i < count && i < all; ++i)
        combo.addString(names[size_t(i)]);
    combo.setCurSel(0);
}

void ApplyOperatorRule(plat::Dialog& dialog, int32_t kind, const char* zeroText)
{
    const auto* operators = dialog.itemAs<plat::ComboBox>(kIdCondOperator);
    const int op = operators ? operators->getCurSel() : -1;
    auto show = [&dialog](int id, bool on) {
        if (plat::Window* w = dialog.item(id))
            w->show(on ? plat::SW_SHOW : plat::SW_HIDE);
    };
    if (op == kCompareBetween) {
        dialog.setDlgItemText(kIdCondAndLabel, "与");
        show(kIdCondAndLabel, true);
        show(kIdCondValue2, true);
        show(kIdCondBetweenLabel, true);
    } else if (op == kCompareCrossUpAfter || op == kCompareCrossDownAfter) {
        dialog.setDlgItemText(kIdCondAndLabel, op == kCompareCrossUpAfter ? "周期后上穿" : "周期后下破");
        show(kIdCondAndLabel, true);
        show(kIdCondValue2, true);
        show(kIdCondBetweenLabel, false);
    } else {
        for (int id : {kIdCondAndLabel, kIdCondValue2, kIdCondBetweenLabel})
            show(id, false);
    }
    auto* first = dialog.itemAs<plat::ComboBox>(kIdCondValue1);
    auto* second = dialog.itemAs<plat::ComboBox>(kIdCondValue2);
    for (plat::ComboBox* box : {first, second})
        if (box) {
            box->resetContent();
            if (zeroText)
                box->addString(zeroText);
            box->setText(zeroText ? zeroText : "");
        }
    if (kind < 0 || kind == kKindCombined || kind == kSelKindLineCompare)
        return;
    const auto* lines = dialog.itemAs<plat::ComboBox>(kIdCondLine);
    if (!lines || lines->getCount() < 2)
        return;
    const int chosen = lines->getCurSel();
    for (int i = 0; i < lines->getCount(); ++i) {
        if (i == chosen)
            continue;
        const std::string line = lines->getLBText(i);
        if (second)
            second->addString(line);
        if (first && op != kCompareCrossUpAfter && op != kCompareCrossDownAfter)
            first->addString(line);
    }
    if (zeroText)
        for (plat::ComboBox* box : {first, second})
            if (box && box->getCount() > 0)
                box->setCurSel(0);
}

void ReadConditionControls(const plat::Dialog& dialog, SelConditionInfo& c)
{
    c.lineName = dialog.getDlgItemText(kIdCondLine);
    if (const auto* lines = dialog.itemAs<plat::ComboBox>(kIdCondLine); lines && lines->getCurSel() >= 0)
        if (const std::uintptr_t data = lines->getItemData(lines->getCurSel()))
            c.lineName = std::to_string(int32_t(data));
    if (c.lineName == kFirstLineText)
        c.lineName.clear();
    if (c.kind == kKindExplorer || c.kind == kKindSystem || c.kind == kKindKColor) {
        c.lineName.clear();
        c.compare.first.clear();
        c.compare.second.clear();
        return;
    }
    const auto* operators = dialog.itemAs<plat::ComboBox>(kIdCondOperator);
    const int op = operators ? operators->getCurSel() : -1;
    c.compare.op = op >= 0 ? uint8_t(op) : uint8_t(kCompareNone);
    c.compare.first = dialog.getDlgItemText(kIdCondValue1);
    c.compare.second = dialog.getDlgItemText(kIdCondValue2);
}

bool MissesConditionValue(const SelConditionInfo& c)
{
    if (c.kind != kKindTech && c.kind != kSelKindLineCompare)
        return false;
    const auto blank = [](const std::string& text) { return plat::trimBlanks(text).empty(); };
    switch (c.compare.op) {
    case kCompareBetween:
    case kCompareCrossUpAfter:
    case kCompareCrossDownAfter: return blank(c.compare.first) || blank(c.compare.second);
    case kCompareNone: return false;
    default: return blank(c.compare.first);
    }
}

UnionSelCondition* SavedUnionOfItem(const CTreeCtrlFormula& tree, plat::TreeItem item)
{
    const plat::TreeItem up = item ? tree.getParentItem(item) : 0;
    if (!up || tree.getParentItem(up) || tree.getItemText(up) != kTreeCombined)
        return nullptr;
    int index = 0;
    for (plat::TreeItem c = tree.getChildItem(up); c && c != item; c = tree.getNextSiblingItem(c))
        ++index;
    for (const auto& condition : CDlgUnionList::SavedConditions())
        if (condition && index-- == 0)
            return condition.get();
    return nullptr;
}

void SaveUnionsOfTree(const CTreeCtrlFormula* tree)
{
    if (tree && tree->FindRoot(kTreeCombined))
        WriteUnionFile(UnionFilePath(), CDlgUnionList::SavedConditions());
}

void AppendDefaultRanges(std::vector<StockArea*>& areas)
{
    for (size_t i = 0; i < std::size(kDefaultRangeIds); ++i)
        areas.push_back(new StockArea{kDefaultRangeMarkets[i], kDefaultRangeIds[i]});
}

std::string RangeNames(const std::vector<StockArea*>& areas)
{
    std::string names;
    for (const StockArea* area : areas) {
        if (!area)
            continue;
        if (!names.empty())
            names += ",";
        names += area->name;
    }
    return names.empty() ? kDefaultRangeText : names;
}

int32_t TodayNumber() { return plat::packDate(plat::marketTime(plat::nowUtc())); }

} // namespace formula
