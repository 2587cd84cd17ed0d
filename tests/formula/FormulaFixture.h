// Shared maps, a few system functions and tree helpers for the formula engine tests.
#pragma once

#include "formula/data/KtDataSource.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/NumericValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace formula::test {

// Writes a tree as code(children) with names and constants, e.g. 161(96:X,64:1).
inline std::string Dump(const nodElement* node)
{
    if (!node)
        return "_";
    std::string out = std::to_string(node->code);
    if (node->code == kNodeConst) {
        char buf[32];
        std::snprintf(buf, sizeof buf, ":%g", node->number);
        out += buf;
    } else if (node->HasName()) {
        out += ":" + *node->name;
    }
    if (node->left || node->right)
        out += "(" + Dump(node->left) + "," + Dump(node->right) + ")";
    return out;
}

// The least folding of constant trees the tests need: numbers and the arithmetic operators.
inline double Fold(const nodElement* node)
{
    if (!node)
        return kNoValue;
    switch (node->code) {
    case kNodeConst: return node->number;
    case kNodeAdd: return Fold(node->left) + Fold(node->right);
    case kNodeSub: return Fold(node->left) - Fold(node->right);
    case kNodeMul: return Fold(node->left) * Fold(node->right);
    case kNodeDiv: return Fold(node->left) / Fold(node->right);
    case kNodePow: return std::pow(Fold(node->left), Fold(node->right));
    default: return kNoValue;
    }
}

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearErrors();
        SetErrorWindow(nullptr);
        SetSharedMaps(&formulas, &variables, &functions);
        AddFunction(203, "CLOSE", 0);
        AddFunction(204, "OPEN", 0);
        AddFunction(205, "HIGH", 0);
        AddFunction(240, "MA", 2);
        AddFunction(241, "REF", 2);
        AddFunction(345, "WHILE", 1);
        for (const char* name : {"X", "A", "B", "ORX"})
            variables.Add(name, new CNumericValue(1.0));
    }

    void TearDown() override
    {
        ClearErrors();
        SetErrorWindow(nullptr);
        SetSharedMaps(nullptr, nullptr, nullptr);
        FreeVariableMap(&formulas, false);
        FreeVariableMap(&variables, false);
        FreeVariableMap(&functions, false);
    }

    CFunExpresion* AddFunction(uint16_t id, const char* name, int16_t params)
    {
        auto* f = new CFunExpresion(id, name, params, nullptr);
        functions.Add(name, f);
        return f;
    }

    // Stores a compiled formula of the kind in the shared formula map.
    CExpression* AddFormula(const std::string& name, int kind, const std::string& text)
    {
        auto* value = new CExpValue();
        auto* formula = new CExpression();
        formula->SetName(name);
        formula->SetKind(static_cast<uint8_t>(kind));
        value->SetFormula(formula);
        formulas.Add(TypedKey(name, kind), value);
        EXPECT_EQ(formula->Compile(text), 0) << text;
        return formula;
    }

    // Compiles and returns the tree dump; "error N" for the first error.
    std::string TreeOf(const std::string& text)
    {
        CExpression e;
        if (e.Compile(text) != 0)
            return "error " + std::to_string(GetErrorAt(0)->code);
        return Dump(e.GetTree());
    }

    int FirstError(const std::string& text)
    {
        CExpression e;
        e.Compile(text);
        return GetErrorCount() ? GetErrorAt(0)->code : 0;
    }

    CMapVariabile formulas, variables, functions;
};

} // namespace formula::test
