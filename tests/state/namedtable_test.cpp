// The named table's rearranging: the order the loader restores after reading a save.
#include "state/namedtable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {
namespace {

// Lists the names in iteration order, which is the order arrange sets.
std::vector<std::string> namesOf(const NamedTable<int>& table) {
  std::vector<std::string> names;
  for (const auto& [name, value] : table) names.push_back(name);
  return names;
}

TEST(NamedTableTest, ArrangeFollowsTheGivenNamesAndKeepsTheOthersInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> table;
    std::vector<std::string_view> order;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"alphabetical back to catalogue order",
       {"Cas", "Pegasi", "Sol"},
       {"Sol", "Cas", "Pegasi"},
       {"Sol", "Cas", "Pegasi"}},
      {"names not in the table are passed over", {"Cas", "Sol"}, {"Vega", "Sol", "Cas"}, {"Sol", "Cas"}},
      {"unnamed entries follow, in their own order",
       {"Zed", "Cas", "Abe", "Sol"},
       {"Sol", "Cas"},
       {"Sol", "Cas", "Zed", "Abe"}},
      {"an empty order changes nothing", {"Cas", "Sol"}, {}, {"Cas", "Sol"}},
      {"an empty table stays empty", {}, {"Sol"}, {}},
  };
  for (const Case& c : cases) {
    NamedTable<int> table;
    // Each value is the entry's index in the starting table, so in the first case "Sol" holds 2
    // and must still hold 2 once it has moved to the front.
    for (std::size_t i = 0; i < c.table.size(); ++i) table[c.table[i]] = static_cast<int>(i);
    table.arrange(c.order);
    EXPECT_EQ(namesOf(table), c.expected) << c.name;
    // The order of names alone would pass even if arrange moved the names and left the values
    // behind, so each value is looked up again by its name.
    for (std::size_t i = 0; i < c.table.size(); ++i) EXPECT_EQ(table.at(c.table[i]), static_cast<int>(i)) << c.name;
  }
}

}  // namespace
}  // namespace quorvane
