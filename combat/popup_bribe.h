#pragma once
// The bribe popup: a police search found more illegal goods than the spatial warp hides, and the
// officer offers to forget it for 500 credits per search that ever found some (`bribes`). "pay"
// keeps the cargo; "don't" costs the hold, a fine and police reputation.
#include <string>

namespace quorvane {

// Shows the offer over the combat screen, with "pay" and "don't"; the journey goes on with
// (systemName, dist) in the outcome popup that either leads to.
void popupBribe(const std::string& systemName, int dist, const std::string& title, const std::string& description);
// Removes the popup; the journey step goes on in the outcome popup that follows.
void unloadPopupBribe();

}  // namespace quorvane
