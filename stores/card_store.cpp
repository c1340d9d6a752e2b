/*
 * Holds the card in observed values, saves the details and flag as a record, and sends the photos
 * to files by a slower path: encode first, then write. Each photo assignment takes a new decision
 * from files, and a read or write that finds its decision outdated gives up. The suppressed flag
 * is raised during saveImages and clear, so their detail changes reach the record but not
 * onDetailsChange.
 */
#include "stores/card_store.h"

#include "model/json_fields.h"
#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/image/picture_work.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view cardKey = CardStore::Meta::storageKey;
constexpr std::string_view frontFileName = "card-front.jpg";
constexpr std::string_view backFileName = "card-back.jpg";
constexpr double cardPhotoQuality = 0.9;

std::filesystem::path photoFile(std::string_view fileName) { return appGroupFolderURL() / std::string(fileName); }

}  // namespace

CardStore::CardStore() {
  // A record that does not decode skips this block, so its bytes stay as they are. The flag is set
  // before setDetails, because setDetails saves the record and would otherwise store hasCard as
  // false.
  if (const std::optional<Meta> stored = loadStored<Meta>(cardKey)) {
    storedHasCard.set(stored->hasCard);
    setDetails(stored->details);
  }
}

void CardStore::setFront(ImageRef image) {
  photoDecision = files.decide();
  storedFront.set(std::move(image));
}

void CardStore::setBack(ImageRef image) {
  photoDecision = files.decide();
  storedBack.set(std::move(image));
}

Awaitable<void> CardStore::loadPhotos() {
  const LifetimeWatch alive = lifetime.watch();
  const std::uint64_t asked = photoDecision;
  // Both files are read before either photo is shown, so front and back change together. The store
  // may be destroyed during these waits, hence alive is tested before a member is touched again.
  ImageRef front = co_await pictureFromFile(photoFile(frontFileName));
  ImageRef back = co_await pictureFromFile(photoFile(backFileName));
  // Photos set meanwhile are newer than the files.
  if (!alive || photoDecision != asked) co_return;
  storedFront.set(std::move(front));
  storedBack.set(std::move(back));
}

// The decision comes in as an argument, fixed at the time of the save, so a clear made before this
// awaitable gets going is still noticed.
Awaitable<void> CardStore::writtenPhotos(ImageRef front, ImageRef back, std::uint64_t decision) {
  const LifetimeWatch alive = lifetime.watch();
  std::optional<std::string> frontJpeg = co_await jpegOf(std::move(front), cardPhotoQuality);
  std::optional<std::string> backJpeg = co_await jpegOf(std::move(back), cardPhotoQuality);
  // A later save or clear decides the files. A photo that cannot be encoded removes its
  // file rather than leave an older photo behind.
  if (!alive || !files.isLatest(decision)) co_return;
  std::vector<SharedFileWrites::File> written;
  written.emplace_back(std::string(frontFileName), std::move(frontJpeg));
  written.emplace_back(std::string(backFileName), std::move(backJpeg));
  co_await files.write(std::move(written), decision);
}

void CardStore::setDetails(CardDetails details) {
  assertOnMainQueue();
  CardDetails old = storedDetails.get();
  storedDetails.set(std::move(details));
  detailsDidChange(old);
}

void CardStore::detailsDidChange(const CardDetails& old) {
  // Saving comes before the checks: the record is written even when the details are equal or go
  // unreported.
  saveMeta();
  if (suppressed.get() || !storedHasCard.get() || storedDetails.get() == old) return;
  if (onDetailsChange) onDetailsChange(storedDetails.get());
}

// This is a plain function, not a coroutine: the values and the record are dealt with during the
// call, and only the files are left to the returned awaitable.
Awaitable<void> CardStore::saveImages(ImageRef front, ImageRef back, std::optional<CardDetails> details) {
  assertOnMainQueue();
  suppressed.set(true);
  if (details) setDetails(std::move(*details));
  setFront(front);
  setBack(back);
  storedHasCard.set(true);
  saveMeta();
  suppressed.set(false);
  // setFront and setBack each took a decision; photoDecision now holds the later one, which stands
  // for both files.
  return writtenPhotos(std::move(front), std::move(back), photoDecision);
}

void CardStore::clear() {
  assertOnMainQueue();
  suppressed.set(true);
  setFront(nullptr);
  setBack(nullptr);
  std::vector<SharedFileWrites::File> removed;
  removed.emplace_back(std::string(frontFileName), std::nullopt);
  removed.emplace_back(std::string(backFileName), std::nullopt);
  files.post(std::move(removed), photoDecision);
  storedHasCard.set(false);
  setDetails(CardDetails{});
  saveMeta();
  suppressed.set(false);
}

void CardStore::saveMeta() { saveStored(Meta{storedHasCard.get(), storedDetails.get()}, cardKey); }

void to_json(nlohmann::ordered_json& value, const CardStore::Meta& meta) {
  value = nlohmann::ordered_json{{"hasCard", meta.hasCard}, {"details", meta.details}};
}

void from_json(const nlohmann::ordered_json& value, CardStore::Meta& meta) {
  json::requireObject(value, "the card record");
  meta =
      CardStore::Meta{json::requireBoolean(value, "hasCard"), json::requireMember(value, "details").get<CardDetails>()};
}

}  // namespace quorvel
