/*
 * Holds the kit's texts as compiled-in tables and answers lookups on them. The two tables, cards
 * and sections, are tied together only by the id string: a card and its panel must carry the same
 * id, or the detail sheet finds no panel. Both tables are built on first use inside a function and
 * then handed out by const reference, while the filtering and panel lookups return copies.
 * Category titles are turned into text and back through a single switch, so the two directions
 * cannot drift apart. The build has to define five link macros, or compilation stops at the
 * #error.
 */
#include "screens/20-kit-menu-feed/kit_catalogue.h"

#include <algorithm>

namespace quorvel {

namespace {

#if !defined(QUORVEL_KIT_AIRALO_LINK) || !defined(QUORVEL_KIT_OMIO_LINK) || !defined(QUORVEL_KIT_REVOLUT_LINK) || \
    !defined(QUORVEL_KIT_WISE_LINK) || !defined(QUORVEL_KIT_NAVEGANTE_OFFICIAL)
#error "the Student Kit's partner and official-source links are settings of the build"
#endif

// Builds a panel that gives reasons and a link, and leaves steps and official at their empty
// defaults. The detail sheet draws `why` for a partner card, so steps added here would not be
// shown. The link is a required argument, unlike the guide's optional source.
KitPanel partner(std::string id, std::string name, std::string symbol, std::string summary,
                 std::vector<std::string> why, std::string worth, std::string link) {
  // Designated initialisers must follow the declaration order of the KitPanel fields, here
  // skipping steps, so reordering the struct means reordering these lines too. The arguments are
  // taken by value and moved, which avoids a second copy of each text at this point.
  return KitPanel{.id = std::move(id),
                  .kind = KitPanel::Kind::partner,
                  .name = std::move(name),
                  .symbol = std::move(symbol),
                  .summary = std::move(summary),
                  .why = std::move(why),
                  .worth = std::move(worth),
                  .link = std::move(link)};
}

// Counterpart of partner(): fills steps and leaves why and link empty. The last argument may be
// left out; of the guides below only navegante passes it, so the others get no official source in
// the sheet.
KitPanel guide(std::string id, std::string name, std::string symbol, std::string summary,
               std::vector<std::string> steps, std::string worth, std::optional<std::string> official = std::nullopt) {
  // The same order rule holds here: why and link are skipped, and official comes last as in the
  // struct.
  return KitPanel{.id = std::move(id),
                  .kind = KitPanel::Kind::guide,
                  .name = std::move(name),
                  .symbol = std::move(symbol),
                  .summary = std::move(summary),
                  .steps = std::move(steps),
                  .worth = std::move(worth),
                  .official = std::move(official)};
}

// Returns the table by value for KitSection::all() to keep; a call from elsewhere would build all
// the panels again. The sections stand in the order of the KitCategory enumerators, but their ids
// are separate words: gettingAround belongs to the section "transport". Chip and title both repeat
// the text that rawValue() gives for the category, so a renamed category has to change in each of
// these places.
std::vector<KitSection> makeSections() {
  // Panel order is independent of card order: omio is the fourth panel here but the ninth card.
  // Panel ids have to be unique across all sections, since the lookup stops at the first match.
  return {
      {.id = "connectivity",
       .chip = "Connectivity",
       .timing = "Day one",
       .title = "Connectivity",
       .intro = "Get online the moment you land.",
       .panels =
           {
               partner(
                   "airalo", "Airalo", "iphone", "Best for: your first days or short stays.",
                   {"Install a data plan before you fly and connect on arrival", "No physical SIM to find, buy or swap",
                    "Plans by country, so you only pay for what you need"},
                   "Most plans are data only, so keep your usual SIM for calls and texts. Your phone must support eSIM. "
                   "For a full academic year a local plan is usually cheaper.",
                   QUORVEL_KIT_AIRALO_LINK),
               guide("local-mobile", "Local mobile plans", "iphone", "How to pick a plan for your whole stay.",
                     {"Compare data, EU roaming and contract length",
                      "Look for student or prepaid plans in shops and online",
                      "Avoid long contracts before you know how long you will stay"},
                     "Carriers may ask for ID or a NIF."),
           }},
      {.id = "transport",
       .chip = "Getting around",
       .timing = "First week",
       .title = "Getting around",
       .intro = "Move around the city for less, sometimes for free.",
       .panels =
           {
               guide(
                   "navegante", "Free public transport for students up to 23", "bus",
                   "Since 2024, the Navegante pass is free across the Lisbon metropolitan area for higher education "
                   "students up to 23.",
                   {"Get a personalised Navegante card at an operator's customer space or kiosk",
                    "Bring your ID and a proof of enrollment issued by your university",
                    "Ask for the sub23 profile to be loaded, and renew it every academic year"},
                   "Rules and documents can change, confirm with Carris, Metro or your operator. Students over 23 pay "
                   "the regular pass price.",
                   QUORVEL_KIT_NAVEGANTE_OFFICIAL),
               partner("omio", "Omio", "tram.fill", "Best for: weekend trips and visits between cities.",
                       {"Compare trains, buses and flights in one place", "Useful when your plans change",
                        "One booking flow for different operators"},
                       "Prices change quickly, so compare with the operator's own site before you pay.",
                       QUORVEL_KIT_OMIO_LINK),
           }},
      {.id = "banking",
       .chip = "Banking",
       .timing = "First weeks",
       .title = "Banking",
       .intro = "A way to pay rent and daily costs from your phone.",
       .panels =
           {
               partner(
                   "revolut", "Revolut", "creditcard", "Best for: everyday spending and paying from your phone.",
                   {"Open an account from your phone with no branch visit",
                    "A Portuguese IBAN is available for customers in Portugal, which helps with rent and utilities",
                    "Several currencies in one app"},
                   "Deposits are covered by the Lithuanian deposit guarantee scheme up to the legal limit. Some "
                   "landlords or offices may still prefer a traditional Portuguese bank, so ask before you rely on it. "
                   "Free plan limits apply, check the plan terms.",
                   QUORVEL_KIT_REVOLUT_LINK),
               guide("pt-bank", "Opening a traditional Portuguese bank account", "building.columns",
                     "What to bring and what to ask.",
                     {"Get your NIF first, as almost every bank asks for it",
                      "Bring ID and proof of address or enrollment",
                      "Ask specifically about student accounts and monthly fees"},
                     "Appointments can take a while, so start early."),
           }},
      {.id = "abroad",
       .chip = "Money from abroad",
       .timing = "When you need it",
       .title = "Money from abroad",
       .intro = "For students whose family sends money in another currency.",
       .panels =
           {
               partner(
                   "wise", "Wise", "arrow.left.arrow.right",
                   "Best for: receiving money in a currency other than the euro.",
                   {"The exchange rate is the real mid market rate and the fee is shown before you send",
                    "Local account details for several currencies, so your family can pay like a local transfer",
                    "Clear cost breakdown on every transfer"},
                   "Fees still apply and vary by currency, check the quote each time. It is a payments account and not "
                   "a traditional bank.",
                   QUORVEL_KIT_WISE_LINK),
           }},
      {.id = "settled",
       .chip = "Getting settled",
       .timing = "Guides only",
       .title = "Getting settled",
       .intro = "The paperwork and the traps, explained.",
       .panels =
           {
               guide(
                   "nif", "Get your NIF", "doc.text", "The tax number you need for almost everything.",
                   {"Understand that the Portuguese tax number is needed to rent a home, open a bank account and sign a "
                    "phone contract",
                    "Ask your university's international office about the quickest route",
                    "Keep copies of every document you submit"},
                   "Be wary of intermediaries who charge hundreds of euros for documents or an address certificate, ask "
                   "your university first."),
               guide("housing", "Housing red flags", "house", "Signs an offer is not what it seems.",
                     {"Never pay a deposit before you have seen the place or signed a contract",
                      "Be careful if you are pressured to decide today",
                      "Treat prices far below the area average with suspicion",
                      "Ask for the landlord's identification and the contract in writing"},
                     "Your university's housing office can help you check an offer."),
           }},
  };
}

}  // namespace

// The views point at string literals, so they stay valid for the life of the process.
// kitCategory() compares against these same texts, so changing one also changes which input it
// accepts.
std::string_view rawValue(KitCategory category) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a category is added.
  switch (category) {
    case KitCategory::connectivity: return "Connectivity";
    case KitCategory::gettingAround: return "Getting around";
    case KitCategory::banking: return "Banking";
    case KitCategory::abroad: return "Money from abroad";
    case KitCategory::settled: return "Getting settled";
  }
  // Only a value outside the five enumerators, such as one made by a cast, gets here and yields an
  // empty view.
  return {};
}

