/*
 * Serves the object routes by pairing a row in storage.objects with a file below the root folder.
 * handle admits the caller, picks the operation and turns a thrown StorageError or PgError into a
 * reply, so the operations it awaits simply throw. The database work comes before the file work:
 * upload puts its file in place before it commits, while remove commits and then deletes files.
 * Signed links take a separate path that skips admission, relies on the token and answers its own
 * errors.
 */
#include "server/gateway/storage_api.h"

#include "server/gateway/client_json.h"
#include "server/gateway/crypto.h"
#include "server/gateway/object_path.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/private_files.h"
#include "server/gateway/transaction.h"

#include <fstream>
#include <sstream>

namespace quorvel::server {

namespace asio = boost::asio;
namespace fs = std::filesystem;

namespace {

// A refusal that can be thrown from an operation or answered on the spot through response(). The
// status appears twice in the reply, as the HTTP status and as text in the body, so 404 also
// yields "statusCode": "404".
struct StorageError : std::runtime_error {
  StorageError(unsigned status, std::string error, const std::string& message)
      : std::runtime_error(message), status(status), error(std::move(error)) {}
  unsigned status;
  std::string error;

  HttpResponse response() const {
    return HttpResponse::json(
        status, nlohmann::json{{"statusCode", std::to_string(status)}, {"error", error}, {"message", what()}});
  }
};

// Sorts by SQLSTATE: 42501 is PostgreSQL's insufficient privilege, also raised when a new row
// fails a row-level policy, and 23505 is a unique violation, here an object name already taken.
// Other database errors become a 400 with their own message.
StorageError fromDatabase(const PgError& error) {
  if (error.sqlState == "42501") return {403, "Unauthorized", "new row violates row-level security policy"};
  if (error.sqlState == "23505") return {409, "Duplicate", "The resource already exists"};
  return {400, "InvalidRequest", error.what()};
}

// The SQL in download and serveSigned reads mimetype and cacheControl back by these keys, so both
// sides must change together. The eTag is the first 32 hex digits of the content's SHA-256 in
// quotes, so equal bytes give an equal tag.
nlohmann::json objectMetadata(const std::string& contentType, const std::string& bytes,
                              const std::string& cacheControl) {
  return {{"mimetype", contentType},
          {"size", bytes.size()},
          {"cacheControl", cacheControl},
          {"eTag", "\"" + sha256Hex(bytes).substr(0, 32) + "\""}};
}

// One answer for a missing row, a row the policies hide from the caller and a file that cannot be
// opened, so the reply does not tell them apart.
const StorageError objectNotFound{404, "not_found", "Object not found"};

// Ten years: the expiry stays a date the link's token can carry.
constexpr long longestLinkLifetime = 10L * 365 * 24 * 3600;

}  // namespace

fs::path StorageApi::fileOf(const std::string& bucket, const std::string& name) const {
  // Names are checked segment by segment; this is the second lock on the door.
  fs::path file = (root / bucket / name).lexically_normal();
  // Both paths are normalized as text, without looking at the disk, so that ".." is resolved
  // before they are compared.
  fs::path base = (root / bucket).lexically_normal();
  // Walks both paths part by part; the file is inside only if the whole base is matched. With base
  // /d/cards the name ../x gives /d/x, which differs at "cards" and is refused. Comparing parts
  // instead of characters also keeps /d/cards2 from counting as inside /d/cards.
  auto [end, ignored] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (end != base.end()) throw StorageError(400, "InvalidKey", "Invalid object name");
  return file;
}

void StorageApi::removeFiles(const std::string& bucket, const std::vector<std::string>& names) const {
  std::error_code ignored;
  // A file that is missing or cannot be removed is passed over, so the remaining names are still
  // tried. fileOf can still throw for a name that leads out of the bucket folder.
  for (const std::string& name : names) fs::remove(fileOf(bucket, name), ignored);
}

asio::awaitable<HttpResponse> StorageApi::handle(const HttpRequest& request, const std::vector<std::string>& segments) {
  // A signed link is its own permission: it needs neither the key nor a token.
  if (request.method == "GET" && segments.size() >= 2 && segments[0] == "object" && segments[1] == "sign")
    co_return co_await serveSigned(request, segments);
  Admission admission = co_await gatekeeper.admit(request);
  if (!admission.identity) {
    if (admission.refusal == Admission::Refusal::NoApiKey)
      co_return StorageError(401, "Unauthorized", admission.problem).response();
    // Expiry gets its own code, so a client can tell a token that has run out from one refused for
    // another reason.
    co_return StorageError(401, admission.refusal == Admission::Refusal::ExpiredToken ? "ExpiredToken" : "InvalidJWT",
                           admission.problem)
        .response();
  }
  // The operations are awaited inside this block, not handed back unawaited, so what they throw
  // while running reaches the catch clauses below.
  try {
    if (segments.size() < 2 || segments[0] != "object") throw StorageError(404, "not_found", "No such storage route");
    // Matched before the general rule and only with exactly three segments: POST object/list/cards
    // lists the bucket cards, while a longer path such as object/list/cards/a.jpg goes on with
    // "list" as its bucket.
    if (request.method == "POST" && segments.size() == 3 && segments[1] == "list") {
      if (!validBucketName(segments[2])) throw StorageError(400, "InvalidBucketName", "Invalid bucket name");
      co_return co_await list(request, *admission.identity, segments[2]);
    }
    bool authenticatedRoute = request.method == "GET" && segments[1] == "authenticated";
    bool signRoute = request.method == "POST" && segments[1] == "sign";
    // The bucket is at 1 in object/cards/a.jpg and at 2 in object/sign/cards/a.jpg. The method
    // counts too: with PUT, "sign" in second place is read as a bucket.
    size_t bucketAt = authenticatedRoute || signRoute ? 2 : 1;
    if (segments.size() <= bucketAt || !validBucketName(segments[bucketAt]))
      throw StorageError(400, "InvalidBucketName", "Invalid bucket name");
    const std::string& bucket = segments[bucketAt];
    // A removal names its objects in the body. A DELETE with a name in the path does not match
    // here and ends as 405 below.
    if (request.method == "DELETE" && segments.size() == bucketAt + 1)
      co_return co_await remove(request, *admission.identity, bucket);
    // Everything after the bucket forms the name, so objects may lie in nested folders.
    auto name =
        objectName(std::vector<std::string>(segments.begin() + static_cast<long>(bucketAt) + 1, segments.end()));
    if (!name) throw StorageError(400, "InvalidKey", "Invalid object name");
    if (signRoute) co_return co_await sign(request, *admission.identity, bucket, *name);
    if (request.method == "POST" || request.method == "PUT")
      co_return co_await upload(request, *admission.identity, bucket, *name);
    // Serves the path with "authenticated" and the plain object/bucket/name path alike; both have
    // passed admission above.
    if (request.method == "GET") co_return co_await download(request, *admission.identity, bucket, *name);
    throw StorageError(405, "MethodNotAllowed", "Unsupported method " + request.method);
  } catch (const StorageError& error) {
    co_return error.response();
  } catch (const PgError& error) {
    co_return fromDatabase(error).response();
  }
}

// Keeps the transaction open from the limit check until the file is in place, so a throw on the
// way leaves the row change uncommitted.
asio::awaitable<HttpResponse> StorageApi::upload(const HttpRequest& request, const Identity& identity,
                                                 const std::string& bucket, const std::string& name) {
  bool replace = request.method == "PUT";
  // Only the exact text "true" counts, and only POST makes use of it; a PUT ignores the header.
  bool upsert = request.header("x-upsert").value_or("") == "true";
  std::string contentType = request.header("content-type").value_or("application/octet-stream");
  std::string cacheControl = request.header("cache-control").value_or("max-age=3600");
  // A value of digits alone is taken as seconds: "60" becomes "max-age=60", while "no-cache" stays
  // as it is.
  if (cacheControl.find_first_not_of("0123456789") == std::string::npos) cacheControl = "max-age=" + cacheControl;

  RequestContext context{request.method, request.path()};
  auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadWrite, context);
  // A bucket without a list of types accepts any: coalesce then puts the upload's own type into a
  // one-element array, so the comparison gives "t".
  PgResult limits = co_await transaction.query(
      {"select file_size_limit, $2 = any(coalesce(allowed_mime_types, array[$2])) from storage.buckets where id = $1",
       bucket, contentType});
  if (limits.rows() == 0) throw StorageError(404, "Bucket not found", "Bucket not found");
  // A null limit means no limit, and a body of exactly the limit still passes.
  if (!limits.isNull(0, 0) && request.body.size() > std::stoull(std::string(limits.text(0, 0))))
    throw StorageError(413, "Payload too large", "The object exceeded the maximum allowed size");
  if (limits.text(0, 1) != "t")
    throw StorageError(415, "invalid_mime_type", "mime type " + contentType + " is not supported");

