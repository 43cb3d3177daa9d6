#pragma once
// The trader's offers: a trader met on the way makes one offer, priced from the goods' galactic
// average prices: he buys all of one good the player holds, sells a few units of a good, or now
// and then sells illegal goods cheaply. Rules over the hold and the credits, with their draws.
#include <string>

namespace quorvane {

struct TraderOffer {
  std::string text = "Error! Desc not set!";
  std::string good = "Water";
  int units = 0;      // units moving into the hold; negative when the player sells
  int unitPrice = 0;  // credits per unit
  // False for an offer the player cannot pay for: the popup then shows only "okay".
  bool acceptable = true;
};

// The three kinds of offer, from the current hold and credits.
TraderOffer traderBuyFromPlayer();
TraderOffer traderSellToPlayer();
TraderOffer traderSellIllegalToPlayer();
// "trade" pressed: traders think better of a captain who trades with them (+5 standing).
void traderChooseTrade();
// Which kind the trader makes: he buys when the hold has no free space, sells when it is empty,
// and otherwise draws from 1 to 11 (1-5 buys, 6-10 sells, 11 sells illegal goods).
TraderOffer traderMakeOffer();
// "yes": the units and the credits change hands and the good's average price paid is updated.
// An empty offer, or one the credits no longer cover, changes nothing.
void traderAcceptOffer(const TraderOffer& offer);

}  // namespace quorvane
