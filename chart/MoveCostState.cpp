// The program-wide cost distribution state.
#include "chart/MoveCostState.h"

MoveCostState& GetMoveCostState()
{
    static MoveCostState state;
    return state;
}