  nlohmann::json metadata = objectMetadata(contentType, request.body, cacheControl);
  std::string sql;
  // The update never creates a row, so a PUT to a missing object returns no id. The plain insert
  // fails with 23505 on a name in use, which the client sees as 409; with upsert the conflict
  // clause overwrites that row instead.
  if (replace)
    sql =
        "update storage.objects set metadata = $3::jsonb, updated_at = now() "
        "where bucket_id = $1 and name = $2 returning id";
  else
    sql =
        "insert into storage.objects (bucket_id, name, owner, owner_id, metadata) "
        "values ($1, $2, auth.uid(), auth.uid()::text, $3::jsonb)" +
        std::string(upsert ? " on conflict (bucket_id, name) do update set metadata = excluded.metadata, "
                             "owner = excluded.owner, owner_id = excluded.owner_id, updated_at = now()"
                           : "") +
        " returning id";
  PgResult row = co_await transaction.query({sql, bucket, name, metadata.dump()});
  // Row-level policies filter an update silently, so a PUT to a row the caller may not change also
  // ends here rather than as 403.
  if (row.rows() == 0) throw objectNotFound;

  fs::path file = fileOf(bucket, name);
  fs::path partial = file;
  // The random ending keeps two uploads of the same object from writing into one partial file, and
  // the readable name stays untouched until the bytes are complete.
  partial += ".partial-" + randomHex(6);
  try {
    createPrivateFolders(file.parent_path());
    writePrivateFile(partial, request.body);
  } catch (const std::exception&) {
    // Clearing up must not throw in its turn, or the client would miss the reply prepared here.
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw StorageError(500, "InternalError", "Could not store the object");
  }
  // On POSIX systems a rename within one folder replaces the target in one step, so a reader opens
  // either the old or the new bytes. The commit follows last, so a failed rename never reaches it.
  fs::rename(partial, file);
  co_await transaction.commit();

