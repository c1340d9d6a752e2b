#pragma once
// School choice and school e-mail verification: the parameters and replies of
// `set_my_university`, `request_school` and the edge function `verify-school-email`,
// and the errors of that function with the texts the school sheet shows.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/json_value.h"

namespace quorvel {

struct SchoolSelection {
  std::optional<std::string> slug;
  bool verified = false;

  friend bool operator==(const SchoolSelection&, const SchoolSelection&) = default;
};

SchoolSelection decodeSchoolSelection(const json::Json& reply);

struct SchoolEmailBody {
  std::string action;  // "send" or "confirm"
  std::string email;
  std::optional<std::string> code;
};

// "code" is left out when there is none.
json::Json encode(const SchoolEmailBody& body);

struct SchoolEmailReply {
  std::optional<std::string> status;
  std::optional<std::string> error;
  std::optional<std::vector<std::string>> domains;
};

SchoolEmailReply decodeSchoolEmailReply(std::string_view body);

enum class SchoolEmailErrorCase {
  wrongDomain,
  noSchool,
  taken,
  tooSoon,
  tooMany,
  expired,
  wrongCode,
  mailFailed,
  other
};

class SchoolEmailError : public std::runtime_error {
public:
  explicit SchoolEmailError(SchoolEmailErrorCase which, std::vector<std::string> domains = {});
  // The error an error reply's body stands for; the status is not looked at.
  static SchoolEmailError fromErrorBody(std::string_view body);

  std::string message() const;

  SchoolEmailErrorCase which;
  std::vector<std::string> domains;  // with `wrongDomain`
};

// The text for any error of the school e-mail steps.
std::string schoolEmailMessage(const std::exception_ptr& error);

}  // namespace quorvel
