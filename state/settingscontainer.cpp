/*
 * Keeps the one settings record and converts it to and from JSON, both directions walking the same
 * list of fields.
 */
#include "state/settingscontainer.h"

#include "state/amounts.h"
#include "state/strictjson.h"

namespace quorvane {

SettingsRecord settings;

namespace {

// A field left out of this list would be neither saved nor loaded. Record is const when writing
// and mutable when reading.
template <class Record, class Visit>
void forEachSettingsField(Record& s, Visit&& visit) {
  visit("ignorePolice", s.ignorePolice);
  visit("ignorePirates", s.ignorePirates);
  visit("ignoreTraders", s.ignoreTraders);
  visit("ignoreTracker", s.ignoreTracker);
}

}  // namespace

void settingsIgnoreShipsThatLeaveYouAlone() {
  settings.ignorePolice = true;
  settings.ignoreTraders = true;
}

// ledgerCount lifts a negative counter to 0, so a caller must test for -1 before counting on.
void settingsMarkAutoIgnoreOffered() { settings.ignoreTracker = -1; }

void to_json(nlohmann::json& j, const SettingsRecord& s) {
  j = nlohmann::json::object();
  forEachSettingsField(s, [&](const char* key, const auto& value) { j[key] = value; });
}

void from_json(const nlohmann::json& j, SettingsRecord& s) {
  SettingsRecord parsed;
  forEachSettingsField(parsed, [&](const char* key, auto& value) { readField(j, key, value); });
  requireRange("ignoreTracker", parsed.ignoreTracker, -1, kCountCeiling);  // -1: the question was asked
  s = parsed;
}

}  // namespace quorvane
