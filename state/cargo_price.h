#pragma once
// The local price of a good in a system. It reads the system's market and events, so it sits
// above the galaxy, apart from the catalogue and hold queries of state/cargo.h, which the galaxy
// itself uses.
#include <string_view>

namespace quorvane {

// The local price in whole credits of a good in a system: galactic average price × availability
// factor × event factor, in that order, in double precision, rounded down. Buying and selling use
// the same price.
int cargoGetSystemPrice(std::string_view systemName, std::string_view cargoName);

}  // namespace quorvane
