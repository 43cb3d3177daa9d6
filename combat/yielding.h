#pragma once
// The combat screen's "yield", "submit" and "board" buttons, on release: each settles the
// encounter through the rules of combat/yield_rules.h and opens the popup that follows (the
// outcome popup, or the bribe popup for a search that finds illegal goods the credits can buy
// off).
namespace quorvane {

void onYieldButtonEvent();
void onSubmitButtonEvent();
void onBoardButtonEvent();

}  // namespace quorvane
