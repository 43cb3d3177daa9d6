#pragma once
// The built-in catalogue of goods from which initCargo builds `cargoTypes`.
#include <string_view>
#include <vector>

namespace quorvane {

struct CargoCatalogueEntry {
  std::string_view name;
  int price;
  std::vector<std::string_view> groups;  // the group flags that are true
  std::string_view desc;
};

// The 16 goods: the 13 trade goods, then the 3 quest goods.
extern const std::vector<CargoCatalogueEntry> cargoCatalogue;

}  // namespace quorvane
