/*
 * Reads, writes and deletes the signed-in user's student card, which is split between one table
 * row and up to two JPEG objects in a bucket. Uploading stores the photos first and then writes
 * the row that names them; fetching goes the other way, from the row to the photos. Each operation
 * takes the user's id at its start and uses it to the end. Removing photos is best effort, while
 * the writes to the row report their failures.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/row_fields.h"
#include "platform/runtime/best_effort.h"

#include "backend/card_row.h"
#include "platform/image/picture_work.h"

namespace quorvel {

namespace {

constexpr double cardQuality = 0.9;
// Object names are fixed per user, so a new photo has to be allowed to overwrite the old one.
const FileOptions cardPhotoOptions{.cacheControl = "3600", .contentType = "image/jpeg", .upsert = true};

// Lower-casing makes "5F0C" and "5f0c" lead to the same folder, however the id was spelled.
std::string frontObject(const std::string& userID) { return lowercased(userID) + "/front.jpg"; }
std::string backObject(const std::string& userID) { return lowercased(userID) + "/back.jpg"; }

// An empty text is stored as null; any other text passes unchanged.
std::optional<std::string> expiryOrNull(const std::string& expires) {
  if (expires.empty()) return std::nullopt;
  return expires;
}

// Encoded on the worker pool; empty when there is no photo or the encoder gave nothing.
Awaitable<std::string> cardJpeg(ImageRef image) {
  const std::optional<std::string> jpeg = co_await jpegOf(std::move(image), cardQuality);
  co_return jpeg.value_or(std::string());
}

// Downloaded, then decoded on the worker pool.
Awaitable<ImageRef> cardPhoto(BackendClient& backend, std::string path) {
  std::string bytes = co_await backend.storage("cards").download(std::move(path));
  co_return co_await decodedPicture(std::move(bytes));
}

json::Json detailsBody(const CardDetails& details) {
  return encode(CardDetailsUpdate{details.name, details.number, expiryOrNull(details.expires)});
}

std::vector<std::string> bothPhotos(const std::string& userID) { return {frontObject(userID), backObject(userID)}; }

// The references must stay valid across the await; both callers keep `user` in their own coroutine
// frame.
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
  card.front = co_await cardPhoto(backend, row.frontPath);
  // A front photo that does not decode counts as no card, whereas an undecodable back photo only
  // leaves `back` empty.
  if (!card.front) co_return std::nullopt;
  if (row.backPath) card.back = co_await cardPhoto(backend, *row.backPath);
  card.details.name = row.name;
  card.details.number = row.number;
  card.details.expires = row.expires.value_or("");
  co_return card;
}

Awaitable<bool> AuthService::cardExists() {
  const std::string user = requireUser();
  // Looks at the row alone, so it can be true where fetchCard gives nothing because the front
  // photo does not decode.
  co_return !(co_await cardRows(backend, user)).empty();
}

Awaitable<void> AuthService::uploadCard(ImageRef front, ImageRef back, CardDetails details) {
  const std::string user = requireUser();
  const std::string frontJpeg = co_await cardJpeg(std::move(front));
  // Without a front photo the call ends before any request, and a card stored earlier stays as it
  // is.
  if (frontJpeg.empty()) co_return;
  co_await backend.storage("cards").upload(frontObject(user), frontJpeg, cardPhotoOptions);

  std::optional<std::string> backPath;
  const std::string backJpeg = co_await cardJpeg(std::move(back));
  if (!backJpeg.empty()) {
    co_await backend.storage("cards").upload(backObject(user), backJpeg, cardPhotoOptions);
    backPath = backObject(user);
  } else {
    // There may be no back photo to remove; the row says there is none either way.
    co_await bestEffort(backend.storage("cards").remove(std::vector<std::string>(1, backObject(user))));
  }
  // Written last, so that the row names only photos already uploaded. If an upload throws, the
  // previous row is still in place.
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
  // The body holds no photo paths, so those columns keep their values.
  co_await backend.from("student_cards").update(detailsBody(details)).eq("user_id", user).returningRows().execute();
}

Awaitable<void> AuthService::deleteCard() {
  const std::string user = requireUser();
  // Photos that never reached the backend leave nothing to remove; the row goes regardless.
  co_await bestEffort(backend.storage("cards").remove(bothPhotos(user)));
  // A cancellation during the photo removal ends the call before this step, and the row stays.
  co_await backend.from("student_cards").remove().eq("user_id", user).returningRows().execute();
}

}  // namespace quorvel
