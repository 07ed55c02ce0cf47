#pragma once

#include "common/app_services.h"

namespace qor {

// The real-time loop's first passes: begun as the clock first starts,
// counted at each pass, over after the third. The orders read them under
// their own names (the start-pass flags), set here too, so that every loop
// that plays a scenario (the game's, the runner's) runs the orders'
// start-pass work alike.
inline void MirrorFirstPasses(AppState& state) {
  state.startPass = state.firstPasses != 0;
  state.startPassCounter = state.firstPassCounter;
}

inline void BeginFirstPasses(AppState& state) {
  state.firstPasses = 1;
  state.firstPassCounter = -1;
  MirrorFirstPasses(state);
}

inline void CountFirstPass(AppState& state) {
  if (state.firstPasses && ++state.firstPassCounter == 2) {
    state.firstPasses = 0;
    state.firstPassCounter = 0;
  }
  MirrorFirstPasses(state);
}

}  // namespace qor
