/*
 * Supplies the fixed data from which a new galaxy is built, and turns a system's market pattern
 * into settings for its goods. Nothing random is decided here: the word "random" travels as text
 * through marketOf and the catalogue until addSystem resolves it with the shared generator.
 * populateSystems walks the catalogue in order and asks marketOf for each entry's market, so the
 * order of systems and goods fixes which draw goes to which value. The same data also judges saved
 * games, whose systems must match the catalogue's names and lie within its extremes, x from -16 to
 * 13 and y from -10 to 16 before scaling by 0.4.
 */
#include "galaxy/solarsystem_catalogue.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvane {

// The position of a good sets its turn at the generator, because addSystem draws level and then
// stock for one good after another; swapping two names would give the same sequence of draws to
// different goods. systemsPutInCatalogueOrder arranges loaded markets by this list too. The names
// must agree with droppableList, since a saved market is accepted only when it holds exactly those
// goods. The array length is part of the type: with fewer names than 13 it would still compile and
// end in empty entries, which marketOf would turn into goods without a name.
const std::array<std::string_view, 13> marketOrder = {"Food Packs", "Water",   "Medicine",   "Metal Ore", "Robots",
                                                      "Machinery",  "Drones",  "Microchips", "GameBox",   "Diamonds",
                                                      "Spice",      "Biotics", "Firearms"};

namespace {

// The goods in which a pattern differs from "random" stock at a "random" level.
struct PatternRule {
  // Belongs to exactly one pattern. Patterns do not build on each other, so a rule meant for
  // several of them is written once for each, as the Spice rules are.
  MarketPattern pattern;
  // Has to be spelled exactly as in marketOrder, because marketOf looks the good up by name and
  // uses the result directly. The view does not own its characters; the table's string literals
  // live as long as the program.
  std::string_view good;
  // Takes "random", "default" or a number. A bare 0 is an int, so it picks the int constructor of
  // CatalogueValue rather than the one for a text pointer, and resolveStock reads it as zero
  // units. Written as "0" it would be a text, which resolveStock reports as an invalid quantity.
  CatalogueValue stock;
  // Settled before the stock when the system is created, so "default" stock follows the level
  // given here. A good can be kept off a market only by naming "Not Traded" in a rule, since a
  // random level is drawn from the five traded ones.
  CatalogueValue availability;
};

// A fixed level or number takes no draw, so editing a rule shifts the draws of everything created
// after it. A standard market makes 24 calls to randomInt, two for each good but Spice; a sol
// market makes 21, as three goods have a fixed level and Spice is fixed altogether. The level also
// steers the later jump ticks. "Rare" stock is never raised, so 17 units of Spice at an inner
// system go to 7 and then to 0. "Plentiful" Spice on Rakis hovers around 35 instead: 37 falls to
// 27, then climbs to 32 and 37 again.
const std::vector<PatternRule> patternRules = {
    // Spice grows on one desert world only; elsewhere it is rare and starts sold out.
    {MarketPattern::standard, "Spice", 0, "Rare"},
    // Sol and its three neighbours do not trade the illegal goods.
    {MarketPattern::sol, "Drones", "random", "Not Traded"},
    {MarketPattern::sol, "Biotics", "random", "Not Traded"},
    {MarketPattern::sol, "Firearms", "random", "Not Traded"},
    {MarketPattern::sol, "Spice", 0, "Rare"},
    {MarketPattern::inner, "Drones", "random", "Not Traded"},
    {MarketPattern::inner, "Biotics", "random", "Not Traded"},
    {MarketPattern::inner, "Firearms", "random", "Not Traded"},
    {MarketPattern::inner, "Spice", "random", "Rare"},
    {MarketPattern::alkes, "Spice", "random", "Rare"},
    {MarketPattern::rakis, "Water", 0, "Rare"},
    {MarketPattern::rakis, "Spice", "default", "Plentiful"},
};

}  // namespace

