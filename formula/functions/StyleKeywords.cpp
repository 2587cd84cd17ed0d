#include "formula/functions/StyleKeywords.h"

#include "formula/engine/NodeElement.h"
#include "formula/functions/FunctionArgs.h"

#include <cmath>

namespace formula {

namespace {

// The low byte of the integer part, toward zero; two's complement for negative parts.
uint32_t LowByte(double v)
{
    const double t = std::trunc(v);
    if (!(std::fabs(t) < 9.2e18))
        return 0;
    return uint32_t(uint64_t(int64_t(t)) & 0xFF);
}

} // namespace

uint32_t ComposeColour(double red, double green, double blue)
{
    return LowByte(blue) * 65536u + LowByte(green) * 256u + LowByte(red);
}

DoubleValue* FunRgb(DoubleValue* result, CExpression* e, FunctionParam* args, ExpCalcContext* frame, int* kind)
{
    result->value = 0.0;
    result->handle = 0;
    if (!args || args->arguments.Count() < 2) {
        if (kind)
            *kind = 0;
        return result;
    }
    nodElement* nodes[3] = {ArgumentAt(args, 0), ArgumentAt(args, 1), ArgumentAt(args, 2)};
    if (!e || !nodes[0] || !nodes[1] || !nodes[2])
        return result;
    // Blue first, then green, then red, each in place.
    const double blue = EvaluateInPlace(e, nodes[2], frame);
    const double green = EvaluateInPlace(e, nodes[1], frame);
    const double red = EvaluateInPlace(e, nodes[0], frame);
    result->value = ComposeColour(red, green, blue);
    return result;
}

} // namespace formula
