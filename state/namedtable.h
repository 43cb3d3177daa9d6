#pragma once
// A table of records keyed by name that keeps the order in which the names were first added.
//
// Goods, systems, market entries and events are all looked up by their names, and the tables are
// small (at most 50 entries), so a vector searched front to back is both the simplest and the fastest
// container. Keeping insertion order makes the galaxy and the markets list in catalogue order.
//
//   NamedTable<int> stock;
//   stock["Water"] = 5;                 // adds "Water" at the end, or finds it
//   for (auto& [name, units] : stock) {} // in insertion order
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvane {

template <class Value>
class NamedTable {
 public:
  using Entry = std::pair<std::string, Value>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // The record of that name, added with its default value at the end when it is missing.
  Value& operator[](std::string_view name) {
    if (auto it = find(name); it != end()) return it->second;
    return entries_.emplace_back(std::string(name), Value{}).second;
  }

  // The record of that name; throws std::out_of_range when it is missing.
  Value& at(std::string_view name) { return const_cast<Value&>(std::as_const(*this).at(name)); }
  const Value& at(std::string_view name) const {
    auto it = find(name);
    if (it == end()) throw std::out_of_range("no entry named \"" + std::string(name) + "\"");
    return it->second;
  }

  iterator find(std::string_view name) {
    return std::find_if(begin(), end(), [&](const Entry& e) { return e.first == name; });
  }
  const_iterator find(std::string_view name) const {
    return std::find_if(begin(), end(), [&](const Entry& e) { return e.first == name; });
  }
  bool contains(std::string_view name) const { return find(name) != end(); }

  // The record of that name, or nullptr when it is missing.
  Value* get(std::string_view name) {
    auto it = find(name);
    return it == end() ? nullptr : &it->second;
  }
  const Value* get(std::string_view name) const {
    auto it = find(name);
    return it == end() ? nullptr : &it->second;
  }

  void erase(std::string_view name) {
    if (auto it = find(name); it != end()) entries_.erase(it);
  }
  // Removes every entry for which pred(name, value) is true, keeping the others in order.
  template <class Pred>
  void eraseIf(Pred pred) {
    std::erase_if(entries_, [&](const Entry& e) { return pred(e.first, e.second); });
  }

  // Puts the entries named in `names` first, in that order; any others follow in their own order.
  template <class Names>
  void arrange(const Names& names) {
    auto rank = [&names](const Entry& e) {
      auto found = std::find(std::begin(names), std::end(names), e.first);
      return static_cast<std::size_t>(std::distance(std::begin(names), found));
    };
    std::stable_sort(begin(), end(), [&](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
  }

  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void reserve(std::size_t n) { entries_.reserve(n); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // Two tables are equal when they hold the same names with equal records, whatever the order:
  // a table read back from a save file lists its names in the file's order.
  bool operator==(const NamedTable& other) const {
    if (size() != other.size()) return false;
    return std::all_of(begin(), end(), [&](const Entry& e) {
      const Value* mine = other.get(e.first);
      return mine && *mine == e.second;
    });
  }

 private:
  std::vector<Entry> entries_;
};

// A table is saved as one JSON object with a member per name, each holding the whole record.
// Declared here, defined in state/namedtable_json.h, so that a file that only holds tables need
// not compile the JSON library, and a file that converts one without that header fails to link
// instead of meeting the library's own conversion of containers.
template <class Value>
void to_json(nlohmann::json& j, const NamedTable<Value>& table);
template <class Value>
void from_json(const nlohmann::json& j, NamedTable<Value>& table);
template <class Value>
void readField(const nlohmann::json& j, const std::string& key, NamedTable<Value>& out);

}  // namespace quorvane
