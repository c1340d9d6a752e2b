#include "backend/auth_service.h"
#include "backend/row_fields.h"
#include "platform/runtime/best_effort.h"

#include "backend/card_row.h"
#include "platform/runtime/blocking_call.h"

namespace quorvel {

namespace {

constexpr double cardQuality = 0.9;
const FileOptions cardPhotoOptions{.cacheControl = "3600", .contentType = "image/jpeg", .upsert = true};

std::string frontObject(const std::string& userID) { return lowercased(userID) + "/front.jpg"; }
std::string backObject(const std::string& userID) { return lowercased(userID) + "/back.jpg"; }

std::optional<std::string> expiryOrNull(const std::string& expires) {
  if (expires.empty()) return std::nullopt;
  return expires;
}

// Empty when there is no photo or the encoder gave nothing; kept out of the coroutines:
// g++ 12 destroys the temporaries of a co_await expression twice.
std::string cardJpeg(const ImageRef& image) {
  // FIXME: still on the main queue, once per uploaded card photo.
  const ScopedAllowBlocking allowed;
  return image ? image->jpegData(cardQuality).value_or("") : "";
}

// FIXME: still on the main queue, once per downloaded card photo.
ImageRef cardPhoto(const std::string& bytes) {
  const ScopedAllowBlocking allowed;
  return Image::decode(bytes);
}

json::Json detailsBody(const CardDetails& details) {
  return encode(CardDetailsUpdate{details.name, details.number, expiryOrNull(details.expires)});
}

std::vector<std::string> bothPhotos(const std::string& userID) { return {frontObject(userID), backObject(userID)}; }


Awaitable<std::vector<CardRow>> cardRows(BackendClient& backend, const std::string& user) {
  const json::Json reply = co_await backend.from("student_cards").select("*").eq("user_id", user).fetch();
  co_return json::decodeRows<CardRow>(reply, "the card rows", decodeCardRow);
}

}  // namespace

Awaitable<std::optional<FetchedCard>> AuthService::fetchCard() {
  const std::string user = requireUser();
  const std::vector<CardRow> rows = co_await cardRows(backend, user);
  if (rows.empty()) co_return std::nullopt;
  const CardRow& row = rows.front();
  FetchedCard card;
  card.front = cardPhoto(co_await backend.storage("cards").download(row.frontPath));
  if (!card.front) co_return std::nullopt;
  if (row.backPath) card.back = cardPhoto(co_await backend.storage("cards").download(*row.backPath));
  card.details.name = row.name;
  card.details.number = row.number;
  card.details.expires = row.expires.value_or("");
  co_return card;
}

Awaitable<bool> AuthService::cardExists() {
  const std::string user = requireUser();
  co_return !(co_await cardRows(backend, user)).empty();
}

Awaitable<void> AuthService::uploadCard(ImageRef front, ImageRef back, CardDetails details) {
  const std::string user = requireUser();
  const std::string frontJpeg = cardJpeg(front);
  if (frontJpeg.empty()) co_return;
  co_await backend.storage("cards").upload(frontObject(user), frontJpeg, cardPhotoOptions);

  std::optional<std::string> backPath;
  const std::string backJpeg = cardJpeg(back);
  if (!backJpeg.empty()) {
    co_await backend.storage("cards").upload(backObject(user), backJpeg, cardPhotoOptions);
    backPath = backObject(user);
  } else {
    // There may be no back photo to remove; the row says there is none either way.
    co_await bestEffort(backend.storage("cards").remove(std::vector<std::string>(1, backObject(user))));
  }
  CardRow row;
  row.userId = user;
  row.name = details.name;
  row.number = details.number;
  row.expires = expiryOrNull(details.expires);
  row.frontPath = frontObject(user);
  row.backPath = backPath;
  co_await backend.from("student_cards").upsert(encode(row)).returningRows().execute();
}

Awaitable<void> AuthService::updateCardDetails(CardDetails details) {
  const std::string user = requireUser();
  co_await backend.from("student_cards").update(detailsBody(details)).eq("user_id", user).returningRows().execute();
}

Awaitable<void> AuthService::deleteCard() {
  const std::string user = requireUser();
  // Photos that never reached the backend leave nothing to remove; the row goes regardless.
  co_await bestEffort(backend.storage("cards").remove(bothPhotos(user)));
  co_await backend.from("student_cards").remove().eq("user_id", user).returningRows().execute();
}

}  // namespace quorvel
