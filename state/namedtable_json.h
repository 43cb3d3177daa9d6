#pragma once
// How a NamedTable reads and writes JSON (declared in state/namedtable.h): the files that save or
// load tables include this one.
#include <exception>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "state/namedtable.h"
#include "state/strictjson.h"

namespace quorvane {

// A table is saved as one JSON object with a member per name, each holding the whole record.
template <class Value>
void to_json(nlohmann::json& j, const NamedTable<Value>& table) {
  j = nlohmann::json::object();
  for (const auto& [name, value] : table) j[name] = value;
}

// Strict: anything but an object, or a member whose record does not read, throws and leaves `table`
// unchanged.
template <class Value>
void from_json(const nlohmann::json& j, NamedTable<Value>& table) {
  if (!j.is_object()) throw SaveFormatError("expected an object of named records");
  NamedTable<Value> parsed;
  parsed.reserve(j.size());
  for (const auto& item : j.items()) {
    try {
      parsed[item.key()] = item.value().template get<Value>();
    } catch (const std::exception& e) {
      throw SaveFormatError("\"" + item.key() + "\": " + e.what());  // names the damaged record
    }
  }
  table = std::move(parsed);
}

// A record's field holding a table, read strictly (see state/strictjson.h).
template <class Value>
void readField(const nlohmann::json& j, const std::string& key, NamedTable<Value>& out) {
  const nlohmann::json& member = requireMember(j, key);
  try {
    out = member.template get<NamedTable<Value>>();
  } catch (const SaveFormatError& e) {
    throw SaveFormatError("field \"" + key + "\": " + e.what());
  }
}

}  // namespace quorvane
