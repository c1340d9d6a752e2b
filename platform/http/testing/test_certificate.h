#pragma once
// A self-signed certificate for 127.0.0.1 and "localhost", made with OpenSSL when a
// test starts, so TLS tests need no files and verification stays on: the test makes
// the certificate the only trusted one for as long as `TrustedCertificateScope` lives.

#include <filesystem>
#include <string>

namespace quorvel {

struct TestCertificate {
  std::string certificatePem;
  std::string privateKeyPem;

  static TestCertificate generate();
};

// Points OpenSSL's system store (`SSL_CERT_FILE`) at the certificate; restores it after.
class TrustedCertificateScope {
public:
  explicit TrustedCertificateScope(const TestCertificate& certificate);
  ~TrustedCertificateScope();
  TrustedCertificateScope(const TrustedCertificateScope&) = delete;
  TrustedCertificateScope& operator=(const TrustedCertificateScope&) = delete;

private:
  std::filesystem::path file;
  std::string previous;
  bool hadPrevious = false;
};

}  // namespace quorvel
