// Sign-in refusals as the real local service gives them, turned into the texts the
// sign-in screens show, and the store-review login against the real `demo-login`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "backend/row_fields.h"
#include "backend/testing/backend_test_environment.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;
using server::testing::Rows;

// Shared by the checks for mailed codes and for the review login, which must look the same to the
// user.
constexpr const char* wrongCodeText = "That code is wrong or has expired. Request a new one.";
constexpr const char* minuteLimitText = "Too many attempts. Wait a minute and try again.";

std::string urlOf(const Backend& backend) { return "http://127.0.0.1:" + std::to_string(backend.port()); }

// A new address per call keeps codes and per-address send limits of one test from touching
// another.
std::string freshAddress() { return "signin" + std::to_string(std::random_device{}()) + "@uni.example"; }

// Gives the text a user would see for whatever the call throws. A call that succeeds gives a text
// no screen uses, so the comparison fails with a clear reason.
template <class Call>
std::string messageOf(Call call) {
  try {
    call();
  } catch (...) {
    return AuthService::errorMessage(std::current_exception());
  }
  return "(the call succeeded)";
}

// Stays different from the real code even when that is 000000.
std::string otherCodeThan(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

class SignInIntegrationTest : public BackendTest {
protected:
  // A new service for each call, so tests begin signed out while sharing a backend.
  std::unique_ptr<AuthService> serviceAt(const Backend& backend) {
    return std::make_unique<AuthService>(configurationFor(urlOf(backend), Backend::publishableKey()));
  }
};

TEST_F(SignInIntegrationTest, CodeRefusalsOfTheServiceBecomeTheWrongCodeText) {
  const Backend& backend = Backend::shared();
  auto auth = serviceAt(backend);

  const std::string wrongAddress = freshAddress();
  runTask(auth->sendCode(wrongAddress));
  const std::string code = backend.latestCodeFor(wrongAddress);
  // The wrong attempt comes first, and the right code must still work after it.
  EXPECT_EQ(messageOf([&] { runTask(auth->verifyCode(otherCodeThan(code), wrongAddress)); }), wrongCodeText);

  // Signing out between the two uses shows that the second refusal comes from the spent code and
  // leaves no session from the first.
  runTask(auth->verifyCode(code, wrongAddress));
  runTask(auth->signOut());
  EXPECT_EQ(messageOf([&] { runTask(auth->verifyCode(code, wrongAddress)); }), wrongCodeText) << "a used code";

  // A code past its time, without waiting: its expiry is moved into the past.
  const std::string lateAddress = freshAddress();
  runTask(auth->sendCode(lateAddress));
  const std::string late = backend.latestCodeFor(lateAddress);
  backend.sql(
      "update auth.one_time_tokens set expires_at = now() - interval '1 second' "
      "where user_id = (select id from auth.users where email = $1)",
      {lateAddress});
  EXPECT_EQ(messageOf([&] { runTask(auth->verifyCode(late, lateAddress)); }), wrongCodeText);
  // No user may be left behind: the earlier session was signed out and neither later attempt may
  // start one.
  EXPECT_EQ(auth->userID().get(), std::nullopt);
}

TEST_F(SignInIntegrationTest, SendRefusalsOfTheServiceBecomeTheirTexts) {
  const Backend& backend = Backend::shared();
  auto auth = serviceAt(backend);
  const std::string address = freshAddress();
  // This send succeeds and is the reason the first case below, the same address again, meets the
  // limit.
  runTask(auth->sendCode(address));

  const struct {
    std::string address;
    std::string text;
  } cases[] = {
      {address, minuteLimitText},
      {"not-an-address", "Check the email address and try again."},
      {"someone@yopmail.com", "Temporary email addresses are not supported. Use your real email."},
  };
  for (const auto& refused : cases)
    EXPECT_EQ(messageOf([&] { runTask(auth->sendCode(refused.address)); }), refused.text) << refused.address;
}

TEST_F(SignInIntegrationTest, TheRequestRateLimitBecomesTheMinuteText) {
  // Has its own backend, since so low a limit would break the tests on the shared one.
  Backend limited({"--auth-requests-per-minute", "2"});
  auto auth = serviceAt(limited);
  const std::string address = freshAddress();
  std::string text;
  // Two requests fit in the minute, so the third is refused by the limit. `text` is overwritten in
  // each round and only that last answer counts; no code was sent to the address, so the first two
  // are plain refusals.
  for (int attempt = 0; attempt < 3; ++attempt) text = messageOf([&] { runTask(auth->verifyCode("123456", address)); });
  EXPECT_EQ(text, minuteLimitText);
}

TEST_F(SignInIntegrationTest, AStoppedServiceBecomesTheConnectionText) {
  std::string stoppedURL;
  {
    // The server lives only inside this block. Its address is taken while it runs, and afterwards
    // nothing answers there.
    LoopbackServer stopped([](LoopbackConnection&) {});
    stoppedURL = stopped.url("");
  }
  AuthService offline(configurationFor(stoppedURL, Backend::publishableKey()));
  const std::string connectionText = "Could not reach Quorvel. Check your connection and try again.";
  EXPECT_EQ(messageOf([&] { runTask(offline.sendCode("ana@uni.example")); }), connectionText);
  // Goes through reviewLogin, which turns only HTTP refusals into review failures, so a lost
  // connection keeps its own text.
  EXPECT_EQ(messageOf([&] { runTask(offline.verifyCode("123456", storeReviewAddress())); }), connectionText)
      << "demo-login unreachable";
}

// A backend whose gateway knows the store-review account, as the hosted one does.
class ReviewLoginIntegrationTest : public SignInIntegrationTest {
protected:
  static constexpr const char* reviewCode = "246810";

  static void SetUpTestSuite() {
    // The variables must be set before the backend starts and are removed right after, so that
    // backends started later do not know the review account.
    setenv("QUORVEL_REVIEW_EMAIL", storeReviewAddress().c_str(), 1);
    setenv("QUORVEL_REVIEW_CODE", reviewCode, 1);
    reviewBackend = new Backend();
    unsetenv("QUORVEL_REVIEW_EMAIL");
    unsetenv("QUORVEL_REVIEW_CODE");
  }
  static void TearDownTestSuite() {
    delete reviewBackend;
    reviewBackend = nullptr;
  }

  static inline Backend* reviewBackend = nullptr;
};

TEST_F(ReviewLoginIntegrationTest, TheReviewCodeSignsInWhateverCaseTheAddressIsTypedIn) {
  auto auth = serviceAt(*reviewBackend);
  // A blank in front and a tab behind test the trimming; index 1 is therefore the first letter of
  // the address.
  std::string typed = " " + storeReviewAddress() + "\t";
  // The cast to unsigned char is needed because std::toupper is undefined for negative values.
  typed[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[1])));
  runTask(auth->sendCode(typed));
  // sendCode must have returned without a request; looking for mail that does not exist throws.
  EXPECT_THROW(reviewBackend->latestMailTo(storeReviewAddress()), std::exception) << "no mail for the review account";
  runTask(auth->verifyCode(reviewCode, typed));
  ASSERT_TRUE(auth->userID().get());
  EXPECT_EQ(auth->email().get(), storeReviewAddress());
  const Rows stored = reviewBackend->sql("select id::text from auth.users where email = $1", {storeReviewAddress()});
  ASSERT_EQ(stored.size(), 1u);
  // PostgreSQL's text is brought to the client's spelling of identifiers before the comparison.
  EXPECT_EQ(*auth->userID().get(), platformUUIDText(*stored[0][0]));
}

