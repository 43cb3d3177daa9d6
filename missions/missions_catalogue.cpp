// The mission catalogue: the 23 missions with their rules and texts, and the victory hook that the
// last storyline mission's reward calls.
#include <algorithm>
#include <utility>

#include "flow/navigation.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "state/cargo.h"
#include "state/ledger.h"
#include "state/playerStats.h"

namespace quorvane {
namespace {

using Test = std::function<bool()>;
using Action = std::function<void()>;

// ---- Start and end tests. They only read. ----

Test always() {
  // An always-true test has to be a real function, because the mission search treats an empty one
  // as failing.
  return [] { return true; };
}
// For storyline missions, which only the reward of the mission before them activates.
Test never() {
  return [] { return false; };
}
Test dockedAt(std::string system) {
  // The location is read each time the test runs, not when the catalogue is built. The name is
  // captured by value because the test outlives this call.
  return [system] { return player.location == system; };
}
Test dockedAtNoneOf(std::vector<std::string> systems) {
  // True when the search reaches the end of the list: with Sol, Cas, Pegasi and Corvi listed,
  // being at Vega passes and being at Cas fails.
  return [systems] { return std::find(systems.begin(), systems.end(), player.location) == systems.end(); };
}
Test freeSpaceAtLeast(int units) {
  // An exact fit is enough: a load of 5 passes with 5 units free and fails with 4.
  return [units] { return cargoGetRemainingSpace() >= units; };
}
Test carriesAtLeast(std::string good, int units) {
  return [good, units] { return cargoGetQuantity(good) >= units; };
}
// The mission is looked up by name at each run, so a test can be built before the mission it names
// is in the table. A name that is not found makes the test false.
Test missionIs(std::string mission, std::string status) {
  return [mission, status] {
    const MissionRecord* record = missionList.get(mission);
    return record && record->missionStatus == status;
  };
}
Test allOf(std::vector<Test> tests) {
  // Tests run in list order and stop at the first that fails. An empty list would hold.
  return [tests] { return std::all_of(tests.begin(), tests.end(), [](const Test& t) { return t(); }); };
}

// ---- Acceptance actions and rewards. ----

Action nothing() {
  return [] {};
}
Action addCredits(int credits) {
  return [credits] { ledgerEarn(credits); };
}
Action takeCredits(int credits) {
  // As with the other actions, the credits move when the returned function runs; building the
  // catalogue leaves the ledger alone.
  return [credits] { ledgerPay(credits); };
}
// Sets the status directly and does not run the target's startEvents. The storyline missions
// activated this way have no start action, so one added to them would need another route. An
// unknown name is ignored without a message.
Action activate(std::string mission) {
  return [mission] {
    if (MissionRecord* record = missionList.get(mission)) record->missionStatus = kMissionActive;
  };
}

// Changes the hold's count of a good through the ledger.
template <class Change>
Action changeCargo(std::string good, Change change) {
  // The good is looked up when the action runs, and an unknown name prints an error and leaves the
  // hold alone. `change` receives the record by reference and is expected to go through the ledger
  // functions.
  return [good, change] {
    if (CargoRecord* record = cargoTypes.get(good))
      change(*record);
    else
      platform::consoleError("Invalid cargo type (" + good + ") in a mission action (missions)");
  };
}
// Replaces the count whatever it was, unlike addCargo and takeCargo, which change it by `units`.
Action setCargo(std::string good, int units) {
  return changeCargo(std::move(good), [units](CargoRecord& record) { ledgerSetHold(record, units); });
}
Action addCargo(std::string good, int units) {
  return changeCargo(std::move(good), [units](CargoRecord& record) { ledgerAddToHold(record, units); });
}
Action takeCargo(std::string good, int units) {
  return changeCargo(std::move(good), [units](CargoRecord& record) { ledgerTakeFromHold(record, units); });
}
Action inOrder(std::vector<Action> actions) {
  // The actions are copied into the closure and run in the order listed, each one seeing the
  // effects of those before it.
  return [actions] {
    for (const Action& a : actions) a();
  };
}

// Used directly as the reward of "Claim Planet". It changes no status itself, so the mission is
// still active afterwards and can be claimed again if no victory popup was opened.
void claimPlanet() {
  if (!runHandOff(navigation().openVictory))
    platform::consoleError("(no victory popup) reward of \"Claim Planet\" in missions");
}

// ---- The catalogue. ----

// One mission as addMission takes it.
struct CatalogueRow {
  // The name is the table key as well as the title. The tests and activate() find missions by this
  // exact text, and saved statuses are matched by it, so a rename has to be made in each place
  // that spells it out.
  std::string name;
  std::string shortDescription;
  std::string description;
  // The defaults describe a quest that is neither offered nor finished and whose actions do
  // nothing, so a row names only what differs. Designated initialisers must follow the order of
  // these fields.
  std::string missionStatus = kMissionInactive;
  std::string missionType = kMissionTypeQuest;
  // A row without a start test is not offered; storyMission relies on this.
  Test startRequirements = never();
  Action startEvents = nothing();
  // Left empty, the mission highlights no system on the map, as with the bounties.
  std::vector<std::string> targetSystems{};
  Test endRequirements = never();
  // Stays empty only for "Claim Planet", whose reward runs straight from the mission button
  // without a completion popup.
  std::string completedDescription{};
  Action setRewards = nothing();
};

// A closing text for a reward that adds credits: the text, an empty line, then the amount.
std::string withReward(std::string closing, int credits) {
  // The callers pass the same figure to addCredits, so the closing text and the sum paid agree.
  // The "Payment: ..." sentence in a description is typed by hand and must be changed along with
  // the payment.
  return closing + "\n\nReward: " + std::to_string(credits) + " credits";
}

// A quest whose goods are put in the hold on acceptance and delivered by docking at `to`.
// `load` is how they come aboard (set or added), `unload` how they leave.
struct CourierJob {
  // Rows fill these by position: name, system of departure, good, units, destination, payment,
  // then the two texts. The first three are all strings, so a mix-up compiles.
  std::string name, from, good;
  // Serves as the free space needed for the offer and as the amount loaded; the slots named in the
  // description are typed separately.
  int units;
  std::string to;
  int payment;
  std::string description, closing;
};
// The offer needs the player docked at `from`, the extra test to hold and room for the whole load.
// With 15 crates and 14 free units the quest is held back until space is made. Arriving at `to` is
// the whole end test; the reward then pays first and unloads second.
CatalogueRow courierQuest(const CourierJob& job, Test extraStart, Action load, Action unload) {
  return {.name = job.name,
          .shortDescription = job.name,
          .description = job.description,
          .startRequirements = allOf({dockedAt(job.from), std::move(extraStart), freeSpaceAtLeast(job.units)}),
          .startEvents = std::move(load),
          .targetSystems = {job.to},
          .endRequirements = dockedAt(job.to),
          .completedDescription = withReward(job.closing, job.payment),
          .setRewards = inOrder({addCredits(job.payment), std::move(unload)})};
}
// Research Equipment is set on acceptance and set back to 0 on delivery.
CatalogueRow researchQuest(const CourierJob& job, Test extraStart) {
  // Setting the count works because the second research quest waits for the first to be completed:
  // its 15 crates do not overwrite the 5 of a delivery still under way.
  return courierQuest(job, std::move(extraStart), setCargo(job.good, job.units), setCargo(job.good, 0));
}
// Fabrication Kits and Designer Clothing are added and taken away, so several such jobs can share
// the hold.
CatalogueRow cargoQuest(const CourierJob& job) {
  // With the 10 kits for Chara and the 15 for Alya aboard, the hold has 25; delivering at Chara
  // takes 10 and leaves the 15 that Alya is waiting for.
  return courierQuest(job, always(), addCargo(job.good, job.units), takeCargo(job.good, job.units));
}

// A quest for goods the player buys: offered when `start` holds, done when docked at `at` with
// enough of them, which are then taken away.
struct PurchaseJob {
  // The short description is separate from the name here, so that it can state the amount, as in
  // "Deliver 10 Spice To Cygni".
  std::string name, shortDescription, at, good;
  int units, payment;
  std::string description, closing;
};
// No start action is given, since nothing is loaded on acceptance. Having more than needed is
// fine: with 12 Spice and a job for 10, 2 stay aboard. Goods already in the hold count, so a
// player who accepts at the destination with enough of them can collect the reward at once.
CatalogueRow purchaseQuest(const PurchaseJob& job, Test start) {
  return {.name = job.name,
          .shortDescription = job.shortDescription,
          .description = job.description,
          .startRequirements = std::move(start),
          .targetSystems = {job.at},
          .endRequirements = allOf({dockedAt(job.at), carriesAtLeast(job.good, job.units)}),
          .completedDescription = withReward(job.closing, job.payment),
          .setRewards = inOrder({addCredits(job.payment), takeCargo(job.good, job.units)})};
}

// A pirate bounty: counts every pirate destroyed in the game, also before it was accepted.
CatalogueRow bountyQuest(std::string name, int offeredAt, int target, int payment, std::string description,
                         std::string closing) {
  // The name is used twice, so it is copied, not moved. Both tests compare the running total: with
  // thresholds 5 and 10, a player with 7 kills gets the offer and needs 3 more, while one with 12
  // is done on accepting.
  return {.name = name,
          .shortDescription = name,
          .description = std::move(description),
          .startRequirements = [offeredAt] { return player.piratesKilled >= offeredAt; },
          .endRequirements = [target] { return player.piratesKilled >= target; },
          .completedDescription = withReward(std::move(closing), payment),
          .setRewards = addCredits(payment)};
}

// A storyline mission: offered never, done when `end` holds, its reward pays and activates the next.
CatalogueRow storyMission(std::string name, std::string description, Test end, int payment, std::string next,
                          std::string closing) {
  // The start test keeps its default, so the mission waits for its predecessor's reward. `next`
  // must match a mission name exactly, or the chain stops here without a message. The next mission
  // becomes active during the reward, just before missionCollectReward marks this one completed.
  return {.name = name,
          .shortDescription = name,
          .description = std::move(description),
          .missionType = kMissionTypeMission,
          .endRequirements = std::move(end),
          .completedDescription = withReward(std::move(closing), payment),
          .setRewards = inOrder({addCredits(payment), activate(std::move(next))})};
}

// The vector order becomes the table order and so the order of search and log. The links
// themselves are the names passed as `next`, so inserting a mission means changing the one before
// it as well.
std::vector<CatalogueRow> storyline() {
  CatalogueRow tutorial = storyMission(
      "Complete Tutorial",
      "Get to know your new ship. Look around the market, the tech center and the ship status screen, then "
      "choose a system on the galaxy map and make your first jump.",
      [] { return player.jumps > 0; }, 1000, "Upgrade Navigation",
      "A message from the Old Trader:\n\n"
      "“First jump done and the ship’s still in one piece. Good. Stay in the inner systems for a while and "
      "trade between them until you’ve put a few credits by. Then buy yourself a navigation upgrade and "
      "head further out: the rest of the galaxy is where the real money is. Here’s a little something to "
      "get you started. Don’t spend it all at once.”");
  // Replaces the name that storyMission used as short description: the log row reads "Explore
  // Ship" while the key stays "Complete Tutorial".
  tutorial.shortDescription = "Explore Ship";
  // The chain needs one active mission to begin with; the later ones are activated by the reward
  // before them.
  tutorial.missionStatus = kMissionActive;
  // Start tests are run for inactive missions only, so this one is not consulted while the
  // tutorial is active.
  tutorial.startRequirements = always();

  // Both conditions must hold at the same moment. With the upgrade bought but the ship docked at
  // Cas the mission is not done; docking at Vega afterwards completes it.
  CatalogueRow navigation = storyMission(
      "Upgrade Navigation",
      "Trade in the inner systems until you can afford a navigation upgrade from a tech center. Then use "
      "the extra range to jump beyond Sol, Cas, Pegasi and Corvi, out to the rest of the galaxy.",
      allOf({[] { return player.upgradeNavigation > 0; }, dockedAtNoneOf({"Sol", "Cas", "Pegasi", "Corvi"})}), 2000,
      "Upgrade Sensors",
      "You have left the inner systems behind. Out here the prices are better and the lanes are rougher, "
      "with pirates hunting them. A scanning upgrade shows you which ships are about in the systems around "
      "you, so you can choose your routes with your eyes open: buy one next.");
  // The tutorial's reward normally activates this mission already. The test matters when a loaded
  // status left it inactive although the tutorial is completed: it is then offered through the
  // mission button.
  navigation.startRequirements = missionIs("Complete Tutorial", kMissionCompleted);

  // The trust test is strict and needs one of the three values: 301 passes, 300 does not. Quests
  // finished before "Complete 4 Quests" became active count towards its 4. "Buy A Planet" needs at
  // least 400000 credits while docked at Sol, and its reward takes that same sum, so the two
  // figures must change together. It pays nothing, which is why its closing text goes without
  // withReward.
  return {
      tutorial,
      navigation,
      storyMission(
          "Upgrade Sensors",
          "Buy a scanning upgrade at a tech center. It shows which ships are about in the systems around you, "
          "so you can choose your routes with your eyes open.",
          [] { return player.upgradeScanning > 0; }, 5000, "Complete 4 Quests",
          "With better sensors you see trouble before it sees you. Captains like that get offered work: "
          "when you dock, watch the mission button for quests, and complete four of them."),
      storyMission(
          "Complete 4 Quests",
          "When you dock, watch the mission button for quests: deliveries and pirate bounties. Complete four "
          "of them; quests you have already finished count too.",
          [] { return player.questsCompleted >= 4; }, 15000, "Raise Reputation",
          "Word of your work is getting around; now make a name for yourself. Fighting pirates makes the "
          "traders like you and the pirates fear you, while destroying traders makes the traders fear you "
          "and the police hate you. Become Admired by the police, Feared by the pirates or Admired by the "
          "traders."),
      storyMission(
          "Raise Reputation",
          "Become Admired by the police, Feared by the pirates or Admired by the traders. Fighting pirates "
          "wins the traders’ liking and the pirates’ fear; destroying traders earns you the traders’ fear "
          "and the police’s hatred.",
          [] { return player.policeTrust > 300 || player.pirateTrust > 300 || player.traderTrust > 300; }, 30000,
          "Buy A Planet",
          "Your name is known across the galaxy now. One thing is left to make it last: a planet of your "
          "own, for sale at Sol for 400000 credits. If you fall short, remember that upgrades can be sold "
          "back to a tech center for credits."),
      {.name = "Buy A Planet",
       .shortDescription = "Buy A Planet",
       .description = "Bring 400000 credits to Sol and buy a planet of your own. If you fall short, upgrades "
                      "can be sold back to a tech center for credits.",
       .missionType = kMissionTypeMission,
       .targetSystems = {"Sol"},
       .endRequirements = allOf({dockedAt("Sol"), [] { return player.credits >= 400000; }}),
       .completedDescription = "The deeds are signed and 400000 credits change hands: the planet is yours. "
                               "Travel to Sadr to claim it, but be warned: claiming your planet ends the game.",
       .setRewards = inOrder({takeCredits(400000), activate("Claim Planet")})},
      {.name = "Claim Planet",
       .shortDescription = "Claim Planet",
       .description = "Travel to Sadr and claim your planet. Claiming it ends the game.",
       .missionType = kMissionTypeMission,
       .targetSystems = {"Sadr"},
       .endRequirements = dockedAt("Sadr"),
       .setRewards = claimPlanet},
  };
}

// The second quest names the first in its start test, so that text must stay equal to the first
// row's name. Both start at Draconis, the first needing 5 free units and the second 15.
std::vector<CatalogueRow> researchQuests() {
  return {
      researchQuest({"Deliver Research Equipment", "Draconis", "Research Equipment", 5, "Okul", 10000,
                     "A research institute at Draconis needs 5 crates of equipment taken to its field lab at "
                     "Okul. The crates take 5 cargo slots. Payment: 10000 credits.",
                     "The field lab at Okul signs for the crates and has them open before you are out of the "
                     "airlock. The researchers say the institute back at Draconis could use a reliable "
                     "captain again."},
                    always()),
      researchQuest({"Deliver More Research Equipment", "Draconis", "Research Equipment", 15, "Regor", 25000,
                     "The institute at Draconis is opening a second lab, at Regor, and needs 15 crates of "
                     "research equipment taken there. The crates take 15 cargo slots. Payment: 25000 credits.",
                     "The new lab at Regor takes delivery of every crate. The institute sends its thanks and "
                     "its payment."},
                    missionIs("Deliver Research Equipment", kMissionCompleted)),
  };
}

// The four Spice quests are offered at the system that wants the goods, Kuma's only from the 21st
// jump on. The Pegasi quest has no place in its start test: it can be offered anywhere once police
// trust is below -200, so -200 itself is not enough. Its title says guns, but the good tested and
// taken is "Firearms".
std::vector<CatalogueRow> purchaseQuests() {
  return {
      purchaseQuest({"Deliver Spice To Cygni", "Deliver 10 Spice To Cygni", "Cygni", "Spice", 10, 35000,
                     "A merchant house here at Cygni has run short of Spice before its festival. Bring 10 "
                     "units of Spice to Cygni. Payment: 35000 credits.",
                     "The merchant house takes the Spice with a sigh of relief: the festival is saved."},
                    dockedAt("Cygni")),
      purchaseQuest({"Deliver Spice To Homam", "Deliver 10 Spice To Homam", "Homam", "Spice", 10, 35000,
                     "The governor of Homam wants the finest Spice on the table at her banquet. Bring 10 "
                     "units of Spice to Homam. Payment: 35000 credits.",
                     "The governor’s steward weighs the Spice, sniffs it, and pays without a word."},
                    dockedAt("Homam")),
      purchaseQuest({"Deliver Spice To Kuma", "Deliver 25 Spice To Kuma", "Kuma", "Spice", 25, 65000,
                     "A trading guild at Kuma is cornering the Spice market and pays well for bulk. Bring 25 "
                     "units of Spice to Kuma. Payment: 65000 credits.",
                     "The guild’s agents count all 25 units twice, then pay in full."},
                    allOf({dockedAt("Kuma"), [] { return player.jumps > 20; }})),
      purchaseQuest({"Deliver Spice To Keid", "Deliver 10 Spice To Keid", "Keid", "Spice", 10, 35000,
                     "A perfumer at Keid has run out of Spice, the base of every scent she makes. Bring 10 "
                     "units of Spice to Keid. Payment: 35000 credits.",
                     "The perfumer opens a sack and breathes in deeply. Her shop will smell of money again."},
                    dockedAt("Keid")),
      purchaseQuest({"Deliver Guns To Pegasi", "Deliver 25 Guns To Pegasi", "Pegasi", "Firearms", 25, 35000,
                     "Your trouble with the police has caught the eye of a rebel cell at Pegasi. They need 25 "
                     "units of Firearms smuggled in. Payment: 35000 credits.",
                     "The rebels unload the guns in the dark and are gone as quickly as they came. Keep your "
                     "head down for a while."},
                    [] { return player.policeTrust < -200; }),
  };
}

std::vector<CatalogueRow> cargoQuests() {
  // These two names are keys of cargoTypes. A spelling that does not match would load nothing on
  // acceptance and only print an error, so each is written once and shared by its rows.
  const std::string kits = "Fabrication Kit";
  const std::string clothing = "Designer Clothing";
  return {
      cargoQuest({"Deliver 10 Fabrication Kits To Chara", "Zosma", kits, 10, "Chara", 15000,
                  "A colony builder at Zosma needs 10 fabrication kits taken to its new settlement at Chara. "
                  "The kits take 10 cargo slots. Payment: 15000 credits.",
                  "The settlers at Chara unload the kits and set to work on their first workshops."}),
      cargoQuest({"Deliver 15 Fabrication Kits To Alya", "Nash", kits, 15, "Alya", 20000,
                  "A shipyard at Nash is sending 15 fabrication kits to its repair dock at Alya. The kits take "
                  "15 cargo slots. Payment: 20000 credits.",
                  "The dock crew at Alya sign for the kits and get straight back to work."}),
      cargoQuest({"Deliver 25 Fabrication Kits To Gruis", "Pollux", kits, 25, "Gruis", 30000,
                  "The foundries of Pollux have 25 fabrication kits ordered by a mining outpost at Gruis. "
                  "The kits take 25 cargo slots. Payment: 30000 credits.",
                  "The miners at Gruis cheer as the kits come out of your hold. Their drills will turn "
                  "again."}),
      cargoQuest({"Deliver 25 Fabrication Kits To Thabit", "Salm", kits, 25, "Thabit", 30000,
                  "A relief agency at Salm needs 25 fabrication kits taken to storm-damaged Thabit. The kits "
                  "take 25 cargo slots. Payment: 30000 credits.",
                  "The people of Thabit start rebuilding the moment the kits are unloaded."}),
      cargoQuest({"Deliver Designer Clothing To Nekkar", "Mizar", clothing, 10, "Nekkar", 20000,
                  "A fashion house at Mizar is sending its new collection to a boutique at Nekkar. The 10 "
                  "crates take 10 cargo slots. Payment: 20000 credits.",
                  "The boutique at Nekkar has the collection on its racks within the hour."}),
      cargoQuest({"Deliver Designer Clothing To Sol", "Vega", clothing, 10, "Sol", 20000,
                  "A designer at Vega needs 10 crates of clothing at Sol in time for the season’s shows. The "
                  "crates take 10 cargo slots. Payment: 20000 credits.",
                  "The clothes reach Sol in time, and the show goes on."}),
      cargoQuest({"Deliver Designer Clothing To Keid", "Marfik", clothing, 10, "Keid", 20000,
                  "A tailor at Marfik has 10 crates of made-to-measure clothing for wealthy clients at Keid. "
                  "The crates take 10 cargo slots. Payment: 20000 credits.",
                  "The clients at Keid are delighted with their new wardrobes."}),
  };
}

// The numbers are the kills needed for the offer, the kills needed for the reward, and the
// payment. The first bounty appears at 5 kills and is done at 10; the second appears at 15 and is
// done at 30, whether or not the first was accepted.
std::vector<CatalogueRow> bountyQuests() {
  return {
      bountyQuest("Destroy 10 Pirates", 5, 10, 15000,
                  "The traders’ guild pays a bounty to captains who clear pirates from the lanes. Destroy 10 "
                  "pirate ships; every pirate you have destroyed so far counts. Payment: 15000 credits.",
                  "The guild has checked your record: 10 pirate ships destroyed. The lanes are a little "
                  "safer."),
      bountyQuest("Destroy 30 Pirates", 15, 30, 40000,
                  "The traders’ guild has raised its bounty for captains who hunt pirates. Destroy 30 pirate "
                  "ships; every pirate you have destroyed so far counts. Payment: 40000 credits.",
                  "Thirty pirate ships destroyed. Pirate crews tell stories about you now, and the traders "
                  "buy your drinks."),
  };
}

// Arguments go by position in addMission's order. Names must be unique across all the lists,
// because a repeated name replaces the earlier mission instead of adding a second one.
void addRows(const std::vector<CatalogueRow>& rows) {
  for (const CatalogueRow& r : rows)
    addMission(r.name, r.shortDescription, r.description, r.missionStatus, r.missionType, r.startRequirements,
               r.startEvents, r.targetSystems, r.endRequirements, r.completedDescription, r.setRewards);
}

}  // namespace

// Clearing first drops old records and their statuses, so pointers into the table must not be kept
// across this call.
void populateMissions() {
  missionList.clear();
  addRows(storyline());
  // The order of these calls ranks the quests when several qualify. Docked at Draconis with 5 free
  // units and 7 pirates destroyed, a new player is offered the research delivery first; the bounty
  // comes up once that is no longer inactive.
  addRows(researchQuests());
  addRows(purchaseQuests());
  addRows(cargoQuests());
  addRows(bountyQuests());
}

}  // namespace quorvane
