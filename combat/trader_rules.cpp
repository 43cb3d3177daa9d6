/*
 * Makes a trader's offer and later carries it out. traderMakeOffer picks the kind from the free
 * space and a draw, and the builders fill a TraderOffer without touching hold or credits. Only
 * traderAcceptOffer moves goods and money, using the sign of `units` for the direction. It checks
 * credits and quantities again, because the offer is plain data that may no longer fit the
 * player's state.
 */
#include "combat/trader_rules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "combat/encounter_rules.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"
#include "state/trade.h"

namespace quorvane {

namespace {

const std::vector<std::string> kIllegalGoods = {"Drones", "Biotics", "Firearms"};

// A price factor in tenths of the galactic average price.
struct PriceRange {
  // Both ends are included in the draw, so {8, 12} gives 80, 90, 100, 110 or 120 percent of the
  // average.
  int lowTenths;
  int highTenths;
};
constexpr PriceRange kBuyingRange{8, 12};
constexpr PriceRange kSellingRange{7, 12};
constexpr PriceRange kIllegalRange{5, 9};
constexpr int kMostUnitsSold = 10;
constexpr int kTradingTrust = 5;

const char* const kCannotAfford =
    "The trader proposes a trade to you, but you don't have enough credits to accept his offer.";

// The division drops the fraction: an average of 45 at 7 tenths is 315 / 10, so 31 credits. An
// average of 1 at 7 tenths comes out as 0, which makes the goods free. The product is formed in 64
// bits and clamped before it returns to int.
int drawUnitPrice(const std::string& good, PriceRange range) {
  const int tenths = platform::randomInt(range.lowTenths, range.highTenths);
  const std::int64_t price = std::int64_t{tenths} * cargoTypes[good].price / 10;
  return static_cast<int>(std::clamp<std::int64_t>(price, 0, INT32_MAX));
}

// The trader sells up to 10 units of `good` (never more than fit) at a price drawn from `range`;
// `sentence` is the offer up to the quantity.
TraderOffer sellOffer(const std::string& good, PriceRange range, const std::string& sentence) {
  TraderOffer offer;
  offer.good = good;
  // A draw of 8 with 3 units of free space offers 3. The quantity is drawn before the price, and
  // the good was drawn before either, which is the order that forced draws have to follow.
  offer.units = std::min(platform::randomInt(1, kMostUnitsSold), cargoGetRemainingSpace());
  offer.unitPrice = drawUnitPrice(good, range);
  // The whole lot must be affordable, with no smaller quantity tried: 10 units at 50 need 500
  // credits, so 500 passes and 499 does not. Widening one factor keeps the product from
  // overflowing.
  if (std::int64_t{offer.unitPrice} * offer.units > player.credits) {
    offer.text = kCannotAfford;
    offer.acceptable = false;
    return offer;
  }
  offer.text = sentence + std::to_string(offer.units) + " units of " + good + ", at a price of " +
               std::to_string(offer.unitPrice) + " credits each.";
  return offer;
}

}  // namespace

TraderOffer traderBuyFromPlayer() {
  TraderOffer offer;
  // Owned stock can be empty even in a full hold. The offer then keeps its default of 0 units,
  // which traderAcceptOffer treats as nothing to do.
  const std::vector<std::string> owned = cargoGetStockItemTypesOwned();
  if (owned.empty()) {
    offer.text =
        "The trader wishes to conduct business with you, but sees that your cargo hold is full of non-commerce "
        "goods.";
    return offer;
  }
  offer.good = combatDrawFrom(owned);
  offer.unitPrice = drawUnitPrice(offer.good, kBuyingRange);
  const CargoRecord& cargo = cargoTypes[offer.good];
  // The whole stack is on offer: 12 units held become -12, and the minus sign marks a sale by the
  // player.
  offer.units = -cargo.quantity;
  offer.text =
      "The trader looks through your cargo manifest, perusing the types of cargo you have. Finally, he makes you "
      "an offer: He\u2019ll buy all of your " +
      offer.good + " at " + std::to_string(offer.unitPrice) + " credits each. (You paid an average of about " +
      std::to_string(cargo.averagePaid) + " credits each.)";
  return offer;
}

TraderOffer traderSellToPlayer() {
  return sellOffer(combatDrawFrom(droppableList), kSellingRange,
                   "The trader checks his manifest list, then offers you a deal: He'll sell you ");
}

TraderOffer traderSellIllegalToPlayer() {
  return sellOffer(combatDrawFrom(kIllegalGoods), kIllegalRange,
                   "The trader is afraid the police will soon search his cargo holds, and wants to dump his "
                   "illegal goods. He's willing to do it for a price below the galactic average! He'll sell you ");
}

void traderChooseTrade() { ledgerChangeStanding(player.traderTrust, kTradingTrust); }

TraderOffer traderMakeOffer() {
  const int space = cargoGetRemainingSpace();
  // The two extremes are settled without a draw, so forced draws for them start with the good.
  // Illegal goods are therefore offered only to a partly filled hold.
  if (space <= 0) return traderBuyFromPlayer();
  if (space == playerGetCargoSize()) return traderSellToPlayer();
  // Out of 11 equally likely results, five buy, five sell and one sells illegal goods.
  const int kind = platform::randomInt(1, 11);
  if (kind <= 5) return traderBuyFromPlayer();
  if (kind <= 10) return traderSellToPlayer();
  return traderSellIllegalToPlayer();
}

namespace {

// The trader sells: a purchase like the market's, except that units he gives away free leave the
// average price paid as it was.
void buyFromTrader(CargoRecord& cargo, int units, int unitPrice) {
  // Refuses the whole purchase if the credits fall short or the stack would pass the int limit.
  // Subtracting from INT32_MAX, where adding to the quantity could overflow, keeps the test itself
  // in range.
  if (std::int64_t{unitPrice} * units > player.credits || units > INT32_MAX - cargo.quantity) return;
  if (unitPrice > 0) return tradeBuyAtPrice(cargo, units, unitPrice);
  ledgerAddToHold(cargo, units);
}

// The trader buys all of a good: a sale like the market's, except that emptying the stack resets
// its average price paid.
void sellToTrader(CargoRecord& cargo, std::int64_t units, int unitPrice) {
  // A stack that has shrunk below the offered amount cancels the sale; nothing is sold in part.
  // Passing this test also means `units` fits the int cast below.
  if (units > cargo.quantity) return;
  tradeSellAtPrice(cargo, static_cast<int>(units), unitPrice);
  if (cargo.quantity == 0) ledgerSetAveragePaid(cargo, 0);
}

}  // namespace

void traderAcceptOffer(const TraderOffer& offer) {
  CargoRecord* cargo = cargoTypes.get(offer.good);
  // An unknown good ends the deal before credits or hold are touched.
  if (!cargo) return;
  if (offer.units > 0) buyFromTrader(*cargo, offer.units, offer.unitPrice);
  // Widened before the sign is flipped, since negating the lowest int would overflow. An offer of
  // 0 units matches neither test.
  if (offer.units < 0) sellToTrader(*cargo, -std::int64_t{offer.units}, offer.unitPrice);
}

}  // namespace quorvane
