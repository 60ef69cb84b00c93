/*
 * One shared UnitState, built on first use; resetState restores defaults.
 */
#include "zorv_state.h"

namespace zorv {

UnitState &state()
{
    static UnitState value;
    return value;
}

void resetState() { state() = UnitState{}; }

}  // namespace zorv