  nlohmann::json reply{{"Key", bucket + "/" + name}};
  if (!replace) {
    reply["Id"] = std::string(row.text(0, 0));
    reply["id"] = std::string(row.text(0, 0));
  }
  co_return HttpResponse::json(200, reply);
}

asio::awaitable<HttpResponse> StorageApi::download(const HttpRequest& request, const Identity& identity,
                                                   const std::string& bucket, const std::string& name) {
  RequestContext context{request.method, request.path()};
  auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadOnly, context);
  // The column order is a contract with objectReply, which reads the content type from 0 and the
  // cache control from 1; serveSigned sends the same query for that reason.
  PgResult row = co_await transaction.queryAndCommit(
      {"select metadata->>'mimetype', metadata->>'cacheControl' from storage.objects "
       "where bucket_id = $1 and name = $2",
       bucket, name});
  if (row.rows() == 0) throw objectNotFound;
  co_return objectReply(request, bucket, name, row);
}

HttpResponse StorageApi::objectReply(const HttpRequest& request, const std::string& bucket, const std::string& name,
                                     const PgResult& row) const {
  std::ifstream input(fileOf(bucket, name), std::ios::binary);
  if (!input) throw objectNotFound;
  std::ostringstream bytes;
  // An empty file sets the fail bit on the target stream because nothing was copied, but str()
  // still gives the correct empty body.
  bytes << input.rdbuf();
  HttpResponse response{200, {}, bytes.str()};
  response.headers.emplace_back("Content-Type", row.optionalText(0, 0).value_or("application/octet-stream"));
  response.headers.emplace_back("Cache-Control", row.optionalText(0, 1).value_or("no-cache"));
  // The wanted file name passes through objectName before it enters the header: ?download=card.jpg
  // gives filename="card.jpg", and a refused name falls back to "download".
  if (auto download = request.queryValue("download"))
    response.headers.emplace_back("Content-Disposition",
                                  "attachment; filename=\"" + objectName(*download).value_or("download") + "\"");
  return response;
}

