/*
 * Turns the replies about a user's school into typed values and the refusals of the e-mail check
 * into errors with a text for the user. An error body goes through decodeSchoolEmailReply, its
 * code is looked up in a table, and the case found picks the text; a body that cannot be read ends
 * as the case `other`. Decoding throws on a malformed reply, while fromErrorBody and
 * schoolEmailMessage turn what they cannot place into a general answer. A new refusal needs an
 * enum case, a table entry and a text.
 */
#include "backend/school_records.h"

#include <array>
#include <utility>

#include "backend/row_fields.h"
#include "platform/http/transport_error.h"

namespace quorvel {

// `verified` is required, while `slug` may be empty, as it is for a user without a school.
SchoolSelection decodeSchoolSelection(const json::Json& reply) {
  json::requireObject(reply, "the school selection");
  return {json::optionalText(reply, "slug"), json::requireBoolean(reply, "verified")};
}

json::Json encode(const SchoolEmailBody& body) {
  json::Json object = {{"action", body.action}, {"email", body.email}};
  json::putIfPresent(object, "code", body.code);
  return object;
}

SchoolEmailReply decodeSchoolEmailReply(std::string_view body) {
  // With exceptions off, unreadable text parses to a discarded value, which is not an object, so
  // the next line reports it as a DecodingError like other bad replies.
  const json::Json reply = json::Json::parse(body, nullptr, false);
  json::requireObject(reply, "the school e-mail reply");
  SchoolEmailReply decoded{json::optionalText(reply, "status"), json::optionalText(reply, "error"), std::nullopt};
  // A missing or null list leaves `domains` unset, whereas `[]` gives a list with no entries. A
  // single entry that is not text fails the whole reply.
  if (reply.contains("domains") && !reply["domains"].is_null()) {
    const json::Json& domains = reply["domains"];
    if (!domains.is_array()) throw json::DecodingError("\"domains\" is not a list of texts");
    decoded.domains.emplace();
    for (const json::Json& domain : domains) {
      if (!domain.is_string()) throw json::DecodingError("\"domains\" is not a list of texts");
      decoded.domains->push_back(domain.get<std::string>());
    }
  }
  return decoded;
}

namespace {

// `other` has no code here because it stands for whatever is not listed. The array's size must
// match its entries: a spare slot would pair an empty code with wrongDomain, the enum's first
// value.
constexpr std::array<std::pair<std::string_view, SchoolEmailErrorCase>, 8> errorCodes = {{
    {"wrong_domain", SchoolEmailErrorCase::wrongDomain},
    {"no_school", SchoolEmailErrorCase::noSchool},
    {"taken", SchoolEmailErrorCase::taken},
    {"too_soon", SchoolEmailErrorCase::tooSoon},
    {"too_many", SchoolEmailErrorCase::tooMany},
    {"expired", SchoolEmailErrorCase::expired},
    {"wrong_code", SchoolEmailErrorCase::wrongCode},
    {"mail_failed", SchoolEmailErrorCase::mailFailed},
}};

std::string messageOf(SchoolEmailErrorCase which, const std::vector<std::string>& domains) {
  switch (which) {
    case SchoolEmailErrorCase::wrongDomain: {
      if (domains.empty()) return "That address does not belong to your school.";
      // Names the shortest domain; of two equally short ones the first stays, as the comparison is
      // strict. With `mail.escola.example` and `escola.example` the text ends in
      // `@escola.example.`.
      const std::string* shortest = &domains.front();
      for (const std::string& domain : domains)
        if (domain.size() < shortest->size()) shortest = &domain;
      return "That address does not belong to your school. Use one that ends in @" + *shortest + ".";
    }
    case SchoolEmailErrorCase::noSchool: return "Choose your school first.";
    case SchoolEmailErrorCase::taken: return "Another account already uses that address.";
    case SchoolEmailErrorCase::tooSoon: return "Wait a minute before asking for another code.";
    case SchoolEmailErrorCase::tooMany: return "Too many wrong codes. Ask for a new one.";
    case SchoolEmailErrorCase::expired: return "That code has expired. Ask for a new one.";
    case SchoolEmailErrorCase::wrongCode: return "That code is not right. Check it and try again.";
    case SchoolEmailErrorCase::mailFailed: return "We could not send the email. Try again in a moment.";
    // Leaves the switch for the general text below, which also serves a value outside the enum.
    case SchoolEmailErrorCase::other: break;
  }
  return "Something went wrong. Check your connection and try again.";
}

}  // namespace

// The base class is initialised first, so messageOf still reads the full list before it is moved
// into the member.
SchoolEmailError::SchoolEmailError(SchoolEmailErrorCase which, std::vector<std::string> domains)
    : std::runtime_error(messageOf(which, domains)), which(which), domains(std::move(domains)) {}

// Does not throw for a bad body. `{"error":"taken"}` gives `taken`; an unknown code, a missing
// `error` or a malformed `domains` gives `other`, the last even beside a known code.
SchoolEmailError SchoolEmailError::fromErrorBody(std::string_view body) {
  SchoolEmailReply reply;
  try {
    reply = decodeSchoolEmailReply(body);
  } catch (const json::DecodingError&) {
    return SchoolEmailError(SchoolEmailErrorCase::other);
  }
  if (!reply.error) return SchoolEmailError(SchoolEmailErrorCase::other);
  for (const auto& [code, which] : errorCodes)
    if (*reply.error == code)
      return which == SchoolEmailErrorCase::wrongDomain
                 ? SchoolEmailError(which, reply.domains.value_or(std::vector<std::string>{}))
                 : SchoolEmailError(which);
  return SchoolEmailError(SchoolEmailErrorCase::other);
}

// Built anew from the public members, so it follows a change to them, while what() keeps the text
// from construction.
std::string SchoolEmailError::message() const { return messageOf(which, domains); }

// Rethrows the error to sort it by type, so the pointer must hold an exception.
std::string schoolEmailMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const SchoolEmailError& schoolError) {
    return schoolError.message();
  } catch (const TransportError&) {
    return "Could not reach Quorvel. Check your connection and try again.";
  } catch (...) {
  }
  return "Something went wrong. Check your connection and try again.";
}

}  // namespace quorvel