TEST_F(ReviewLoginIntegrationTest, WrongCodesAndTheAttemptLimitBecomeTheirTexts) {
  auto auth = serviceAt(*reviewBackend);
  // The gateway allows five attempts in ten minutes, so the sixth is refused whatever ran before.
  std::vector<std::string> texts;
  // The suite's tests share the count of attempts. The first attempt here must still be under the
  // limit, so further review logins in this suite could turn it into a 429.
  for (int attempt = 0; attempt < 6; ++attempt)
    texts.push_back(messageOf([&] { runTask(auth->verifyCode("000000", storeReviewAddress())); }));
  EXPECT_EQ(texts.front(), wrongCodeText) << "400 wrong_code";
  EXPECT_EQ(texts.back(), "Too many attempts. Wait a few minutes and try again.") << "429";
  EXPECT_EQ(auth->userID().get(), std::nullopt);
}

TEST_F(SignInIntegrationTest, AReviewLoginTheServiceIsNotSetUpForIsAWrongCode) {
  auto auth = serviceAt(Backend::shared());
  // Catches by hand instead of using messageOf, because both the failure's case and its text are
  // checked. The code would be right on the review backend; here the account is unknown.
  try {
    runTask(auth->verifyCode("246810", storeReviewAddress()));
    FAIL() << "the review login passed without a review account";
  } catch (const ReviewLoginFailure& failure) {
    EXPECT_EQ(failure.which, ReviewLoginError::wrongCode) << "404 not_configured";
    EXPECT_EQ(AuthService::errorMessage(std::current_exception()), wrongCodeText);
  }
}

}  // namespace
}  // namespace quorvel