asio::awaitable<HttpResponse> StorageApi::sign(const HttpRequest& request, const Identity& identity,
                                               const std::string& bucket, const std::string& name) {
  // An empty body counts as {}, so it is refused below for the missing expiresIn.
  auto body = parseClientJson(request.body.empty() ? "{}" : request.body);
  auto expiresIn = body.is_object() ? body.find("expiresIn") : body.end();
  // The order matters: the iterator is read only once the body is known to be an object that has
  // the key. "60" as text and 60.0 are both refused, and the largest lifetime is 315360000
  // seconds.
  if (!body.is_object() || expiresIn == body.end() || !expiresIn->is_number_integer() || *expiresIn < 1 ||
      *expiresIn > longestLinkLifetime)
    throw StorageError(400, "InvalidRequest",
                       "The body needs \"expiresIn\": seconds from 1 to " + std::to_string(longestLinkLifetime));
  RequestContext context{request.method, request.path()};
  auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadOnly, context);
  // PostgreSQL allows an empty select list; the result has no columns but still counts its rows.
  // Running it as the caller means only an object the caller can read gets a link.
  PgResult row = co_await transaction.queryAndCommit(
      {"select from storage.objects where bucket_id = $1 and name = $2", bucket, name});
  if (row.rows() == 0) throw objectNotFound;
  std::string link = links.linkTo(bucket, name, std::chrono::seconds(expiresIn->get<long>()), LinkPath::AsStored);
  co_return HttpResponse::json(200, nlohmann::json{{"signedURL", link}});
}

// Runs outside the try block in handle, so it must catch for itself. A database error is reduced
// to a general 500 because its text is not meant for a reader without an identity.
asio::awaitable<HttpResponse> StorageApi::serveSigned(const HttpRequest& request,
                                                      const std::vector<std::string>& segments) {
  const StorageError invalid(400, "InvalidSignature", "The link is not valid");
  try {
    // Four segments are the least that can name an object: object, sign, the bucket and one part
    // of the name.
    if (segments.size() < 4 || !validBucketName(segments[2])) throw invalid;
    const std::string& bucket = segments[2];
    auto name = objectName(std::vector<std::string>(segments.begin() + 3, segments.end()));
    auto token = request.queryValue("token");
    if (!name || !token) throw invalid;
    SignedLinks::Check check = links.check(*token, bucket, *name);
    // Expiry comes first because check reports an expired link with valid false as well; the other
    // way round it would be answered as InvalidSignature.
    if (check.expired) throw StorageError(400, "ExpiredToken", "The link has expired");
    if (!check.valid) throw invalid;
    // The link stands for its maker's read: the row is looked up by the service.
    auto transaction = co_await Transaction::beginAsService(pool);
    PgResult row = co_await transaction.queryAndCommit(
        {"select metadata->>'mimetype', metadata->>'cacheControl' from storage.objects "
         "where bucket_id = $1 and name = $2",
         bucket, *name});
    // The row is looked up at each use, so a link stops working once its object is removed, even
    // before it expires.
    if (row.rows() == 0) throw objectNotFound;
    co_return objectReply(request, bucket, *name, row);
  } catch (const StorageError& error) {
    co_return error.response();
  } catch (const PgError&) {
    co_return StorageError(500, "InternalError", "The object could not be read").response();
  }
}

asio::awaitable<HttpResponse> StorageApi::remove(const HttpRequest& request, const Identity& identity,
                                                 const std::string& bucket) {
  auto body = parseClientJson(request.body);
  // contains must come before body["prefixes"], since reading a missing key that way would insert
  // it into the object.
  if (!body.is_object() || !body.contains("prefixes") || !body["prefixes"].is_array() || body["prefixes"].empty() ||
      body["prefixes"].size() > 1000)
    throw StorageError(400, "InvalidRequest", "The body needs \"prefixes\": a list of 1 to 1000 object names");
  std::vector<std::string> names;
  // Despite the key, each entry is one object's full name: "old" does not remove old/front.jpg.
  // All are checked before the transaction begins, so one bad name refuses the request with
  // nothing deleted.
  for (const auto& prefix : body["prefixes"]) {
    auto name = prefix.is_string() ? objectName(prefix.get<std::string>()) : std::nullopt;
    if (!name) throw StorageError(400, "InvalidKey", "Invalid object name");
    names.push_back(*name);
  }
  RequestContext context{request.method, request.path()};
  auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadWrite, context);
  // The names travel as one JSON parameter that the database unfolds into rows. Only rows really
  // deleted come back, so names that are missing or held back by the policies are absent; coalesce
  // turns the null for no rows into [].
  PgResult deleted = co_await transaction.queryAndCommit(
      {"with _deleted as (delete from storage.objects where bucket_id = $1 and name in (select json_array_elements_text($2::json)) returning *) "
       "select coalesce(json_agg(_deleted), '[]')::text, coalesce(json_agg(_deleted.name), '[]')::text from _deleted",
       bucket, nlohmann::json(names).dump()});
  // Uses the names the database returned, not those requested, so no file is removed while its row
  // remains. The deletion is already committed here.
  removeFiles(bucket, nlohmann::json::parse(deleted.text(0, 1)).get<std::vector<std::string>>());
  co_return HttpResponse::json(200, std::string(deleted.text(0, 0)));
}

