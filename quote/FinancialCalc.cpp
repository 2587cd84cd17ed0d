#include "quote/FinancialCalc.h"

#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "platform/base/NumberText.h"

#include <cctype>
#include <cstdio>
#include <random>

namespace {

constexpr int kMaxLineWidth = 5;
constexpr int kMaxSecondSize = 10;

// A parameter value as "%.3f" without trailing zeros (and without a bare point).
std::string ParamValueText(double value)
{
    char buffer[64];
    plat::formatC(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

bool IsRefLineName(const std::string& name)
{
    static const char kRefLine[] = "REFLINE";
    if (name.size() != sizeof kRefLine - 1)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kRefLine[i])
            return false;
    return true;
}

} // namespace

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

void CFinancialCalc::SetFormula(const std::string& name, int kind, int flags)
{
    std::vector<formula::CLineProperty*> none;
    SetCustomColumns(&none);
    formula::CExpression* expression = FindFormulaExpression(name, std::uint8_t(kind));
    formula::CMapVariabile* params = FindFormulaParams(name, std::uint8_t(kind));
    if (!expression)
        return;

    m_CalcSelection.formulaName = name;
    m_CalcSelection.secondName = kind == formula::kKindTech ? name : std::string();
    m_CalcSelection.flags = std::uint16_t((flags & 0xFF00) | (kind & 0xFF));
    std::string list;
    for (int i = 0; params && i < params->GetOrderCount(); ++i) {
        formula::CValue* value = params->GetAt(i);
        if (!value)
            continue;
        if (!list.empty())
            list += ",";
        list += ParamValueText(value->GetValue(nullptr));
    }
    m_CalcSelection.paramText = "(" + list + ")";

    // The draw attributes the formula gives its output lines, in their order.
    std::string drawParamText;
    std::vector<std::unique_ptr<formula::CFormulaDrawParam>> drawParams;
    expression->GetDrawParams(drawParamText, drawParams);

    CPublicData* pd = GetPublicData();
    std::mt19937 randomColours(0x4F5354);  // the same "random" colours every run
    int colourIndex = 0;
    std::size_t outputIndex = 0;
    std::size_t used = 0;
    formula::CMapVariabile* variables = expression->GetVariables();
    for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
        formula::CValue* variable = variables->GetAt(i);
        if (!variable)
            continue;
        if (used == m_OutputLines.size())
            m_OutputLines.push_back(std::make_unique<formula::CLineProperty>());
        formula::CLineProperty& line = *m_OutputLines[used++];
        line.name = variable->HasFlags(formula::kValueUnnamedLine) ? std::string() : variable->GetName();
        line.lineFlags = variable->GetFlags() & kFormulaOutputLine;
        line.dataSource = m_pDataSource.get();
        const formula::CFormulaDrawParam* drawn = nullptr;
        if (line.lineFlags & kFormulaOutputLine) {
            if (outputIndex < drawParams.size())
                drawn = drawParams[outputIndex].get();
            ++outputIndex;
        }
        if (IsRefLineName(line.name)) {
            line.lineFlags &= ~kFormulaOutputLine;
            continue;
        }
        const ColorProperty* colour = pd ? pd->GetIndicatorLineColor(colourIndex++) : nullptr;
        if (colour) {
            line.style = std::int16_t(colour->nPenStyle < 0 ? 0 : colour->nPenStyle);
            line.colour = colour->crColor;
            line.drawWord1 = colour->nPenWidth;
        } else {
            line.style = 0;
            line.colour = randomColours() & 0xFFFFFF;
            line.drawWord1 = 0;
        }
        if (line.drawWord1 > kMaxLineWidth || line.drawWord1 < 0)
            line.drawWord1 = 0;
        line.drawWord2 = drawn ? drawn->attribute2 : 0;
        if (line.drawWord2 > kMaxSecondSize || line.drawWord2 < 0)
            line.drawWord2 = 0;
        line.drawText.clear();
    }
    m_OutputLines.resize(used);

    std::vector<formula::CLineProperty*> lines;
    lines.reserve(m_OutputLines.size());
    for (auto& line : m_OutputLines)
        lines.push_back(line.get());
    SetCustomColumns(&lines);
}
