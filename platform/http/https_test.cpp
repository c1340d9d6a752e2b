/*
 * Runs `HttpClient` against a TLS `LoopbackServer` on this machine to check that certificate
 * verification accepts and refuses as it should, and that large bodies survive encryption. Each
 * test makes its own certificate, starts the server with it, and then changes the trusted store
 * through `TrustedCertificateScope` before the client is created. The scope has to outlive the
 * request, since it puts the old store setting back when it ends.
 */
#include <gtest/gtest.h>

#include "platform/http/http_client.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/http/testing/test_certificate.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

HttpRequest getRequest(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

LoopbackServer::Handler answerOk() {
  return [](LoopbackConnection& connection) {
    if (connection.readRequest()) connection.respond(200, "secure");
  };
}

TEST(HttpsTest, ATrustedCertificateForTheHostGivesTheReply) {
  const TestCertificate certificate = TestCertificate::generate();
  LoopbackServer server(answerOk(), &certificate);
  TrustedCertificateScope trust(certificate);
  // The certificate names the first host as an IP entry and the second as a DNS entry, so each
  // takes its own path through the host check. The URL is built by hand because `server.url`
  // always gives 127.0.0.1.
  for (std::string host : {"127.0.0.1", "localhost"}) {
    const std::string url = "https://" + host + ":" + std::to_string(server.port()) + "/";
    HttpResponse response = runTask(HttpClient().send(getRequest(url)));
    EXPECT_EQ(response.body, "secure") << host;
  }
}

TEST(HttpsTest, LargeBodiesTravelWholeBothWays) {
  std::string upload(3 * 1024 * 1024 + 5, '\0');
  // The pattern repeats every 251 bytes, which shares no factor with power-of-two buffer sizes, so
  // a lost or swapped block changes the content.
  for (std::size_t index = 0; index < upload.size(); ++index) upload[index] = static_cast<char>(index * 31 % 251);
  const std::string download(upload.rbegin(), upload.rend());
  std::string received;
  const TestCertificate certificate = TestCertificate::generate();
  LoopbackServer server(
      [&](LoopbackConnection& connection) {
        received = connection.readRequest()->body;
        connection.respond(200, download);
      },
      &certificate);
  TrustedCertificateScope trust(certificate);
  HttpRequest request = getRequest(server.url("/upload", "https"));
  request.method = "POST";
  request.body = upload;

  HttpResponse response = runTask(HttpClient().send(request));

  // Compared inside `EXPECT_TRUE` so that a mismatch does not print megabytes of bytes.
  EXPECT_TRUE(received == upload);
  EXPECT_EQ(response.body.size(), download.size());
  EXPECT_TRUE(response.body == download);
}

TEST(HttpsTest, AnUntrustedCertificateIsRefused) {
  const TestCertificate certificate = TestCertificate::generate();
  const TestCertificate other = TestCertificate::generate();
  LoopbackServer server(answerOk(), &certificate);
  // The store holds a valid certificate, only not the server's, so the refusal comes from
  // verification and not from an empty store.
  TrustedCertificateScope trustSomeoneElse(other);
  try {
    runTask(HttpClient().send(getRequest(server.url("/", "https"))));
    FAIL() << "an untrusted certificate was accepted";
  } catch (const TransportError& error) {
    EXPECT_EQ(error.kind, TransportErrorKind::other);
    // The kind `other` covers many failures; only the text shows that verification was the cause.
    EXPECT_NE(error.systemMessage.find("certificate verify failed"), std::string::npos) << error.systemMessage;
  }
}

}  // namespace
}  // namespace quorvel