// Works in two passes: every good first gets the random setting, then the pattern's rules
// overwrite the goods they name. A pattern without rules would therefore yield a wholly random
// market, not an empty one. The call makes no draws and changes no shared state, so two systems of
// one pattern get equal settings and differ only once addMarketEntry resolves them. It reads
// patternRules, which is built at program start, so it must not be called from the initialiser of
// a global in another source file, which may run earlier.
std::vector<CargoSetting> marketOf(MarketPattern pattern) {
  // A fresh list for each call, so the overrides of one system cannot leak into the next one that
  // uses the same pattern.
  std::vector<CargoSetting> market;
  // The final size is known, as rules only alter entries and never add any. This spares
  // reallocations and has no effect on the result.
  market.reserve(marketOrder.size());
  // The first "random" is the stock, the second the availability, following the member order of
  // CargoSetting. They later become 1 to 20 units and one of the five traded levels. The name is
  // copied into a string because CargoSetting owns its text.
  for (std::string_view good : marketOrder) market.push_back({std::string(good), "random", "random"});
  // Rules apply in table order, so if a pattern ever named the same good twice the later rule
  // would win. At present each pair of pattern and good occurs once, and the order of the rules
  // does not matter.
  for (const PatternRule& rule : patternRules) {
    // Only an exact match counts; standard is not a fallback for the others. For inner, 4 of the
    // 12 rules pass. A new pattern without its own Spice rule would leave Spice at a random level,
    // possibly "Plentiful".
    if (rule.pattern != pattern) continue;
    // Searching by name keeps the rules independent of positions: Spice is found at index 10 today
    // and would still be found if marketOrder were rearranged. The iterator stays valid for the
    // assignments below because the list no longer grows in this loop.
    auto setting =
        std::find_if(market.begin(), market.end(), [&](const CargoSetting& s) { return s.cargoName == rule.good; });
    // Both values are replaced together, so a rule has to state both even where one stays as it
    // was. That is why the rule for Drones at sol repeats "random" for the stock: the units are
    // still drawn and stored, though the good is not traded.
    setting->stock = rule.stock;
    // Assigning the level after the stock has no bearing on "default": these are only settings,
    // and addMarketEntry resolves the level first whatever the order here.
    setting->availability = rule.availability;
  }
  // Holds all 13 goods for every pattern, in marketOrder. A good a system does not trade remains
  // as a "Not Traded" entry; leaving it out would make the saved system fail requireTradeGoods
  // when it is read back.
  return market;
}

