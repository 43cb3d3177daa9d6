/*
 * Queues the narrator's and the old trader's lines as dialog scenes, each tutorial once per player
 * record. Five entry points go straight to playOnce, which tests the tutorial's flag in the player
 * record, queues its lines in order and sets the flag. The flags of the market, tech center and
 * ship tutorials do double duty: tutorialEnterTravel reads them to tell which areas have been
 * visited. It opens the galaxy map only when all three are set or its own flag already is;
 * otherwise it queues a reminder and the system main screen.
 */
#include "flow/tutorials.h"

#include <algorithm>
#include <array>
#include <vector>

#include "flow/eventmanager.h"
#include "state/playerStats.h"

namespace quorvane {

namespace {

// One line of a tutorial, as queued in a "dialogSay" scene event.
struct DialogLine {
  std::string speaker;
  std::string portrait;  // empty: no portrait
  std::string text;
};

// These strings must stay above the tutorials: objects in one file are initialised in order of
// definition, and kIntro and the others copy them while being built.
const std::string kNarrator = "Introduction";
const std::string kTrader = "Old Trader";
const std::string kTraderPortrait = "testNPC.png";

DialogLine narration(std::string text) { return {kNarrator, "", std::move(text)}; }
DialogLine trader(std::string text) { return {kTrader, kTraderPortrait, std::move(text)}; }

// A tutorial: the flag that guards it and its lines, in the order they are shown.
struct Tutorial {
  // A pointer to member names the flag without tying the constant to an object, so playOnce can
  // apply it to the player record as it stands at the call.
  bool PlayerRecord::*flag;
  std::vector<DialogLine> lines;
};

const Tutorial kIntro{
    &PlayerRecord::tutorialIntro,
    {narration("Centuries from now, humanity has spread across the stars under the rule of the Vazized "
               "Ezuzazez. Jump drives carry ships between the colonies as routinely as trains once "
               "crossed continents."),
     narration("Out in the trade lanes between fifty star systems, fortunes wait for anyone willing to "
               "take a risk. Most people never do."),
     narration("For years you have saved every credit you could. Now, at last, you have bought a cargo "
               "ship of your own from an old trader who is leaving the lanes for good."),
     trader("So you’re the one who bought her. She’s no beauty and she’s slow off the mark, but she has "
            "never once left me stranded, and out here that counts for more than looks."),
     trader("Before I hand over the keys for good, let me walk you through her terminals. Pick one and "
            "I’ll tell you what it’s for.")}};

const Tutorial kMarket{
    &PlayerRecord::tutorialEnterMarket,
    {trader("Right, the market. Every system sets its own prices, and the gap between what a good costs "
            "here and what it fetches somewhere else is where your profit lives."),
     trader("The ship gives you some basic tools for reading the markets, but they won’t do your "
            "thinking for you. Do your research, and don’t assume the most expensive goods fetch the "
            "best prices. Often they don’t."),
     trader("Some goods are illegal. They sell for more, but the police will punish you if they catch "
            "you carrying them, unless you make it worth their while to look the other way."),
     trader("Firearms, Biotics and Drones are completely illegal. The inner systems won’t trade them at "
            "all, so if you want to deal in them, you’ll have to head out to the outer colonies."),
     trader("If you don’t know where to start, buy goods with a low galactic average price. You’ll have "
            "less to lose while you learn the trade.")}};

const Tutorial kTech{
    &PlayerRecord::tutorialEnterTech,
    {trader("This is the tech center, where you buy upgrades for the ship. Don’t look at me like that: I "
            "sold off all of mine before I sold you the ship, so you’re starting from scratch."),
     trader("Some upgrades are for fighting, like shields and weapons. Others are for trading, like more "
            "cargo space and better scanners. Spend your credits on the kind of captain you mean to be."),
     trader("They sell insurance here too, and I’ve already paid for a basic policy. If the ship is "
            "destroyed it buys you a new one, but your cargo and your upgrades are gone for good.")}};

const Tutorial kShip{
    &PlayerRecord::tutorialEnterShip,
    {trader("This is the ship status screen. It shows her statistics, your upgrades and where you stand "
            "with the police, the pirates and the traders. It also keeps the manifest of everything in "
            "the hold, even goods no market will buy, and the missions and quests you’ve taken on.")}};

const Tutorial kTravel{
    &PlayerRecord::tutorialEnterTravel,
    {trader("This is the galaxy map. It shows every human colony there is. Tap a system to select it, "
            "then tap it again to make the jump."),
     trader("Your range is short for now; the blue circle shows how far you can go. The inner systems "
            "you can reach are heavily policed and free of pirates, and a navigation upgrade will open "
            "up the rest of the galaxy.")}};

const Tutorial kCombat{
    &PlayerRecord::tutorialEnterCombat,
    {trader("One last thing. A jump never drops you right at a system: it leaves you some way short, and "
            "you fly the rest on conventional engines. That’s where you’ll meet other ships."),
     trader("Near where you start you’ll only run into police and traders; further out, there are "
            "pirates. Police and traders will leave you alone, unless you’re carrying illegal goods or "
            "you go after the traders."),
     trader("You can turn pirate yourself if you have the stomach for it. But don’t pick a fight until "
            "you’ve bought a couple of upgrades, or you won’t last long."),
     trader("Well, that’s all I have to teach you. She’s your ship now, so look after her, and maybe one "
            "day I’ll hear your name spoken in some station bar.")}};

// The reminder's fixed lead-in and its endings, one per set of unvisited areas, listed always in
// the order market, tech center, ship management center.
const std::string kReminderLeadIn =
    "Take a look around the rest of the ship before you head out. You still need to visit the ";

// The three flags mean still unvisited, the reverse of the player record's flags, which are true
// once the tutorial has been queued.
struct ReminderEnding {
  bool market, tech, ship;
  std::string ending;
};

// Each of the eight combinations except all false has one row, and an exact match on all three
// flags picks it, so the order of the rows does not matter. A fourth area would need fifteen rows.
const std::array<ReminderEnding, 7> kReminderEndings{{
    {true, false, false, "market."},
    {false, true, false, "tech center."},
    {false, false, true, "ship management center."},
    {true, true, false, "market and tech center."},
    {true, false, true, "market and ship management center."},
    {false, true, true, "tech center and ship management center."},
    {true, true, true, "market, tech center, and ship management center."},
}};

// The arguments are positional: speaker, portrait, text. An empty portrait is still passed, so the
// text keeps its third place.
void queueLine(const DialogLine& line) { addEvent(Scene::dialogSay, {line.speaker, line.portrait, line.text}); }

// Queues the lines and sets the flag at once, when queued rather than when read.
void playOnce(const Tutorial& tutorial) {
  // A reference, so the assignment below reaches the player record; with a copy the tutorial would
  // play again on each call.
  bool& seen = player.*tutorial.flag;
  if (seen) return;
  std::for_each(tutorial.lines.begin(), tutorial.lines.end(), queueLine);
  seen = true;
}

}  // namespace

void tutorialIntro() { playOnce(kIntro); }
void tutorialEnterMarket() { playOnce(kMarket); }
void tutorialEnterTech() { playOnce(kTech); }
void tutorialEnterShip() { playOnce(kShip); }
// This flag has no part in the travel reminder, so the map opens whether or not the combat
// tutorial has played.
void tutorialEnterCombat() { playOnce(kCombat); }

// With the market visited and the other two not, the arguments (false, true, true) match the sixth
// row, and the text ends "visit the tech center and ship management center." With nothing left to
// visit no row matches and the result is empty.
std::string travelReminderText(bool marketUnvisited, bool techUnvisited, bool shipUnvisited) {
  auto found = std::find_if(kReminderEndings.begin(), kReminderEndings.end(), [&](const ReminderEnding& e) {
    return e.market == marketUnvisited && e.tech == techUnvisited && e.ship == shipUnvisited;
  });
  return found == kReminderEndings.end() ? "" : kReminderLeadIn + found->ending;
}

void tutorialEnterTravel() {
  // Once the travel tutorial has been queued, the visit flags are no longer looked at and the map
  // opens directly.
  if (player.tutorialEnterTravel) {
    addEvent(Scene::openTravel);
    return;
  }
  const bool market = !player.tutorialEnterMarket;
  const bool tech = !player.tutorialEnterTech;
  const bool ship = !player.tutorialEnterShip;
  // This branch leaves tutorialEnterTravel unset, so the reminder returns on each attempt, naming
  // fewer areas as they are visited, until none is left.
  if (market || tech || ship) {
    queueLine(trader(travelReminderText(market, tech, ship)));
    addEvent(Scene::setSystemMain, {player.location});
    return;
  }
  // The flag is known to be false here, so both travel lines are queued, ahead of the map scene
  // they explain.
  playOnce(kTravel);
  addEvent(Scene::openTravel);
}

}  // namespace quorvane
