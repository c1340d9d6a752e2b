/*
 * Makes a self-signed certificate and its key in memory as PEM text, and makes such a certificate
 * trusted for a while by writing it to a temporary file named in `SSL_CERT_FILE`. `generate` fills
 * in the fields, adds the extensions and signs last, throwing at the first checked step that
 * fails. The variable belongs to the whole process, so trust scopes must end in the reverse order
 * of their creation.
 */
#include "platform/http/testing/test_certificate.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace quorvel {

namespace {

// Ties an OpenSSL object to its free function through the type, so a failed `require` leaks
// nothing.
template <class Type, void (*Free)(Type*)>
using Owned = std::unique_ptr<Type, decltype([](Type* pointer) { Free(pointer); })>;

void require(bool condition, const char* step) {
  if (!condition) throw std::runtime_error(std::string("test certificate: ") + step + " failed");
}

std::string pemOf(auto write) {
  Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
  require(write(bio.get()) == 1, "PEM writing");
  char* data = nullptr;
  // The pointer leads into the BIO's own memory, so the text is copied out before the BIO is
  // freed.
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

TestCertificate TestCertificate::generate() {
  Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  require(key != nullptr, "key generation");
  Owned<X509, X509_free> certificate(X509_new());
  // Versions count from zero: 2 means X.509 version 3, the one that allows extensions.
  require(X509_set_version(certificate.get(), 2) == 1, "version");
  // The mask keeps 31 bits, so the number is not negative even where `long` has 32.
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), static_cast<long>(std::random_device{}() & 0x7fffffff));
  // Valid from a minute ago, which tolerates small clock differences, until 86,400 seconds from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 60 * 60);
  require(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");
  // Points into the certificate, which keeps ownership.
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Quorvel test"), -1, -1,
                             0);
  require(X509_set_issuer_name(certificate.get(), name) == 1, "issuer");

  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
  // The alternative names are what the host check compares with, and `CA:TRUE` marks the
  // certificate as able to act as its own issuer.
  for (auto [id, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                           std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, id, value));
    require(extension != nullptr && X509_add_ext(certificate.get(), extension.get(), -1) == 1, "extension");
  }
  // The signature covers everything set above, so a later change would break it. Success returns
  // the signature's size, not 1.
  require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

  TestCertificate result;
  result.certificatePem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); });
  result.privateKeyPem =
      pemOf([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return result;
}

TrustedCertificateScope::TrustedCertificateScope(const TestCertificate& certificate) {
  // The random number keeps tests running at the same time from sharing a file.
  file =
      std::filesystem::temp_directory_path() / ("quorvel-test-ca-" + std::to_string(std::random_device{}()) + ".pem");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // variable names it.
  std::ofstream(file) << certificate.certificatePem;
  if (const char* current = std::getenv("SSL_CERT_FILE")) {
    // Copied because `setenv` may invalidate the pointer; the flag tells an empty value from an
    // unset one.
    previous = current;
    hadPrevious = true;
  }
  setenv("SSL_CERT_FILE", file.c_str(), 1);
}

TrustedCertificateScope::~TrustedCertificateScope() {
  if (hadPrevious) setenv("SSL_CERT_FILE", previous.c_str(), 1);
  else unsetenv("SSL_CERT_FILE");
  // The overload with an error code keeps a failed removal from throwing in the destructor.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace quorvel
