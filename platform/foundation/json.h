#pragma once
// The JSON library, with its value types, parser and serializer compiled once, in
// json.cpp, instead of again in every source that reads or writes JSON: they were the
// largest part of the code the build generated more than once. Include this header, not
// the library's.

#include <nlohmann/json.hpp>

#include <string>

// The instances json.cpp compiles: both value types, and reading from a string or from
// characters in memory, the only inputs the project parses.
#define QUORVEL_JSON_INSTANCES(declaration)                                                                          \
  declaration class nlohmann::basic_json<>;                                                                          \
  declaration class nlohmann::basic_json<nlohmann::ordered_map>;                                                     \
  declaration class nlohmann::detail::serializer<nlohmann::json>;                                                    \
  declaration class nlohmann::detail::serializer<nlohmann::ordered_json>;                                            \
  declaration class nlohmann::detail::lexer<nlohmann::json,                                                          \
                                            nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;  \
  declaration class nlohmann::detail::parser<nlohmann::json,                                                         \
                                             nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
  declaration class nlohmann::detail::lexer<nlohmann::ordered_json,                                                  \
                                            nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;  \
  declaration class nlohmann::detail::parser<nlohmann::ordered_json,                                                 \
                                             nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
  declaration class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>;  \
  declaration class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>;

QUORVEL_JSON_INSTANCES(extern template)
