#pragma once
// The student card kept on this device: the photos of its front and (optionally) its
// back as "card-front.jpg" and "card-back.jpg" in the app-group folder, and the card
// flag with the typed details under "quorvel.card.v1", which the widgets read. The
// store never talks to the backend: the user's edits of a stored card's details are
// reported through `onDetailsChange`; `saveImages` and `clear` report nothing, so data
// applied from the account is not echoed back. The card screens fire `onImagesSaved`
// and `onRemoved` themselves. The photo files are read and written with their pictures
// decoded and encoded on the worker pool, the result applied on the main queue; the
// files and the record are written there too, in the order they were decided. Main
// queue only.
//
//   Awaitable<void> writing = card.saveImages(front, back);   // the user took new photos
//   if (card.onImagesSaved) card.onImagesSaved(front, back);
//   co_await std::move(writing);

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "model/card_details.h"
#include "model/shared_file_writes.h"
#include "platform/image/image.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/lifetime.h"

namespace quorvel {

class CardStore final {
public:
  // The value under "quorvel.card.v1".
  struct Meta {
    static constexpr std::string_view storageKey = "quorvel.card.v1";
    bool hasCard = false;
    CardDetails details;
    friend bool operator==(const Meta&, const Meta&) = default;
  };

  // Loads the stored record (writing it back); `loadPhotos` reads the photos.
  CardStore();
  CardStore(const CardStore&) = delete;
  CardStore& operator=(const CardStore&) = delete;

  // Observed reads.
  const ImageRef& front() const { return storedFront.get(); }
  const ImageRef& back() const { return storedBack.get(); }
  bool hasCardFlag() const { return storedHasCard.get(); }
  const CardDetails& details() const { return storedDetails.get(); }
  bool syncSuppressed() const { return suppressed.get(); }

  // Reads both photo files, whatever the record says, and shows their photos unless
  // photos were set meanwhile; a missing file or one that is no picture gives none.
  Awaitable<void> loadPhotos();

  // Plain observed assignments: nothing is saved.
  void setFront(ImageRef image);
  void setBack(ImageRef image);
  void setHasCardFlag(bool hasCard) { storedHasCard.set(hasCard); }

  // Saves the record; reports a real change of a stored card's details.
  void setDetails(CardDetails details);
  // Stores a card (replacing any earlier one): photos in memory, the details when given
  // and the flag at once; reports nothing. Returns the writing of the photos' JPEG files
  // for the caller to await; a later save or clear meanwhile decides the files instead.
  [[nodiscard]] Awaitable<void> saveImages(ImageRef front, ImageRef back = nullptr,
                                           std::optional<CardDetails> details = std::nullopt);
  // Removes the stored card, its files and details; reports nothing. The key stays,
  // holding a record without a card.
  void clear();

  std::function<void(const ImageRef& front, const ImageRef& back)> onImagesSaved;
  std::function<void(const CardDetails&)> onDetailsChange;
  std::function<void()> onRemoved;

private:
  void detailsDidChange(const CardDetails& old);
  void saveMeta();
  Awaitable<void> writtenPhotos(ImageRef front, ImageRef back, std::uint64_t decision);

  Observed<ImageRef> storedFront;
  Observed<ImageRef> storedBack;
  Observed<bool> storedHasCard{false};
  Observed<CardDetails> storedDetails;
  Observed<bool> suppressed{false};
  // The photo files written in the order the photos were set; the decision of the latest,
  // which a read of the files started before it does not override.
  SharedFileWrites files;
  std::uint64_t photoDecision = 0;
  Lifetime lifetime;
};

void to_json(nlohmann::ordered_json& value, const CardStore::Meta& meta);
void from_json(const nlohmann::ordered_json& value, CardStore::Meta& meta);

}  // namespace quorvel
