#pragma once
// What the journey tests share: the forced draws of a journey's steps, put together from pieces,
// and what the save on disk says at the arrival.
//
//   jumpToCorvi(std::vector<int>{2, 5, 2, 1} + quiet(kQuietSteps));   // a search, then nothing
//   EXPECT_EQ(savedHeld("Water"), 0);
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage.h"

namespace quorvane::testing {

// The system the journeys fly to (police "Moderate", pirates "None", traders "High"), and the steps
// that are left after an encounter 19 AU out, up to the arrival.
inline constexpr const char* kDestination = "Corvi";
inline constexpr int kQuietSteps = 18;

// Steps that meet nobody: faction "pirate", meeting roll 1, for each step.
inline std::vector<int> quiet(int steps) { return std::vector<int>(static_cast<std::size_t>(2 * steps), 1); }

// One plan of draws after another.
inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A file of the save on disk, null when it is missing.
inline nlohmann::json savedFile(const std::string& file) {
  return nlohmann::json::parse(platform::readDataFile(file).value_or("null"));
}
inline int savedHeld(const std::string& good) { return savedFile("cargoTypes.json")[good]["quantity"].get<int>(); }
inline int savedPlayer(const std::string& field) { return savedFile("player.json")[field].get<int>(); }

}  // namespace quorvane::testing
