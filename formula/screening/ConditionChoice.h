// What the windows that build a screening condition share: the formula of a name, an indicator's
// output lines, the field list of the current-data group and the operator list.
#pragma once

#include "common/blocks/BlockFiles.h"
#include "formula/data/SingleSelCondition.h"
#include "platform/controls/TreeView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class ComboBox;
class Dialog;
}

namespace formula {

class CExpression;
class CTreeCtrlFormula;
class UnionSelCondition;
struct StockArea;

// The controls of a condition on a line, as the screening dialogs place them.
inline constexpr int kIdCondPeriod = 1194;
inline constexpr int kIdCondPeriodLabel = 1590;
inline constexpr int kIdCondLineLabel = 1812;
inline constexpr int kIdCondLine = 1351;
inline constexpr int kIdCondCompareLabel = 7016;
inline constexpr int kIdCondOperator = 1465;
inline constexpr int kIdCondValue1 = 1258;
inline constexpr int kIdCondAndLabel = 1805;
inline constexpr int kIdCondValue2 = 1278;
inline constexpr int kIdCondBetweenLabel = 7015;
inline constexpr const auto& kDefaultRangeMarkets = ::kScreeningDefaultMarkets;
inline constexpr const auto& kDefaultRangeIds = ::kScreeningDefaultRangeIds;

inline constexpr const char* kFirstLineText = "第1条指标线";
// The fields the current-data group never offers, and the one chosen first.
inline constexpr uint16_t kFieldsLeftOut[] = {10047, 10058, 10068, 10073, 10074, 10125};
inline constexpr uint16_t kFieldSelectedFirst = 11151;
inline constexpr int kAllOperators = 6;
inline constexpr int kFieldOperators = 4;

// The formula of the store with that name and kind; null when none.
CExpression* LookupFormula(const std::string& name, int kind);
// The output line names in order; an only unnamed line, or none, is "第1条指标线".
std::vector<std::string> OutputLines(CExpression* formula);
bool IsLeftOutField(uint16_t id);
// The fields of "股本数据" and "财务数据" with their ids as item data, 11151 selected; with
// quoteFields also a separator (item data -1) and the fields of "股票行情字段".
void FillFieldCombo(plat::ComboBox& combo, bool quoteFields);
// The first count operator names, the first one selected.
void FillOperatorCombo(plat::ComboBox& combo, int count);

// The operator rule of the screening dialogs: "介于" shows the second value between "与" and
// "之间" (6 and 7 their words without "之间"); both values are emptied, or set to zeroText
// when given, and unless the kind compares no formula line (17, 18 or none) they offer every
// other line of the line list.
void ApplyOperatorRule(plat::Dialog& dialog, int32_t kind, const char* zeroText = nullptr);

struct SelConditionInfo;
// The line (a field by its item data), operator and values of the controls into the condition;
// kinds without a line (2, 4, 8) get an empty line and empty values.
void ReadConditionControls(const plat::Dialog& dialog, SelConditionInfo& c);

// Whether the condition compares its line with a value box the user left blank: the first for
// every operator, the second too for "介于" and the crossings after periods. Kinds that compare
// no value (2, 4, 8, a combined condition, none) never miss one.
bool MissesConditionValue(const SelConditionInfo& c);

// The saved combined condition an item under the tree's "组合条件" stands for (the group lists
// them in their order); null for any other item.
UnionSelCondition* SavedUnionOfItem(const CTreeCtrlFormula& tree, plat::TreeItem item);
// Writes the saved combined conditions to Union.exp, only while the tree lists them.
void SaveUnionsOfTree(const CTreeCtrlFormula* tree);

// Appends {4353, "上证Ａ股"} and {4609, "深证Ａ股"}.
void AppendDefaultRanges(std::vector<StockArea*>& areas);
// The names of the ranges joined by ","; "上海Ａ股,深圳Ａ股" for none.
std::string RangeNames(const std::vector<StockArea*>& areas);
// Today in market time, yyyymmdd.
int32_t TodayNumber();

} // namespace formula
