#include "state/strictjson.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace quorvane {
namespace {

using nlohmann::json;

// A whole-number field read from a save file: in range it is read, anything else is refused. The
// far-out numbers are the ones that used to be converted to an integer before their range was
// checked, which is undefined behaviour (the sanitizer build stops on it).
TEST(StrictJsonTest, WholeNumbersAreCheckedBeforeTheyAreConverted) {
  struct Case {
    const char* name;
    json value;
    std::optional<int> read;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"integer", 4000, 4000},
      {"fraction-free double", 4000.0, 4000},
      {"negative zero", -0.0, 0},
      {"largest int", INT_MAX, INT_MAX},
      {"smallest int", INT_MIN, INT_MIN},
      {"largest int as double", static_cast<double>(INT_MAX), INT_MAX},
      {"one above int", static_cast<long long>(INT_MAX) + 1, std::nullopt},
      {"one below int", static_cast<long long>(INT_MIN) - 1, std::nullopt},
      {"2^63 as unsigned", 9223372036854775808ull, std::nullopt},
      {"largest unsigned", ULLONG_MAX, std::nullopt},
      {"2^63 as double", 9223372036854775808.0, std::nullopt},
      {"-2^63 as double", -9223372036854775808.0, std::nullopt},
      {"1e19", 1e19, std::nullopt},
      {"1e300", 1e300, std::nullopt},
      {"-1e300", -1e300, std::nullopt},
      {"fraction", 2.5, std::nullopt},
      {"tiny fraction", 1e-300, std::nullopt},
      {"flag", true, std::nullopt},
      {"text", "5", std::nullopt},
      {"null", nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json record = {{"credits", c.value}};
    int out = -7;
    if (c.read) {
      readField(record, "credits", out);
      EXPECT_EQ(out, *c.read);
    } else {
      EXPECT_THROW(readField(record, "credits", out), SaveFormatError);
      EXPECT_EQ(out, -7) << "a refused field leaves the target alone";
    }
  }
}

}  // namespace
}  // namespace quorvane
