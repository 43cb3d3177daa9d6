// Amounts typed on the keyboard into the buy and sell popups, as a desktop player types them: no
// tap on the field first, the selected "1" replaced by the first digit, Backspace deleting, Enter
// submitting the field as the keypad's key does (the entry brought into 1..limit) and, with the
// field no longer edited, pressing "buy" or "sell". The buttons' own counter is left alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/market/market_fixture.h"

namespace quorvane::testing {
namespace {

// Keys typed in the popup just opened, what the field then shows, and what the final Enter trades.
struct TypedAmount {
  const char* name;
  std::vector<int> keys;
  std::string shown;
  int traded;
};

constexpr int kEnter = SDLK_RETURN;

const TypedAmount kTypedAmounts[] = {
    {"EnterAtOnceTradesTheOne", {}, "1", 1},
    {"ADigitReplacesTheOne", {SDLK_4, kEnter}, "4", 4},
    {"KeypadDigitsAndKeypadEnter", {SDLK_KP_3, SDLK_KP_ENTER}, "3", 3},
    {"TwoDigitsAboveTheLimitSubmitAsTheLimit", {SDLK_1, SDLK_2, kEnter}, "7", 7},
    {"ZeroSubmitsAsOne", {SDLK_0, kEnter}, "1", 1},
    {"BackspaceEmptiesTheSelectedOne", {SDLK_BACKSPACE}, "", -1},
    {"AnEmptiedFieldSubmitsAsOne", {SDLK_BACKSPACE, kEnter}, "1", 1},
    {"BackspaceDeletesTheLastDigit", {SDLK_6, SDLK_5, SDLK_BACKSPACE, kEnter}, "6", 6},
    {"LettersAndSpaceTypeNothing", {SDLK_a, SDLK_SPACE, SDLK_MINUS, SDLK_5, SDLK_SPACE, kEnter}, "5", 5},
    {"TypingAfterASubmitTypesOn", {SDLK_2, kEnter, SDLK_BACKSPACE, SDLK_5, kEnter}, "5", 5},
};

class TypedAmountTest : public MarketScreen, public ::testing::WithParamInterface<TypedAmount> {
 protected:
  void typeAndCheck() {
    for (int key : GetParam().keys) app.pressKey(key);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(fieldText(), GetParam().shown);
    if (GetParam().traded < 0) {
      EXPECT_TRUE(quantityField()->editing()) << "still typing";
      return;
    }
    EXPECT_FALSE(quantityField()->editing()) << "the entry was submitted";
    app.pressKey(kEnter);
    EXPECT_FALSE(popupShown());
  }
};

// Water at 21 cr, 7 in stock, 1000 credits and 15 free units: a limit of 7.
TEST_P(TypedAmountTest, BuysWhatWasTypedWithinTheLimit) {
  market({{"Water", "Rare", 7}});
  hold("Food Packs", 5);
  player.credits = 1000;
  openMarket();
  tapRowButton("Water");
  typeAndCheck();
  const int traded = std::max(GetParam().traded, 0);
  EXPECT_EQ(cargoTypes.at("Water").quantity, traded);
  EXPECT_EQ(player.credits, 1000 - 21 * traded);
  EXPECT_EQ(stockOf("Water").inStock, 7 - traded);
}

// Seven held: the same limit for the sale.
TEST_P(TypedAmountTest, SellsWhatWasTypedWithinTheHold) {
  market({{"Water", "Rare", 0}});
  hold("Water", 7, 10);
  player.credits = 0;
  openMarket();
  app.tap("Sell");
  tapRowButton("Water");
  typeAndCheck();
  const int traded = std::max(GetParam().traded, 0);
  EXPECT_EQ(cargoTypes.at("Water").quantity, 7 - traded);
  EXPECT_EQ(player.credits, 21 * traded);
  EXPECT_EQ(stockOf("Water").inStock, traded);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedAmountTest, ::testing::ValuesIn(kTypedAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

using TypedAmountButtons = MarketScreen;

// "+" writes its counter into the field and leaves the opening's selection; typing leaves the
// counter alone.
TEST_F(TypedAmountButtons, TheCounterIsNotTypedInto) {
  market({{"Water", "Rare", 7}});
  openMarket();
  tapRowButton("Water");
  app.tap("+");
  EXPECT_EQ(fieldText(), "2");
  app.pressKey(SDLK_5);
  EXPECT_EQ(fieldText(), "5") << "the counter's value was still selected";
  app.pressKey(SDLK_6);
  app.pressKey(kEnter);
  EXPECT_EQ(fieldText(), "7") << "56 is above the limit";
  app.tap("+");
  EXPECT_EQ(fieldText(), "3") << "the counter was 2";
  app.pressKey(SDLK_1);
  EXPECT_EQ(fieldText(), "31") << "once typed, the field is typed on";
}

TEST_F(TypedAmountButtons, ATapOnTheFieldEditsAsEver) {
  market({{"Water", "Rare", 7}});
  openMarket();
  tapRowButton("Water");
  tapField();
  app.pressKey(SDLK_5);
  EXPECT_EQ(fieldText(), "15") << "a tapped field is typed on, not replaced";
  app.tap("DEL");
  app.tap("3");
  app.tap("OK");
  EXPECT_EQ(fieldText(), "7");
}

// A message over the popup takes the keys: nothing beneath it is typed into or pressed.
TEST_F(TypedAmountButtons, AMessageOverThePopupTakesTheKeys) {
  market({{"Water", "Rare", 7}});
  openMarket();
  tapRowButton("Water");
  popupInfo("Notice", "Read me.");
  for (int key : {SDLK_4, SDLK_BACKSPACE, SDLK_RETURN, SDLK_SPACE}) app.pressKey(key);
  EXPECT_EQ(fieldText(), "1");
  EXPECT_FALSE(quantityField()->editing());
  EXPECT_EQ(cargoTypes.at("Water").quantity, 0);
  app.pressKey(SDLK_ESCAPE);  // closes the message
  app.pressKey(SDLK_4);
  EXPECT_EQ(fieldText(), "4");
}

}  // namespace
}  // namespace quorvane::testing
