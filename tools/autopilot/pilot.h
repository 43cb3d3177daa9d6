#pragma once
// The autopilot's hand and eyes: each step looks at what the screen shows, decides as a careful
// trader would and taps. It keeps its own notes (prices seen, ranges seen, its credits and
// upgrades as the screens last showed them); it never reads the game's records.
//
// Only the autopilot's own files include this; everyone else calls autopilot::run (autopilot.h).
// The pilot's handling of each screen is defined in a file of its own:
//   pilot.cpp         the hand, the eyes and the step that sends each screen to its handling
//   system_visit.cpp  the title menu, the old trader's dialog, the system and ship screens
//   missions.cpp      the mission log, the offers and what their texts name
//   market.cpp        selling the hold and buying the cargo the journey plans
//   tech_center.cpp   buying and selling upgrades
//   galaxy_chart.cpp  reading the map's markers and range, the chart kept of them, routes on it
//   journey.cpp       choosing the next system and jumping there
//   popups.cpp        encounters and popups
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/reading.h"
#include "tools/autopilot/strategy.h"
#include "tools/driver/shown.h"

namespace quorvane::autopilot {

// Under these credits, with nothing to sell, the pilot counts itself broke.
constexpr int kBrokeCredits = 500;
inline const std::vector<std::string> kCombatLabels = {"attack", "flee", "yield", "submit", "ignore", "trade", "board"};

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

inline float distance(platform::Vec2 a, platform::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

enum class Screen { Popup, Dialog, Title, Credits, System, Market, Tech, Ship, Map, Combat, Unknown };

// Where the autopilot is in its visit of a system.
enum class Visit { Sell, Tech, Map, Buy, Jump };

// A system's marker on the galaxy map, found by its label.
struct MarkerSeen {
  std::string system;
  const platform::DisplayObject* marker = nullptr;
  bool missionTarget = false;  // its label is green
};

// The jump range the map draws around the ship's system.
struct RangeCircle {
  platform::Vec2 centre;
  float radius = 0;
};

class Pilot {
 public:
  explicit Pilot(const Options& options) : options_(options) {}

  Report play();

 private:
  // ---- The hand and the eyes (pilot.cpp)
  void afterAction();
  void tapAtPoint(platform::Vec2 at, double seconds);
  void tap(const platform::DisplayObject& object);
  bool tapText(const std::string& text, const platform::DisplayObject& root);
  bool tapText(const std::string& text);
  void wheel(platform::Vec2 at, float delta);
  void wait();
  bool shows(const std::string& text, const platform::DisplayObject& root) const;
  bool shows(const std::string& text) const;
  const driver::ShownText* textContaining(const std::vector<driver::ShownText>& texts, const std::string& part) const;
  void stop(Ending ending, std::string why = {});
  std::string shownSummary() const;
  Screen identify() const;
  static bool isMarker(const platform::DisplayObject& object);
  void step();

  // ---- Title menu, dialog, system and ship screens (system_visit.cpp)
  void onTitle();
  void onDialog();
  std::string systemName() const;
  void arrive();
  void onSystem();
  std::vector<std::string> eventLinesShown() const;
  void onShip();
  void readReputation(const std::vector<driver::ShownText>& texts);

  // ---- Missions (missions.cpp)
  void readMissionLog();
  void readMissionText(const std::string& mission);
  void noteDelivery(const std::string& row);
  bool missionActive(const std::string& name) const;
  bool claimLeftUnpressed() const;
  void notePlanetPrice(const std::string& text);
  void noteTravelTarget(const std::string& text);
  std::string offerName(platform::Popup& popup) const;
  bool questFits(const std::string& text) const;
  void answerOffer(platform::Popup& popup, const std::string& text, bool storyline);
  void noteBeyond(const std::string& text);
  void noteMission(const std::string& what);

  // ---- Market (market.cpp)
  void readCreditsLine();
  std::vector<MarketRowSeen> rowsShown(const std::string& label) const;
  std::vector<MarketRowSeen> allRows(const std::string& label);
  void scrollListToTop(const std::string& label);
  bool tapRow(const std::string& label, const std::string& good);
  bool tradeAll(const std::string& action);
  bool enterAmount(int units, const std::string& action);
  int keptOf(const std::string& good) const;
  int heldOf(const std::string& good) const;
  void learnLevel(MarketSeen& market, const MarketRowSeen& row);
  void sellHold();
  std::string popupShownText() const;
  void recordMarket();
  void buyPlan();
  void buyReserved();
  void onMarket();

  // ---- Tech center (tech_center.cpp)
  std::vector<const platform::Image*> boxesOf(const std::string& row) const;
  void readLevels();
  void readTechCredits();
  bool pressForBox(const platform::Image& box, const std::string& button);
  bool buyNextLevel(const std::string& row);
  bool sellTopLevel(const std::string& row);
  bool broke() const;
  void sellForThePlanet();
  int planetResale() const;
  bool saving() const;
  void onTech();
  std::string upgradesText() const;

  // ---- Galaxy map: what it shows and the chart kept of it (galaxy_chart.cpp)
  std::vector<MarkerSeen> markersShown() const;
  std::optional<RangeCircle> rangeCircle() const;
  void zoomOut();
  void chartMarkers(const std::vector<MarkerSeen>& markers);
  std::optional<platform::Vec2> emptyBackdropPoint() const;
  void surveyGalaxy();
  std::vector<std::string> routeTo(const std::string& target) const;
  std::optional<std::string> firstHopTowards(const std::vector<std::string>& targets) const;
  std::vector<std::string> chartedSystems() const;

  // ---- The journey (journey.cpp)
  std::vector<std::string> missionTargets(const std::vector<MarkerSeen>& markers) const;
  std::vector<std::string> beyondTargets() const;
  std::vector<std::string> supplyTargets() const;
  std::optional<std::string> nextHop(const std::vector<MarkerSeen>& markers) const;
  bool planJourney();
  int tradingBudget() const;
  void onMap();
  void recordJump();

  // ---- Encounters and popups (popups.cpp)
  void onCombat();
  std::string popupText(platform::Popup& popup) const;
  void onPopup(platform::Popup& popup);
  void notePopupNews(platform::Popup& popup, const std::string& text);
  void answerTraderBid(platform::Popup& popup, const std::string& text);
  void closeAnyPopup();

  // ---- The run
  Options options_;
  Report report_;
  bool done_ = false, started_ = false;
  int idle_ = 0;  // waits in a row with nothing to press

  // ---- The visit of a system
  std::string here_;
  Visit visit_ = Visit::Sell;
  bool journeying_ = false, shipWanted_ = false, shipScreenWorks_ = false, declinedHere_ = false;
  std::map<std::string, int> eventsHere_;  // good -> the percent this system's events add
  Plan plan_;

  // ---- The ship as the screens last showed it
  int credits_ = 0, holdUsed_ = 0, holdSize_ = 0;
  std::map<std::string, int> held_;    // the hold as the sell tab last listed it
  std::map<std::string, int> levels_;  // tech row -> boxes owned
  std::string reputation_ = "-";

  // ---- Markets and the galaxy
  GalaxySeen seen_;
  std::map<std::string, platform::Vec2> chart_;  // every system seen on a map, on one chart
  float chartScale_ = 0, chartRange_ = 0;
  bool surveyed_ = false;

  // ---- Missions
  std::set<std::string> missionLog_;  // the ship screen's texts, the active missions' rows among them
  bool questHunting_ = false;
  std::map<std::string, int> lookedWithSpace_;  // system -> the most free space quests were looked for with
  std::set<std::string> staySystems_;           // the systems "Upgrade Navigation" wants left behind
  std::map<std::string, int> reserved_;         // goods the mission log's deliveries need, by good
  std::map<std::string, std::pair<std::string, int>> deliveryTargets_;  // system -> the good and units delivered there
  std::set<std::string> boughtForQuests_;                               // goods the quests taken need bought in markets
  std::set<std::string> namedTargets_;  // systems a mission text told the ship to travel to
  int planetCost_ = 0;                  // the planet's price, once its mission is taken
  std::string planetAt_;
  std::string claimAt_;  // where the bought planet is claimed

  // ---- Encounters
  bool inEncounter_ = false, fighting_ = false;
};

}  // namespace quorvane::autopilot
