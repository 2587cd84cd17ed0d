// Shared maps, the system functions and tree helpers for the formula engine tests.
#pragma once

#include "formula/data/KtDataSource.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/SystemFunctionTable.h"

#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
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

// While it lives the wide lanes are on or off as given, so the narrow loops run on this processor too.
class LanesForTests {
public:
    explicit LanesForTests(bool wide) { SetWideLanesForTests(wide); }
    ~LanesForTests() { SetWideLanesForTests(true); }
    LanesForTests(const LanesForTests&) = delete;
    LanesForTests& operator=(const LanesForTests&) = delete;
};

// The value of a formula's whole tree, evaluated with a frame that reports errors.
inline double EvaluateRoot(CExpression& e)
{
    ExpCalcContext frame(kFrameReportErrors);
    return e.Evaluate(e.GetTree(), &frame);
}

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearErrors();
        SetErrorWindow(nullptr);
        SetSharedMaps(&formulas, &variables, &functions);
        CMapVariabile* table = &functions;
        BuildSystemFunctions(table);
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

namespace formula::test {

// One bar as the tests write it; images are 40-byte records as the host hands them over.
struct Bar {
    uint32_t date = 0;
    int32_t open = 0, high = 0, low = 0, close = 0, amount = 0;
    uint32_t volume = 0;
    int32_t net = 0;
};

inline std::vector<uint8_t> BarImages(const std::vector<Bar>& bars)
{
    std::vector<uint8_t> out(bars.size() * kBarRecordSize, 0);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const uint32_t words[kBarFieldWords] = {b.date, uint32_t(b.open), uint32_t(b.high), uint32_t(b.low),
                                                uint32_t(b.close), uint32_t(b.amount), b.volume, uint32_t(b.net)};
        std::memcpy(out.data() + i * kBarRecordSize, words, sizeof words);
    }
    return out;
}

inline constexpr int32_t kStoredNone = 0x7FFFFFFF;

// n daily bars: close i (price unit 100), open i - 1, high i + 1, low i - 2; bar 5 has no close.
inline std::vector<Bar> DailyBars(int n)
{
    std::vector<Bar> bars(n);
    for (int i = 0; i < n; ++i) {
        Bar& b = bars[i];
        b.date = uint32_t(plat::addDays(20100101, i));
        b.open = (i - 1) * 100;
        b.high = (i + 1) * 100;
        b.low = (i - 2) * 100;
        b.close = i == 5 ? kStoredNone : i * 100;
        b.amount = i * 1000;
        b.volume = uint32_t(i * 10);
        b.net = 1000 + i;
    }
    return bars;
}

// The formula tests with 100 fixture bars in the engine's default data source.
class EvalTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        images = BarImages(DailyBars(kBars));
        source.LoadBars(images.data(), kBars, 1, 1, 0, 100, 2, kFieldAll, 0);
        SetDefaultDataSource(&source, 0);
    }
    void TearDown() override
    {
        SetDefaultDataSource(nullptr, 0);
        FormulaTest::TearDown();
    }

    // Compiles and computes the whole formula into the line (no range: sized by the result).
    bool Calc(const std::string& text, CLineProperty& line, int first = 0, int count = 0)
    {
        formula = std::make_unique<CExpression>();
        if (formula->Compile(text) != 0)
            return false;
        ClearErrors();
        return formula->CalcLine(&line, first, count, nullptr, nullptr) == 1;
    }

    static constexpr int kBars = 100;
    std::vector<uint8_t> images;
    CKtDataSource source;
    std::unique_ptr<CExpression> formula;
};

} // namespace formula::test
