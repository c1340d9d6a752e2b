#pragma once
// The Student Kit: a fixed catalogue of guides and partner offers for students who
// have just arrived, compiled in. Nine cards (the page's tiles, in catalogue order)
// and five sections holding one panel per card (what the detail sheet shows). Nothing
// of it is stored, downloaded or changed at run time.
//
//   for (const KitCard& card : KitCard::visible(profile.outsideEurozone)) ...
//   const std::optional<KitPanel> panel = KitSection::panel(card.id);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class KitCategory { connectivity, gettingAround, banking, abroad, settled };

// The category's title ("Getting around").
std::string_view rawValue(KitCategory category);
// Exactly one of the five titles, compared case-sensitively; none for anything else.
std::optional<KitCategory> kitCategory(std::string_view rawValue);
const std::vector<KitCategory>& allKitCategories();

struct KitCard {
  std::string id;
  std::string headline;
  std::string line;
  KitCategory category = KitCategory::connectivity;
  std::optional<std::string> timing{};
  // Present exactly on partner offers.
  std::optional<std::string> partner{};
  // The photo asset: "kit_" and the id with hyphens as underscores.
  std::string image;
  std::string alt;
  // Shown where the photo asset is missing.
  std::string caption;

  friend bool operator==(const KitCard&, const KitCard&) = default;

  static const std::vector<KitCard>& all();
  // The catalogue's cards in order; the money-from-abroad card ("wise") only when
  // `outsideEurozone`.
  static std::vector<KitCard> visible(bool outsideEurozone);
};

struct KitPanel {
  enum class Kind { partner, guide };

  std::string id;
  Kind kind = Kind::guide;
  // The partner's brand name, or the guide's title.
  std::string name;
  std::string symbol;
  std::string summary;
  std::vector<std::string> why{};
  std::vector<std::string> steps{};
  std::string worth;
  std::optional<std::string> link{};
  std::optional<std::string> official{};

  friend bool operator==(const KitPanel&, const KitPanel&) = default;
};

struct KitSection {
  std::string id;
  std::string chip;
  std::string timing;
  std::string title;
  std::string intro;
  std::vector<KitPanel> panels;

  friend bool operator==(const KitSection&, const KitSection&) = default;

  // Built on first use and kept for the life of the process.
  static const std::vector<KitSection>& all();
  // The first panel with exactly this id, section by section; none otherwise.
  static std::optional<KitPanel> panel(std::string_view id);
};

}  // namespace quorvel
