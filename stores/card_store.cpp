#include "stores/card_store.h"

#include "model/json_fields.h"
#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/main_queue.h"
#include "model/json_fields.h"

namespace quorvel {

namespace {

constexpr std::string_view cardKey = CardStore::Meta::storageKey;
constexpr std::string_view frontFileName = "card-front.jpg";
constexpr std::string_view backFileName = "card-back.jpg";
constexpr double photoQuality = 0.9;

ImageRef loadPhoto(std::string_view fileName) {
  // FIXME: still on the main queue, at the store's start and its reloads.
  const ScopedAllowBlocking allowed;
  const std::optional<std::string> bytes = container::readFile(appGroupFolderURL() / std::string(fileName));
  return bytes ? Image::decode(*bytes) : nullptr;
}

// A photo that cannot be encoded removes its file rather than leave an older photo behind.
void writePhoto(const ImageRef& image, std::string_view fileName) {
  // FIXME: still on the main queue, where the card's photos are saved.
  const ScopedAllowBlocking allowed;
  writeSharedFile(image ? image->jpegData(photoQuality) : std::nullopt, fileName);
}

}  // namespace

CardStore::CardStore() {
  if (const std::optional<Meta> stored = loadStored<Meta>(cardKey)) {
    storedHasCard.set(stored->hasCard);
    setDetails(stored->details);
  }
  storedFront.set(loadPhoto(frontFileName));
  storedBack.set(loadPhoto(backFileName));
}

void CardStore::setDetails(CardDetails details) {
  assertOnMainQueue();
  CardDetails old = storedDetails.get();
  storedDetails.set(std::move(details));
  detailsDidChange(old);
}

void CardStore::detailsDidChange(const CardDetails& old) {
  saveMeta();
  if (suppressed.get() || !storedHasCard.get() || storedDetails.get() == old) return;
  if (onDetailsChange) onDetailsChange(storedDetails.get());
}

void CardStore::saveImages(ImageRef front, ImageRef back, std::optional<CardDetails> details) {
  assertOnMainQueue();
  suppressed.set(true);
  if (details) setDetails(std::move(*details));
  storedFront.set(std::move(front));
  storedBack.set(std::move(back));
  writePhoto(storedFront.get(), frontFileName);
  writePhoto(storedBack.get(), backFileName);
  storedHasCard.set(true);
  saveMeta();
  suppressed.set(false);
}

void CardStore::clear() {
  assertOnMainQueue();
  suppressed.set(true);
  storedFront.set(nullptr);
  storedBack.set(nullptr);
  writeSharedFile(std::nullopt, frontFileName);
  writeSharedFile(std::nullopt, backFileName);
  storedHasCard.set(false);
  setDetails(CardDetails{});
  saveMeta();
  suppressed.set(false);
}

void CardStore::saveMeta() const { saveStored(Meta{storedHasCard.get(), storedDetails.get()}, cardKey); }

void to_json(nlohmann::ordered_json& value, const CardStore::Meta& meta) {
  value = nlohmann::ordered_json{{"hasCard", meta.hasCard}, {"details", meta.details}};
}

void from_json(const nlohmann::ordered_json& value, CardStore::Meta& meta) {
  json::requireObject(value, "the card record");
  meta = CardStore::Meta{json::requireBoolean(value, "hasCard"),
                         json::requireMember(value, "details").get<CardDetails>()};
}

}  // namespace quorvel
