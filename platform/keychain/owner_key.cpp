/*
 * Wraps a libsodium key pair under a key derived from the owner's secret and stores both halves as
 * one keychain item, which is read afresh when needed, so no key state is kept between calls. A
 * pair must have been stored by prepare before sealed or opened can return anything. Sealing takes
 * just the public key out of the item, while opening derives the wrapping key, unboxes the secret
 * key with it and then opens the sealed box. Replacing the pair makes earlier sealed items
 * unreadable, so prepare tries the stored one first.
 */
#include "platform/keychain/owner_key.h"

#include <sodium.h>

#include <array>

#include "platform/keychain/keychain.h"

namespace quorvel::keychain::owner {

namespace {

const KeychainQuery pairItem{"app.quorvel.keychain", "owner-key"};
// The two magics differ so that a stored pair and a sealed item cannot be taken for each other by
// parsed and isSealed.
constexpr std::string_view pairMagic = "QOK1";
constexpr std::string_view sealedMagic = "QOS1";

using SecretKey = std::array<unsigned char, crypto_box_SECRETKEYBYTES>;

// Wiped when it goes out of scope.
struct WrappingKey {
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
  ~WrappingKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The pair item: its magic, the salt of the derivation, the public key, then the secret
// key in a secret box under the derived key.
struct StoredPair {
  // The views point into the string given to parsed and own nothing, so that string must outlive
  // the StoredPair.
  std::string_view salt;
  std::string_view publicKey;
  std::string_view nonce;
  std::string_view boxedSecretKey;
};

constexpr std::size_t boxedSecretKeySize = crypto_box_SECRETKEYBYTES + crypto_secretbox_MACBYTES;
// 4 + 16 + 32 + 24 + 48 = 124 bytes. The fields have fixed sizes, so the item carries no lengths.
constexpr std::size_t pairSize = pairMagic.size() + crypto_pwhash_SALTBYTES + crypto_box_PUBLICKEYBYTES +
                                 crypto_secretbox_NONCEBYTES + boxedSecretKeySize;

// sodium_init gives 0 the first time and 1 when already initialised; a negative result alone is
// failure.
bool ready() { return sodium_init() >= 0; }

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::optional<StoredPair> parsed(const std::string& item) {
  // The exact size check keeps the cuts below in bounds and also refuses trailing bytes.
  if (item.size() != pairSize || !item.starts_with(pairMagic)) return std::nullopt;
  std::string_view rest = std::string_view(item).substr(pairMagic.size());
  const auto take = [&rest](std::size_t count) {
    const std::string_view part = rest.substr(0, count);
    rest.remove_prefix(count);
    return part;
  };
  StoredPair pair;
  // The cuts must follow the order in which prepare appends the fields.
  pair.salt = take(crypto_pwhash_SALTBYTES);
  pair.publicKey = take(crypto_box_PUBLICKEYBYTES);
  pair.nonce = take(crypto_secretbox_NONCEBYTES);
  pair.boxedSecretKey = take(boxedSecretKeySize);
  return pair;
}

bool derive(WrappingKey& key, const AuthContext& context, std::string_view salt) {
  const std::string& secret = context.ownerSecret();
  // The salt's length is not passed, so it must be exactly crypto_pwhash_SALTBYTES. Other limits
  // or another algorithm would derive another key, and pairs already stored would no longer open.
  return crypto_pwhash(key.bytes.data(), key.bytes.size(), secret.data(), secret.size(), bytesOf(salt),
                       crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The secret key of the stored pair, when `context` opens it.
bool unlocked(const StoredPair& pair, const AuthContext& context, SecretKey& secretKey) {
  WrappingKey key;
  if (!derive(key, context, pair.salt)) return false;
  // The box is authenticated, so a wrong owner secret gives false instead of a garbage key.
  return crypto_secretbox_open_easy(secretKey.data(), bytesOf(pair.boxedSecretKey), pair.boxedSecretKey.size(),
                                    bytesOf(pair.nonce), key.bytes.data()) == 0;
}

}  // namespace

bool prepare(const AuthContext& context) {
  if (!ready()) return false;
  SecretKey secretKey{};
  // A missing item, a malformed one and one this context cannot open all fall through to making a
  // new pair.
  if (const std::optional<std::string> item = keychain::copy(pairItem)) {
    const std::optional<StoredPair> pair = parsed(*item);
    const bool opens = pair && unlocked(*pair, context, secretKey);
    // The key was unboxed just to prove that it opens, and the buffer is reused for a new pair
    // below.
    sodium_memzero(secretKey.data(), secretKey.size());
    if (opens) return true;
  }
  std::array<unsigned char, crypto_box_PUBLICKEYBYTES> publicKey{};
  crypto_box_keypair(publicKey.data(), secretKey.data());
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  std::array<unsigned char, crypto_secretbox_NONCEBYTES> nonce{};
  randombytes_buf(salt.data(), salt.size());
  randombytes_buf(nonce.data(), nonce.size());
  WrappingKey key;
  std::array<unsigned char, boxedSecretKeySize> boxed{};
  const bool derived = derive(key, context, std::string_view(reinterpret_cast<const char*>(salt.data()), salt.size()));
  if (derived) crypto_secretbox_easy(boxed.data(), secretKey.data(), secretKey.size(), nonce.data(), key.bytes.data());
  // Wiped before `derived` is tested, so the failing path clears it too.
  sodium_memzero(secretKey.data(), secretKey.size());
  if (!derived) return false;
  std::string item(pairMagic);
  item.append(reinterpret_cast<const char*>(salt.data()), salt.size());
  item.append(reinterpret_cast<const char*>(publicKey.data()), publicKey.size());
  item.append(reinterpret_cast<const char*>(nonce.data()), nonce.size());
  item.append(reinterpret_cast<const char*>(boxed.data()), boxed.size());
  return keychain::save(pairItem, item);
}

std::optional<std::string> sealed(std::string_view secret) {
  if (!ready()) return std::nullopt;
  const std::optional<std::string> item = keychain::copy(pairItem);
  const std::optional<StoredPair> pair = item ? parsed(*item) : std::nullopt;
  if (!pair) return std::nullopt;
  std::string stored(sealedMagic);
  // Sealing adds 48 bytes: "4711" becomes 4 + 48 + 4 = 56.
  stored.resize(sealedMagic.size() + crypto_box_SEALBYTES + secret.size());
  crypto_box_seal(reinterpret_cast<unsigned char*>(stored.data()) + sealedMagic.size(), bytesOf(secret), secret.size(),
                  bytesOf(pair->publicKey));
  return stored;
}

bool isSealed(std::string_view stored) {
  // An empty secret seals to exactly 52 bytes, the smallest size accepted.
  return stored.starts_with(sealedMagic) && stored.size() >= sealedMagic.size() + crypto_box_SEALBYTES;
}

std::optional<std::string> opened(std::string_view stored, const AuthContext& context) {
  if (!ready() || !isSealed(stored)) return std::nullopt;
  const std::optional<std::string> item = keychain::copy(pairItem);
  const std::optional<StoredPair> pair = item ? parsed(*item) : std::nullopt;
  SecretKey secretKey{};
  if (!pair || !unlocked(*pair, context, secretKey)) return std::nullopt;
  const std::string_view box = stored.substr(sealedMagic.size());
  // Cannot underflow, since isSealed has checked the size: 56 stored bytes leave a box of 52 and a
  // secret of 4.
  std::string secret(box.size() - crypto_box_SEALBYTES, '\0');
  // Opening needs the public key as well, because the nonce of a sealed box is derived from it.
  const bool open = crypto_box_seal_open(reinterpret_cast<unsigned char*>(secret.data()), bytesOf(box), box.size(),
                                         bytesOf(pair->publicKey), secretKey.data()) == 0;
  sodium_memzero(secretKey.data(), secretKey.size());
  if (!open) return std::nullopt;
  return secret;
}

}  // namespace quorvel::keychain::owner
