// libFuzzer target: formula text of any bytes through the lexer and the parser.
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NumericValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace formula;

namespace {

struct World {
    CMapVariabile formulas, variables, functions;

    World()
    {
        SetSharedMaps(&formulas, &variables, &functions);
        const struct { uint16_t id; const char* name; int16_t params; } kFunctions[] = {
            {203, "CLOSE", 0}, {204, "OPEN", 0}, {205, "HIGH", 0}, {206, "LOW", 0}, {240, "MA", 2},
            {241, "REF", 2},   {256, "IF", 3},   {345, "WHILE", 1}, {270, "MAX", 2},
        };
        for (const auto& f : kFunctions)
            functions.Add(f.name, new CFunExpresion(f.id, f.name, f.params, nullptr));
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
};

void Exercise(CExpression& e)
{
    if (nodElement* tree = e.GetTree()) {
        nodElement* copy = CopyTree(tree);
        FreeNodeTree(copy);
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
