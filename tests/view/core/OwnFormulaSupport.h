// Formulas a page test owns and enters in the formula map by their typed names.
#pragma once

#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"

#include <cstdint>
#include <string>

namespace ownformula {

// A compiled formula, of kind 1 unless another is given.
class OwnFormula : public formula::CExpression {
public:
    explicit OwnFormula(const std::string& name, std::uint8_t kind = 1)
    {
        SetKind(kind);
        SetName(name);
        Compile("1;");
    }
};

// A map value showing a formula the test owns.
class OwnValue : public formula::CExpValue {
public:
    explicit OwnValue(formula::CExpression* formula) { SetFormula(formula); }
    ~OwnValue() override { SetFormula(nullptr); }
};

} // namespace ownformula
