/*
 * Makes and serves links to photos that carry their own proof: linkTo signs the object name with
 * an expiry, and handle recomputes that signature from the request. Nothing is stored per link, so
 * both sides must build the signed text identically and share the secret. handle checks signature,
 * then expiry, and only then touches the database and the disk.
 */
#include "server/functions/avatar_link.h"

#include "server/gateway/crypto.h"
#include "server/gateway/object_path.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/transaction.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include <fstream>
#include <sstream>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

constexpr const char* bucket = "avatars";

HttpResponse refusal(unsigned status, const std::string& error, const std::string& message) {
  return HttpResponse::json(
      status, nlohmann::json{{"statusCode", std::to_string(status)}, {"error", error}, {"message", message}});
}

long long unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// For the object u1/a.jpg and expiry 1060 the signed text is "avatars/u1/a.jpg", a newline, then
// "1060". Changing this layout or the secret invalidates links already handed out.
std::string AvatarLinks::signature(const std::string& objectName, const std::string& expires) const {
  return hmacSha256Hex(secret, std::string(bucket) + "/" + objectName + "\n" + expires);
}

std::string AvatarLinks::linkTo(const std::string& objectName) const {
  std::string expires = std::to_string(unixNow() + lifetime.count());
  std::string path = "/storage/v1/object/sign/" + std::string(bucket);
  // Segments are encoded one by one so that the slashes between them stay separators. The
  // signature covers the raw name, not the encoded path.
  std::istringstream segments(objectName);
  for (std::string segment; std::getline(segments, segment, '/');)
    path += "/" + boost::urls::encode(segment, boost::urls::unreserved_chars);
  return path + "?expires=" + expires + "&signature=" + signature(objectName, expires);
}

asio::awaitable<HttpResponse> AvatarLinks::handle(const HttpRequest& request,
                                                  const std::vector<std::string>& segments) {
  if (request.method != "GET") co_return refusal(405, "MethodNotAllowed", "Links are read with GET");
  auto name = segments.size() >= 2 && segments[0] == bucket
                  ? objectName(std::vector<std::string>(segments.begin() + 1, segments.end()))
                  : std::nullopt;
  auto expires = request.queryValue("expires");
  auto given = request.queryValue("signature");
  // The expiry is checked as the text received, before it is parsed, so an altered one fails here.
  // A missing part and a wrong signature get the same answer.
  if (!name || !expires || !given || !constantTimeEquals(*given, signature(*name, *expires)))
    co_return refusal(400, "InvalidSignature", "The link is not valid");
  long long until = 0;
  try {
    until = std::stoll(*expires);
  } catch (const std::exception&) {
    co_return refusal(400, "InvalidSignature", "The link is not valid");
  }
  // The expiry second itself is already too late: a link made at 1000 with a lifetime of 60
  // carries 1060 and works through 1059.
  if (until <= unixNow()) co_return refusal(400, "ExpiredToken", "The link has expired");
  PgResult row;
  try {
    auto transaction = co_await Transaction::beginAsService(pool);
    row = co_await transaction.queryAndCommit(
        {"select metadata->>'mimetype' from storage.objects where bucket_id = $1 and name = $2", bucket, *name});
  } catch (const PgError&) {
    co_return refusal(500, "InternalError", "The photo could not be read");
  }
  std::ifstream input(storageRoot / bucket / *name, std::ios::binary);
  // Both the row and the file must exist; either one missing gives 404.
  if (row.rows() == 0 || !input) co_return refusal(404, "not_found", "Object not found");
  std::ostringstream bytes;
  bytes << input.rdbuf();
  HttpResponse response{200, {}, bytes.str()};
  response.headers.emplace_back("Content-Type", row.optionalText(0, 0).value_or("application/octet-stream"));
  response.headers.emplace_back("Cache-Control", "private, max-age=3600");
  co_return response;
}

}  // namespace quorvel::server
