// libFuzzer target: formula text of any bytes through the lexer, the parser and the evaluator.
#include "formula/data/KtDataSource.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/SystemFunctionTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace formula;

namespace {

struct World {
    CMapVariabile formulas, variables, functions;

    World()
    {
        SetSharedMaps(&formulas, &variables, &functions);
        CMapVariabile* table = &functions;
        BuildSystemFunctions(table);
        // A few bars, one of them without values, for the evaluation.
        constexpr int kBars = 16;
        bars.assign(size_t(kBars) * kBarRecordSize, 0);
        for (int i = 0; i < kBars; ++i) {
            const uint32_t none = 0x7FFFFFFF;
            const uint32_t words[kBarFieldWords] = {uint32_t(20100101 + i), uint32_t(100 * i), uint32_t(100 * i + 50),
                                                    uint32_t(100 * i - 50), i == 3 ? none : uint32_t(100 * i + 10),
                                                    uint32_t(i * 1000), uint32_t(i * 10), uint32_t(1000 + i)};
            std::memcpy(bars.data() + size_t(i) * kBarRecordSize, words, sizeof words);
        }
        source.LoadBars(bars.data(), kBars, 1, 1, 0, 100, 2, kFieldAll, 0);
        SetDefaultDataSource(&source, 0);
        variables.Add("X", new CNumericValue(1.0));
        AddFormula("MACD", kKindTech, "DIF:CLOSE-OPEN;DEA:MA(DIF,9);");
        auto* avg = AddFormula("AVG", kKindTech, nullptr);
        avg->AddParam("N", new CNumericValue(5.0));
        avg->Compile("MA(CLOSE,N)");
        AddFormula("KDJ", kKindSystem, "K:HIGH-LOW;");
        ClearErrors();
    }

    ~World()
    {
        SetDefaultDataSource(nullptr, 0);
        SetSharedMaps(nullptr, nullptr, nullptr);
        FreeVariableMap(&formulas, false);
        FreeVariableMap(&variables, false);
        FreeVariableMap(&functions, false);
    }

    CExpression* AddFormula(const char* name, int kind, const char* text)
    {
        auto* value = new CExpValue();
        auto* formula = new CExpression();
        formula->SetName(name);
        formula->SetKind(static_cast<uint8_t>(kind));
        value->SetFormula(formula);
        formulas.Add(TypedKey(name, kind), value);
        if (text)
            formula->Compile(text);
        return formula;
    }

    std::vector<uint8_t> bars;
    CKtDataSource source;
};

void Exercise(CExpression& e)
{
    if (nodElement* tree = e.GetTree()) {
        nodElement* copy = CopyTree(tree);
        FreeNodeTree(copy);
    }
    // The whole formula, then each of its lines in order, as the host computes them.
    if (e.GetTree()) {
        CLineProperty whole;
        e.CalcLine(&whole, 0, 0, nullptr, nullptr);
    }
    if (CMapVariabile* vars = e.GetVariables()) {
        std::vector<std::unique_ptr<CLineProperty>> lines;
        for (int i = 0; i < vars->GetOrderCount(); ++i) {
            lines.push_back(std::make_unique<CLineProperty>());
            if (CValue* line = vars->GetAt(i))
                line->CalcSeries(lines.back().get(), 0, 0, nullptr, nullptr);
        }
        for (int i = 0; i < vars->GetOrderCount(); ++i)
            if (CValue* line = vars->GetAt(i); line && line->HasFlags(kValueFormula))
                static_cast<CExpValue*>(line)->GetSeriesCache() = SeriesCache();
    }
    for (int i = 0; i < GetErrorCount(); ++i) {
        std::string text;
        GetErrorText(GetErrorAt(i)->code, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    const std::string input(reinterpret_cast<const char*>(data), size);

    // As typed (UTF-8, converted to GBK on the way in).
    {
        CExpression e;
        e.Compile(input);
        Exercise(e);
        e.Recompile();
        Exercise(e);
    }
    // As raw bytes of a formula file, GBK or not.
    {
        CExpression e;
        std::string bytes = input;
        bytes.push_back('\0');
        bytes.push_back('\0');
        e.SetSourceBytes(bytes);
        e.Recompile();
        Exercise(e);
    }
    ClearErrors();
    return 0;
}
