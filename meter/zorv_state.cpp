#include "zorv_state.h"

namespace zorv {

UnitState &state()
{
    static UnitState value;
    return value;
}

}  // namespace zorv