asio::awaitable<HttpResponse> StorageApi::list(const HttpRequest& request, const Identity& identity,
                                               const std::string& bucket) {
  auto body = parseClientJson(request.body.empty() ? "{}" : request.body);
  if (!body.is_object()) throw StorageError(400, "InvalidRequest", "The body must be a JSON object");
  // A missing or null option takes its fallback; a fraction, a text or a value out of range is
  // refused rather than adjusted.
  auto number = [&](const char* key, long fallback, long most) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null()) return fallback;
    if (!found->is_number_integer() || *found < 0 || *found > most)
      throw StorageError(400, "InvalidRequest",
                         std::string(key) + " must be a whole number from 0 to " + std::to_string(most));
    return found->get<long>();
  };
  auto text = [&](const nlohmann::json& object, const char* key, const std::string& fallback) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return fallback;
    if (!found->is_string()) throw StorageError(400, "InvalidRequest", std::string(key) + " must be a text");
    return found->get<std::string>();
  };
  // "old", "old/" and "old//" all end as "old/". The closing slash keeps a listing of old from
  // taking in older.jpg, and an empty prefix stands for the top of the bucket.
  std::string prefix = text(body, "prefix", "");
  while (prefix.ends_with('/')) prefix.pop_back();
  if (!prefix.empty() && !objectName(prefix)) throw StorageError(400, "InvalidKey", "Invalid prefix");
  if (!prefix.empty()) prefix += "/";
  const long limit = number("limit", 100, 1000), offset = number("offset", 0, 1000000);
  // The SQL compares with strpos in lower case, so % and _ are ordinary characters, and it looks
  // at the entry's name within the folder, not at the full path.
  const std::string search = text(body, "search", "");
  nlohmann::json sortBy = body.value("sortBy", nlohmann::json::object());
  if (!sortBy.is_object()) throw StorageError(400, "InvalidRequest", "sortBy must be an object");
  // Fixed words only: the column and direction are chosen from these, never taken from the request.
  const std::string column = text(sortBy, "column", "name"), order = text(sortBy, "order", "asc");
  // The chosen word is pasted into the order by, where a parameter would be a constant and not a
  // column, so each word must also be a column of _entries.
  static const std::vector<std::string> columns{"name", "updated_at", "created_at", "last_accessed_at"};
  if (std::find(columns.begin(), columns.end(), column) == columns.end())
    throw StorageError(400, "InvalidRequest", "sortBy.column must be name, updated_at, created_at or last_accessed_at");
  if (order != "asc" && order != "desc") throw StorageError(400, "InvalidRequest", "sortBy.order must be asc or desc");

  // The entries directly inside the folder: its files, and one entry per subfolder, without dates.
  const std::string sql =
      "with _inside as (select o.*, substr(o.name, length($2) + 1) as rest from storage.objects o "
      "  where o.bucket_id = $1 and left(o.name, length($2)) = $2), "
      "_entries as ("
      "  select rest as name, id, updated_at, created_at, last_accessed_at, metadata from _inside "
      "   where position('/' in rest) = 0 "
      "  union all "
      "  select distinct split_part(rest, '/', 1), null::uuid, null::timestamptz, null::timestamptz, "
      "         null::timestamptz, null::jsonb from _inside where position('/' in rest) > 0) "
      "select coalesce(json_agg(_page), '[]')::text from (select * from _entries "
      " where $3 = '' or strpos(lower(name), lower($3)) > 0 "
      " order by " +
      column + " " + order + " nulls first, name " + order + " limit $4::bigint offset $5::bigint) _page";
  RequestContext context{request.method, request.path()};
  auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadOnly, context);
  // The values fill $1 to $5 in this order. For prefix "u/" the objects u/a.jpg and u/old/b.jpg
  // leave a.jpg and old/b.jpg as rest, which gives the entry a.jpg with its dates and the entry
  // old with nulls. Nulls first puts folders ahead in a sort by date in either direction, and the
  // name settles ties between pages.
  PgResult rows =
      co_await transaction.queryAndCommit({sql, bucket, prefix, search, std::to_string(limit), std::to_string(offset)});
  co_return HttpResponse::json(200, std::string(rows.text(0, 0)));
}

}  // namespace quorvel::server
