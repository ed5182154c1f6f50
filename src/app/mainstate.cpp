/*
 * Holds the one MainState, built when Main() is first called.
 */
#include "app/mainstate.h"

namespace vellory {

MainState& Main() {
  static MainState state;
  return state;
}

}  // namespace vellory
