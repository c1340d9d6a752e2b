#pragma once
// The Student ID widget: the drawn card with the holder's name and number (blurred on
// the card), the title, one line about the card's validity and the Face ID glyph; a tap
// opens the student card. It reads the card record itself, afresh each time it is drawn,
// and takes only the accent from its entry.
//
//   StudentIDWidgetView{.card = loadStoredCard()}.body()
//   registry.registerWidget({..., .provider = quorIntentProvider(std::nullopt, StudentIDWidget)});

#include <optional>
#include <string>

#include "platform/ui/view/view.h"
#include "stores/card_store.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

// The card record as the app's card store writes it; none when it is missing or does not decode.
using StoredCard = CardStore::Meta;
std::optional<StoredCard> loadStoredCard();

struct StudentIDWidgetView {
  struct Status {
    std::string text;
    // Drawn in the accent: the card has expired or is about to.
    bool highlighted = false;
    friend bool operator==(const Status&, const Status&) = default;
  };

  std::optional<StoredCard> card;

  // From today's date at the moment of drawing, not the entry's.
  Status statusLine() const;
  // The texts drawn on the card, with stand-ins for empty ones.
  std::string shownName() const;
  std::string shownNumber() const;

  View body() const;
};

View StudentIDWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