// The list is kept by hand. kitCategory() tries only what is listed, so an enumerator left out
// here could not be found from its title.
const std::vector<KitCategory>& allKitCategories() {
  static const std::vector<KitCategory> categories{KitCategory::connectivity, KitCategory::gettingAround,
                                                   KitCategory::banking, KitCategory::abroad, KitCategory::settled};
  return categories;
}

// Walks the categories and returns the first whose title equals the input. "Getting around" fails
// on connectivity and matches the second entry; "abroad" is the name of an enumerator but not a
// title, so it matches none.
std::optional<KitCategory> kitCategory(std::string_view raw) {
  for (KitCategory category : allKitCategories())
    if (rawValue(category) == raw) return category;
  // An empty input ends here too, because none of the titles is empty.
  return std::nullopt;
}

// The order is the page's order, and the tests rely on positions: index 1 is local-mobile, 2 is
// navegante and 5 is wise. `partner` decides more than a label: the detail sheet reads it to
// choose between reasons and steps, so it has to be set exactly where the panel of the same id was
// made by partner().
const std::vector<KitCard>& KitCard::all() {
  // A card that names no timing keeps std::nullopt, as local-mobile does. Timing belongs to the
  // card and not to its section: omio says "Later" although its section says "First week".
  static const std::vector<KitCard> cards{
      {.id = "airalo",
       .headline = "Get online before you land",
       .line = "Set up mobile data before your flight",
       .category = KitCategory::connectivity,
       .timing = "Day one",
       .partner = "Airalo",
       .image = "kit_airalo",
       .alt = "Hands holding a phone in an airport arrivals hall",
       .caption = "Phone at airport arrivals"},
      {.id = "local-mobile",
       .headline = "Pick a local plan that fits your stay",
       .line = "Compare data, roaming and contract length",
       .category = KitCategory::connectivity,
       .image = "kit_local_mobile",
       .alt = "A student comparing phone plans at a shop counter",
       .caption = "Choosing a plan at a counter"},
      {.id = "navegante",
       .headline = "Free public transport for students up to 23",
       .line = "How to get your Navegante pass in Lisbon",
       .category = KitCategory::gettingAround,
       .timing = "First week",
       .image = "kit_navegante",
       .alt = "Students riding a yellow tram in Lisbon",
       .caption = "Students on a Lisbon tram"},
      {.id = "revolut",
       .headline = "Pay rent and daily costs from your phone",
       .line = "Open an account without visiting a branch",
       .category = KitCategory::banking,
       .partner = "Revolut",
       .image = "kit_revolut",
       .alt = "A student paying with a phone at a cafe",
       .caption = "Paying by phone at a cafe"},
      {.id = "pt-bank",
       .headline = "Opening a Portuguese bank account, step by step",
       .line = "What you need and what to ask",
       .category = KitCategory::banking,
       .image = "kit_pt_bank",
       .alt = "Desk with documents, a laptop and a passport",
       .caption = "Documents, laptop and passport"},
      {.id = "wise",
       .headline = "Receive money from home at the real exchange rate",
       .line = "See the cost before you send",
       .category = KitCategory::abroad,
       .partner = "Wise",
       .image = "kit_wise",
       .alt = "A student on a video call with family",
       .caption = "Video call with family"},
      {.id = "nif",
       .headline = "Get your NIF the safe way",
       .line = "What it is and who can help",
       .category = KitCategory::settled,
       .image = "kit_nif",
       .alt = "Someone filling in a form with a pen",
       .caption = "Documents and a pen"},
      {.id = "housing",
       .headline = "Spot a rental scam before you pay",
       .line = "Red flags to check",
       .category = KitCategory::settled,
       .image = "kit_housing",
       .alt = "Hallway with moving boxes and keys in hand",
       .caption = "Moving boxes and keys"},
      {.id = "omio",
       .headline = "Plan a weekend trip in one place",
       .line = "Compare trains, buses and flights",
       .category = KitCategory::gettingAround,
       .timing = "Later",
       .partner = "Omio",
       .image = "kit_omio",
       .alt = "Countryside seen through a train window",
       .caption = "Train window view"},
  };
  return cards;
}