// Name, colour, x, y, police, pirates, traders, market, starting events, description.
// clang-format off
const std::vector<GalaxyCatalogueEntry> galaxyCatalogue = {
    {"Sol", "blue", 0, 0, "High", "None", "Moderate", MarketPattern::sol, {{"Need Microchips", "random"}},
     "The cradle of humanity and the seat of the Terran Council. Police cruisers guard every lane, "
     "and no pirate has dared to show a hull here since the first colony arks left Earth orbit. "
     "Most captains buy their first cargo under Sol\u2019s bright, safe skies."},
    {"Cas", "random", 3, -1, "Moderate", "None", "Moderate", MarketPattern::inner, {},
     "Cas was the first world the colony arks reached beyond Sol, and its domed capital still "
     "keeps the old landing cradle as a monument. Patrols from Sol sweep its lanes daily, which "
     "makes it one of the safest ports in the galaxy for a new captain."},
    {"Pegasi", "random", -2, 3, "Moderate", "None", "Moderate", MarketPattern::inner, {},
     "Settled in the second wave of colonisation, Pegasi grew from a handful of farming domes into "
     "a quiet garden world. Its customs officers are famously strict, which keeps its lanes safe; "
     "the pirates who once tried their luck here live on only in children\u2019s rhymes."},
    {"Corvi", "random", 1, 2, "Moderate", "None", "High", MarketPattern::inner, {},
     "Corvi\u2019s shipyards built most of the early colony ships, and traders still crowd its "
     "docks as they did in the pioneering days. With Sol\u2019s navy a short jump away, it is a "
     "safe and busy harbour where a careful captain can learn the trade."},
    {"Alkes", "random", -4, -1, "Moderate", "Low", "Moderate", MarketPattern::alkes, {},
     "Alkes was the last stop of the old colony routes, where the settlers took on water and "
     "spares before the long haul outward. It is still a frontier waypoint, mostly safe, and its "
     "merchants keep a small and jealously guarded supply of spice."},
    {"Gruis", "random", 3, -5, "Moderate", "Low", "Moderate", MarketPattern::standard, {},
     "A cold mining world, colonised early in the expansion by ore prospectors from Cas. Its "
     "tunnel cities run for hundreds of kilometres beneath the ice, and the odd pirate skiff lurks "
     "among the ore barges in orbit."},
    {"Hydrae", "random", -6, 4, "Moderate", "Low", "Moderate", MarketPattern::standard, {},
     "An ocean world whose first colonists built floating cities that drift with the currents. Its "
     "fisheries feed half the sector, and the harbourmasters keep a watchful eye on the few "
     "raiders who prowl the outer moons."},
    {"Draconis", "random", 7, -1, "Moderate", "Low", "Moderate", MarketPattern::standard, {},
     "Draconis circles a restless red giant, and its early colonists learned to live with solar "
     "storms that silence the comm relays for days. Its people are stubborn, superstitious and "
     "famously good at repairing anything."},
    {"Alya", "random", 5, 3, "Moderate", "Low", "Moderate", MarketPattern::standard, {},
     "A pair of twin worlds joined by the galaxy\u2019s oldest orbital tether, raised by the first "
     "generation of settlers. Lift cars climb between the two day and night, carrying freight, "
     "pilgrims and the occasional smuggler."},
    {"Areneb", "random", -3, 8, "random", "random", "random", MarketPattern::standard, {},
     "A jungle planet whose canopy hides a thousand research stations and a thousand more illegal "
     "distilleries. Nobody is quite sure who governs Areneb, least of all its governor."},
    {"Cygni", "random", 0, 10, "random", "random", "random", MarketPattern::standard, {},
     "Cygni is a world of endless grasslands and wandering herd-cities that pack up and move with "
     "the seasons. Visitors trade at the orbital market, since the cities below are never where "
     "they were last year."},
    {"Avior", "random", 3, 7, "random", "random", "random", MarketPattern::standard, {},
     "Home of the Avior Conservatory, where the galaxy\u2019s finest musicians train in halls "
     "carved into a crystal mountain. The system lives on art, tourism and a brisk trade in "
     "instruments that cost more than a freighter."},
    {"Baham", "random", 6, 9, "random", "random", "random", MarketPattern::standard, {},
     "A gas giant ringed by floating refineries that skim fuel from its storms. Baham\u2019s "
     "refinery clans feud endlessly over the richest currents, and contracts here are signed with "
     "one hand on a sidearm."},
    {"Beid", "random", 8, 5, "random", "random", "random", MarketPattern::standard, {},
     "Beid\u2019s one habitable moon is covered by a single city, layered a hundred levels deep. "
     "The upper spires belong to the trading houses; the lowest levels have not seen daylight, or "
     "a police officer, in a century."},
    {"Enif", "random", 11, 1, "random", "random", "random", MarketPattern::standard, {},
     "Enif sits at the edge of a dense nebula whose glow lights the night side like a second sun. "
     "Prospectors come for its rare gases, scientists for the nebula itself, and everyone leaves "
     "with a little stardust in their lungs."},
    {"Homam", "random", 8, 2, "random", "random", "random", MarketPattern::standard, {},
     "A temperate farming world of orchards, vineyards and fiercely proud harvest festivals. Homam "
     "feeds much of the sector and imports, by most accounts, far too many GameBoxes."},
    {"Kastra", "random", 10, -3, "random", "random", "random", MarketPattern::standard, {},
     "Kastra was founded as a fortress in the border wars and never quite stood down. Its parade "
     "grounds are still swept every morning, and its arsenals buy steel and munitions in any "
     "quantity."},
    {"Jih", "random", 13, -1, "random", "random", "random", MarketPattern::standard, {},
     "A tidally locked world, Jih has one face of scorching desert and one of eternal ice. Its "
     "cities huddle in the twilight band between them, where the two halves trade water for solar "
     "power in an old and uneasy bargain."},
    {"Keid", "random", 11, -4.5, "random", "random", "random", MarketPattern::standard, {},
     "Keid\u2019s station hangs half a step off the main shipping grid, a quirk of the first "
     "surveyors that cartographers still curse. Its relay beacons anchor the navigation of the "
     "whole sector, and its pilots are the best paid in the region."},
    {"Nekkar", "random", 8, -6, "random", "random", "random", MarketPattern::standard, {},
     "Nekkar\u2019s asteroid belt is carved into thousands of private claims, each defended by its "
     "owner with more enthusiasm than law. The claims registry is the busiest building in the "
     "system and the one most often shot at."},
    {"Subra", "random", 5, -8, "random", "random", "random", MarketPattern::standard, {},
     "A hot, humid swamp world, famous for its medicinal fungi and infamous for its biting "
     "insects. The pharmaceutical houses that run Subra pay well, as long as nobody asks what they "
     "grow in the deep fens."},
    {"Thuban", "random", 1, -7, "random", "random", "random", MarketPattern::standard, {},
     "Thuban was once the capital of a short-lived stellar empire, and the ruins of its palace "
     "still circle the planet as a glittering debris ring. Archaeologists and looters race each "
     "other for what is left of the imperial treasury."},
    {"Nash", "random", -2, -5, "random", "High", "random", MarketPattern::standard, {},
     "Nash is a pirate haven in all but name: a ramshackle port dug into a hollowed-out comet. Its "
     "docks ask no questions, its bars serve no water, and every captain who lands here keeps one "
     "eye on the hold."},
    {"Miram", "random", -1, -10, "random", "random", "random", MarketPattern::standard, {},
     "A remote monastery world whose monks keep the largest library of pre-flight Earth texts in "
     "the galaxy. They trade copies of their archive for supplies and drive a harder bargain than "
     "any merchant."},
    {"Salm", "random", -5, -8, "random", "random", "random", MarketPattern::standard, {},
     "Salm\u2019s salt flats glitter white under a pale sun, and its mines supply the chemical "
     "works of half the galaxy. Its miners are few, quiet and well paid, and they spend their "
     "wages on anything that comes off a freighter."},
    {"Diphda", "random", -5, -4, "random", "random", "random", MarketPattern::standard, {},
     "Diphda is a bustling free port where three trade routes cross, ruled by a council of guild-"
     "masters who argue about tariffs day and night. Almost anything can be bought here, at a "
     "price."},
    {"Kuma", "random", -9, -4, "random", "random", "random", MarketPattern::standard, {},
     "A volcanic world of black sand and rivers of glowing rock, Kuma is rich in metals and poor "
     "in everything else. Its forge towns ship ingots offworld and beg for food and clean water in "
     "return."},
    {"Rana", "random", -7, -6, "random", "random", "random", MarketPattern::standard, {},
     "Rana\u2019s wetlands are home to the singing frogs that gave the system its name, a chorus "
     "that can be heard from orbit on clear nights. The whole planet is a nature reserve, and its "
     "rangers are stricter than any police."},
    {"Sirius", "random", -7, 0, "random", "random", "random", MarketPattern::standard, {},
     "The brilliant double star of Sirius lights a ring of wealthy orbital habitats where the "
     "galaxy\u2019s old money lives. Everything here is polished, expensive and quietly watched by "
     "private security."},
    {"Wazn", "random", -10, 3, "random", "random", "random", MarketPattern::standard, {},
     "A heavy world where gravity pulls twice as hard as on Earth, Wazn breeds a short, broad and "
     "tireless people. Its heavy industry is legendary, and so is its beer."},
    {"Yildun", "random", -12, 0, "random", "random", "random", MarketPattern::standard, {},
     "Yildun lies near the galactic pole, where the starfields thin out and the nights are very "
     "dark. Its observatories map the empty reaches, and its lonely outposts greet every visiting "
     "trader like a long-lost cousin."},
    {"Zosma", "random", -12, 6, "random", "random", "random", MarketPattern::standard, {},
     "A world of shallow seas and coral islands, Zosma is the pleasure resort of the western "
     "reaches. By day its beaches fill with tourists, and by night its casinos empty their "
     "pockets."},
    {"Pollux", "random", -15, 4, "random", "random", "random", MarketPattern::standard, {},
     "Pollux is a bright orange giant with a single scorched but mineral-rich world in tow. Its "
     "mining corporation runs the system as a company town, down to the last ration card."},
    {"Mizar", "random", -15, 9, "random", "random", "random", MarketPattern::standard, {},
     "Mizar\u2019s twin suns circle each other in a slow dance that brings two sunrises a day and "
     "two seasons of storms a year. Its weather-wise farmers grow grain in sheltered valleys and "
     "sell it dear."},
    {"Marfik", "random", -13, 12, "random", "random", "random", MarketPattern::standard, {},
     "An industrial moon wrapped in smog, Marfik builds the engines of half the freighters on the "
     "outer lanes. Its foundries never sleep, and neither, it seems, do its black markets."},
    {"Regor", "random", -11, 10, "random", "random", "random", MarketPattern::standard, {},
     "Regor\u2019s high plateaux are home to a sect of star-worshippers who greet every arriving "
     "ship with the ringing of bells. Outsiders are welcome to trade, provided they take off their "
     "boots at the spaceport."},
    {"Sadr", "random", -8, 13, "random", "random", "random", MarketPattern::standard, {},
     "Sadr lies at the heart of a swan-shaped nebula, and its navigators are famous for threading "
     "ships through the glowing dust. Their guild charges a fortune for its charts, and every "
     "chart is worth the price."},
    {"Vega", "random", -4, 11, "random", "random", "random", MarketPattern::standard, {},
     "Vega was the first great colony beyond the inner worlds, and its university still trains "
     "more pilots and engineers than any other. Its streets are full of students and its docks "
     "full of apprentices looking for a berth."},
    {"Thabit", "random", -2, 14, "random", "random", "random", MarketPattern::standard, {},
     "A frozen world circling a dim dwarf star, Thabit is known for the geothermal cities that "
     "steam beneath its glaciers. Life is hard, hospitality is sacred, and the local liquor is "
     "best avoided."},
    {"Giedi", "random", 2, 12, "random", "random", "random", MarketPattern::standard, {},
     "A grim, heavily industrialised world whose smokestacks blot out its sun. Giedi\u2019s ruling "
     "families are known for their cruelty, their wealth and an appetite for weapons and luxuries "
     "that no market can fill."},
    {"Gemma", "random", 7, 12, "random", "random", "random", MarketPattern::standard, {},
     "Gemma\u2019s crystal caverns ring like bells when the wind passes through them, and the gems "
     "cut from their walls are prized across the galaxy. The mining guilds guard them jealously "
     "and search every visitor on the way out."},
    {"Chort", "random", 10, 10, "random", "random", "random", MarketPattern::standard, {},
     "Chort is a rough frontier world, half settled and half wilderness, where homesteaders fight "
     "the native beasts for every acre. Its general stores pay well for tools, medicine and "
     "anything that shoots."},
    {"Chara", "random", 12, 7, "random", "random", "random", MarketPattern::standard, {},
     "A cheerful garden world whose settlers came from a dozen colonies and brought a dozen "
     "cuisines with them. Chara\u2019s markets are known for their food, their music and a relaxed "
     "view of import duties."},
    {"Decrux", "random", 13, 4, "random", "random", "random", MarketPattern::standard, {},
     "Decrux is a deep-space relay hub built into the shell of an ancient derelict that no one has "
     "ever identified. Its crews are proud of the mystery and do not like questions about the "
     "sealed decks."},
    {"Jabbah", "random", -14, -3, "random", "random", "random", MarketPattern::standard, {},
     "A hot, crowded trading world where the bazaar runs from one horizon to the other. "
     "Jabbah\u2019s crime lords sit openly in the tea houses and take their share of every deal "
     "struck beneath the awnings."},
    {"Maia", "random", -12, -6, "random", "random", "random", MarketPattern::standard, {},
     "Maia is a blue-white star in a young cluster, circled by a newly settled world of raw "
     "volcanic rock. Its colonists are optimists to a fault, and they buy everything they need to "
     "turn the rock into a home."},
    {"Okul", "random", -16, 1, "random", "random", "random", MarketPattern::standard, {},
     "Okul is the westernmost inhabited system, a lonely outpost at the edge of charted space. Its "
     "beacon has guided lost ships home for two centuries, and its keepers trade in news as "
     "eagerly as in cargo."},
    {"Nunki", "random", -9, -9, "random", "random", "random", MarketPattern::standard, {},
     "Nunki\u2019s shattered moon fills half its sky, and its fragments fall as blazing meteor "
     "showers every few weeks. The locals live underground, gather the fallen metal and sell it to "
     "anyone bold enough to land."},
    {"Zavijava", "random", 8, -10, "random", "random", "random", MarketPattern::standard, {},
     "A silent world of wind-carved stone towers that no human hand built. Zavijava\u2019s "
     "scientists have studied the towers for decades and learned almost nothing, and the tourists "
     "keep coming anyway."},
    {"Rakis", "random", -9, 16, "random", "random", "random", MarketPattern::rakis,
     {{"Have Spice", "always"}, {"Need Water", "always"}},
     "Rakis is a desert world of endless dunes, where water is worth more than gold. It is the "
     "only known source of Spice, harvested in the deep desert under the shadow of burrowing "
     "beasts as long as starships. Bring water, and leave rich."},
};
// clang-format on

}  // namespace quorvane
