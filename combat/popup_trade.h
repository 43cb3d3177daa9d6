#pragma once
// The trader exchange: a trader met on the way hails the ship and makes one offer, priced from
// the goods' galactic average prices: he buys all of one good the player holds, sells a few units
// of a good, or now and then sells illegal goods cheaply. "yes" takes it, "no" declines.
#include <string>

namespace quorvane {

struct TraderOffer {
  std::string text = "Error! Desc not set!";
  std::string good = "Water";
  int quantity = 0;   // units moving into the hold; negative when the player sells
  int unitPrice = 0;  // credits per unit
  // False for an offer the player cannot pay for: the popup then shows only "okay".
  bool acceptable = true;
};

// The three kinds of offer, from the current hold and credits.
TraderOffer traderBuyFromPlayer();
TraderOffer traderSellToPlayer();
TraderOffer traderSellIllegalToPlayer();
// Which kind the trader makes: he buys when the hold has no free space, sells when it is empty,
// and otherwise draws from 1 to 11 (1-5 buys, 6-10 sells, 11 sells illegal goods).
TraderOffer traderMakeOffer();
// "yes": the units and the credits change hands and the good's average price paid is updated.
// An empty offer, or one the credits no longer cover, changes nothing.
void traderAcceptOffer(const TraderOffer& offer);

// The "trade" button of the combat screen: trader reputation + 5 for trading, then the popup.
void onTradeButtonEvent();
// Builds a new offer and shows it over the combat screen: "yes" and "no", or only "okay" for an
// offer the credits do not cover.
void popupTrade(const std::string& systemName, int dist);
// Removes the popup, queues the next journey step and ends the current one.
void unloadPopupTrade(const std::string& systemName, int dist);

}  // namespace quorvane
