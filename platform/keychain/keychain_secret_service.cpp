/*
 * Stores items through libsecret's blocking calls on a connection that `reachable` opens. That
 * function hands out a store only after the service answered and its default collection proved
 * unlocked, so the other methods use both pointers without checking them. Each of them turns the
 * query into an attribute table and picks the schema by access kind, and both must agree for an
 * item to match. Failures come back only as false or none.
 */
#include "platform/keychain/keychain_secret_service.h"

#include <libsecret/secret.h>

namespace quorvel::keychain {

namespace {

// Items carry the service and account as attributes under the app's own schema, so
// other programs' secrets never match; owner-only items have a schema of their own, so
// a search for a plain item never finds one.
const SecretSchema& itemSchema(Access access) {
  // Static, so the address handed to libsecret stays valid; the entry with a null name ends the
  // attribute list.
  static const SecretSchema plain = {
      "app.quorvel.Keychain",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  static const SecretSchema ownerOnly = {
      "app.quorvel.Keychain.OwnerOnly",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return access == Access::always ? plain : ownerOnly;
}

// The lookup table for one call. It has no free functions and borrows the query's character data,
// so the query must outlive it and stay unchanged; the destructor frees the table alone.
struct Attributes {
  explicit Attributes(const KeychainQuery& query)
      : table(g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, nullptr)) {
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(query.service.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(query.account.c_str()));
  }
  ~Attributes() { g_hash_table_unref(table); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

  GHashTable* table;
};

// Errors are dropped unread: their texts could name an item, and items are never logged.
struct ErrorSlot {
  ~ErrorSlot() { g_clear_error(&error); }
  GError* error = nullptr;
};

}  // namespace

// Owns one reference to each object. Copies of the store share it, and the last one releases both;
// a member still null after a failed start is skipped.
struct SecretServiceStore::Connection {
  ~Connection() {
    g_clear_object(&collection);
    g_clear_object(&service);
  }
  SecretService* service = nullptr;
  SecretCollection* collection = nullptr;
};

std::optional<SecretServiceStore> SecretServiceStore::reachable() {
  auto connection = std::make_shared<Connection>();
  ErrorSlot failure;
  connection->service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &failure.error);
  if (!connection->service) return std::nullopt;
  // The slot can be reused here because the call before succeeded and left it null, as GLib
  // requires of an error argument.
  connection->collection = secret_collection_for_alias_sync(connection->service, SECRET_COLLECTION_DEFAULT,
                                                            SECRET_COLLECTION_NONE, nullptr, &failure.error);
  // The collection can be null without an error when no default is set, so the pointer is tested
  // and not the error.
  if (!connection->collection || secret_collection_get_locked(connection->collection)) return std::nullopt;
  return SecretServiceStore(std::move(connection));
}

bool SecretServiceStore::save(const KeychainQuery& query, Access access, std::string_view secret) {
  const Attributes attributes(query);
  // The length is passed explicitly, so a secret with zero bytes inside is kept whole.
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream");
  const std::string label = "Quorvel: " + query.service + " (" + query.account + ")";
  ErrorSlot failure;
  // An item in the collection with the same schema and attributes is replaced, so saving twice
  // leaves one item.
  const gboolean stored = secret_service_store_sync(connection->service, &itemSchema(access), attributes.table,
                                                    g_dbus_proxy_get_object_path(G_DBUS_PROXY(connection->collection)),
                                                    label.c_str(), value, nullptr, &failure.error);
  secret_value_unref(value);
  return stored;
}

std::optional<std::string> SecretServiceStore::copy(const KeychainQuery& query, Access access) {
  const Attributes attributes(query);
  ErrorSlot failure;
  // Without SECRET_SEARCH_UNLOCK a locked item comes back without its secret instead of prompting.
  GList* items = secret_service_search_sync(connection->service, &itemSchema(access), attributes.table,
                                            SECRET_SEARCH_LOAD_SECRETS, nullptr, &failure.error);
  std::optional<std::string> secret;
  // Without SECRET_SEARCH_ALL at most one item is returned, so the head of the list is the whole
  // result.
  if (items) {
    if (SecretValue* value = secret_item_get_secret(SECRET_ITEM(items->data))) {
      gsize length = 0;
      const gchar* bytes = secret_value_get(value, &length);
      // The bytes belong to `value`, so they are copied before its reference is dropped.
      secret.emplace(bytes, length);
      secret_value_unref(value);
    }
  }
  g_list_free_full(items, g_object_unref);
  return secret;
}

bool SecretServiceStore::remove(const KeychainQuery& query, Access access) {
  const Attributes attributes(query);
  ErrorSlot failure;
  return secret_service_clear_sync(connection->service, &itemSchema(access), attributes.table, nullptr, &failure.error);
}

}  // namespace quorvel::keychain