// Copies the cards that pass into a new vector, so the caller owns the result. The filter affects
// listing only; the hidden card's panel stays reachable through KitSection::panel().
std::vector<KitCard> KitCard::visible(bool outsideEurozone) {
  std::vector<KitCard> cards;
  // A card is dropped only when it is wise and the flag is false: false gives eight cards, true
  // gives all nine. The test is on the id, so renaming that id would list the card for everybody.
  for (const KitCard& card : all())
    if (card.id != "wise" || outsideEurozone) cards.push_back(card);
  return cards;
}

// Hands out one shared vector, so iterators into its panels, as panel() uses them, stay valid
// across calls.
const std::vector<KitSection>& KitSection::all() {
  // A function-local static: its initialisation is safe when first reached from several threads.
  static const std::vector<KitSection> sections = makeSections();
  return sections;
}

// Returns a copy, so the result does not depend on the table's storage. For "omio" the
// connectivity section has no match, and the second panel of the transport section is returned.
// "transport" itself finds nothing, since section ids are not compared.
std::optional<KitPanel> KitSection::panel(std::string_view id) {
  for (const KitSection& section : all()) {
    // The id is captured as a view, which is enough because the search ends before this call
    // returns.
    const auto found = std::find_if(section.panels.begin(), section.panels.end(),
                                    [id](const KitPanel& panel) { return panel.id == id; });
    // A miss in one section only moves on to the next; nullopt is returned after every section has
    // been tried.
    if (found != section.panels.end()) return *found;
  }
  return std::nullopt;
}

}  // namespace quorvel
