#include "state/cargo_catalogue.h"

namespace quorvane {

// clang-format off
const std::vector<CargoCatalogueEntry> cargoCatalogue = {
    {"Food Packs", 30, {"Essentials"},
     "Vacuum-sealed rations pressed from algae, soy and vat-grown protein. Every station, mining camp "
     "and colony ship goes through them by the crate, and any dockhand will swear the blue packs taste "
     "a little less of cardboard."},
    {"Water", 15, {"Essentials"},
     "Purified water in sealed tanks, melted from comet ice and filtered twice over. It is cheap where "
     "the ice haulers dock and priceless where they do not, and on a desert world a full tank is worth "
     "more than the ship that carries it."},
    {"Medicine", 400, {"Essentials", "War"},
     "Antivirals, nanite wound gel and broad-spectrum vaccines in cold-chain cases. Frontier clinics pay "
     "well for every crate, and when war is in the air the fleets buy up whatever the clinics could not "
     "afford."},
    {"Metal Ore", 50, {"Industrial", "War"},
     "Iron, nickel and titanium ore, crushed and bagged straight from the asteroid claims. Heavy, dull "
     "and always wanted, it feeds the foundries of every shipyard between Sol and the rim, and every "
     "war melts it into hulls."},
    {"Robots", 1000, {"Industrial", "Technology"},
     "General-purpose labour robots with factory-fresh personality cores. They dig, weld, harvest and "
     "sort without a word of complaint, which is more than can be said for most crews, and industrial "
     "worlds can never get enough of them."},
    {"Machinery", 200, {"Industrial"},
     "Turbines, presses, reactor couplings and the thousand heavy parts that keep a colony alive. "
     "Nobody grows rich on machinery, but a settlement that cannot repair its pumps does not stay a "
     "settlement for long."},
    {"Drones", 1500, {"Technology", "Illegal", "War"},
     "Armed surveillance drones with military targeting suites, banned on every civilised world. "
     "Warlords and private militias pay handsomely for them, and police patrols impound them on "
     "sight."},
    {"Microchips", 500, {"Technology"},
     "Quantum-lattice processors etched in orbital clean rooms. A single case holds more computing "
     "power than all of old Earth once did, and every navigation console, robot and game in the galaxy "
     "runs on them."},
    {"GameBox", 30, {"Technology", "Luxury", "Entertainment"},
     "The latest handheld game consoles, each loaded with a dozen immersive worlds. Bored miners and "
     "long-haul crews will trade almost anything for one, which makes them a cheap but surprisingly "
     "lively line of business."},
    {"Diamonds", 300, {"Luxury"},
     "Flawless gemstones, some dug from the crust of dead worlds and some grown in orbital pressure "
     "vats, though only an expert can tell which. The rich of the core worlds wear them, hoard them and "
     "quarrel over them."},
    {"Spice", 1500, {"Luxury"},
     "A rare amber spice harvested from the deep sands of a single desert world. It sharpens the mind, "
     "lengthens life and perfumes the halls of the rich, and whoever controls its trade controls "
     "fortunes."},
    {"Biotics", 500, {"Entertainment", "Illegal"},
     "Gene-tailored pleasure compounds that rewrite a user\u2019s moods for days at a time. Fiercely "
     "addictive and outlawed almost everywhere, they still find eager buyers in every port where the "
     "police look the other way."},
    {"Firearms", 1000, {"Illegal", "War"},
     "Untraceable pulse rifles and sidearms with their registry chips burned out. Rebels, pirates and "
     "frightened settlers all want them, and any police patrol that finds them in your hold will want a "
     "word with you."},
    {"Research Equipment", 0, {"Quest"},
     "Delicate scientific instruments in shock-proof crates: spectrometers, sealed sample vaults and a "
     "deep-core drill. A research team has staked its whole expedition on this shipment. Deliver it "
     "intact to the scientists who are waiting for it."},
    {"Fabrication Kit", 0, {"Quest"},
     "A self-contained fabrication kit with nano-assemblers, feedstock cartridges and a library of "
     "colony blueprints. A young settlement needs it to print its first shelters and pumps. Deliver it "
     "to the colonists who ordered it."},
    {"Designer Clothing", 0, {"Quest"},
     "Hand-stitched garments from the fashion houses of the core worlds, each piece tagged, sealed and "
     "insured for more than your ship. Someone important is expecting them and will not forgive a "
     "single crease."},
};
// clang-format on

}  // namespace quorvane
