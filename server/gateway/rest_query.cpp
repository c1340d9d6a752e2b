#include "server/gateway/rest_query.h"

#include "server/gateway/rest_error.h"

#include <array>

namespace quorvel::server {

namespace {

[[noreturn]] void refuse(const std::string& message, const std::string& details) {
  throw RestError(400, "PGRST100", message, details);
}

// Splits at top-level commas: not inside parentheses or double quotes.
std::vector<std::string> splitTopLevel(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  bool quoted = false;
  for (size_t index = 0; index < text.size(); ++index) {
    char c = text[index];
    if (quoted) {
      if (c == '\\' && index + 1 < text.size()) {
        current += c;
        c = text[++index];
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) refuse("Unbalanced parentheses", "near \"" + text.substr(0, index + 1) + "\"");
    } else if (c == ',' && depth == 0) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (depth != 0 || quoted) refuse("Unbalanced parentheses or quotes", text);
  parts.push_back(current);
  return parts;
}

bool isName(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

SelectItem parseSelectItem(const std::string& text) {
  SelectItem item;
  if (text == "*") {
    item.star = true;
    return item;
  }
  std::string rest = text;
  auto open = rest.find('(');
  std::string head = open == std::string::npos ? rest : rest.substr(0, open);
  auto colon = head.find(':');
  if (colon != std::string::npos && head.compare(colon, 2, "::") != 0) {
    item.alias = head.substr(0, colon);
    head = head.substr(colon + 1);
    if (!isName(item.alias)) refuse("Unexpected alias in select", text);
  }
  if (!isName(head)) refuse("Unexpected item in select", text);
  item.column = head;
  if (open != std::string::npos) {
    if (rest.back() != ')') refuse("Unexpected text after an embedded resource", text);
    item.embedded = true;
    item.children = parseSelect(rest.substr(open + 1, rest.size() - open - 2));
  }
  return item;
}

std::string unquote(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string plain;
  for (size_t index = 1; index + 1 < value.size(); ++index) {
    if (value[index] == '\\' && index + 2 < value.size()) ++index;
    plain += value[index];
  }
  return plain;
}

constexpr std::array<std::pair<const char*, FilterOperator>, 10> operators{{
    {"eq", FilterOperator::Eq},
    {"neq", FilterOperator::Neq},
    {"gt", FilterOperator::Gt},
    {"gte", FilterOperator::Gte},
    {"lt", FilterOperator::Lt},
    {"lte", FilterOperator::Lte},
    {"like", FilterOperator::Like},
    {"ilike", FilterOperator::Ilike},
    {"in", FilterOperator::In},
    {"is", FilterOperator::Is},
}};

long long wholeNumber(const std::string& name, const std::string& text) {
  size_t used = 0;
  long long value = -1;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < 0)
    refuse("\"" + name + "\" needs a whole number that is not negative", text);
  return value;
}

}  // namespace

std::vector<SelectItem> parseSelect(const std::string& text) {
  std::vector<SelectItem> items;
  for (const std::string& part : splitTopLevel(text)) {
    if (part.empty()) refuse("Empty item in select", text);
    items.push_back(parseSelectItem(part));
  }
  return items;
}

Filter parseFilter(const std::string& column, const std::string& text) {
  Filter filter;
  filter.column = column;
  std::string rest = text;
  if (rest.rfind("not.", 0) == 0) {
    filter.negated = true;
    rest = rest.substr(4);
  }
  auto dot = rest.find('.');
  if (dot == std::string::npos) refuse("A filter needs an operator and a value", column + "=" + text);
  std::string name = rest.substr(0, dot);
  std::string value = rest.substr(dot + 1);
  bool known = false;
  for (const auto& [word, op] : operators)
    if (name == word) {
      filter.op = op;
      known = true;
    }
  if (!known) refuse("Unknown filter operator \"" + name + "\"", column + "=" + text);
  if (filter.op == FilterOperator::In) {
    if (value.size() < 2 || value.front() != '(' || value.back() != ')')
      refuse("\"in\" needs a list in parentheses", column + "=" + text);
    std::string inner = value.substr(1, value.size() - 2);
    if (!inner.empty())
      for (const std::string& item : splitTopLevel(inner)) filter.values.push_back(unquote(item));
  } else if (filter.op == FilterOperator::Is) {
    if (value != "null" && value != "true" && value != "false" && value != "unknown")
      refuse("\"is\" takes null, true, false or unknown", column + "=" + text);
    filter.values.push_back(value);
  } else {
    filter.values.push_back(value);
  }
  return filter;
}

std::vector<OrderTerm> parseOrder(const std::string& text) {
  std::vector<OrderTerm> terms;
  for (const std::string& part : splitTopLevel(text)) {
    OrderTerm term;
    size_t start = 0;
    std::vector<std::string> words;
    for (;;) {
      auto dot = part.find('.', start);
      words.push_back(part.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    term.column = words[0];
    if (!isName(term.column)) refuse("Unexpected column in order", part);
    for (size_t index = 1; index < words.size(); ++index) {
      const std::string& word = words[index];
      if (word == "asc") term.descending = false;
      else if (word == "desc") term.descending = true;
      else if (word == "nullsfirst") term.nullsFirst = true;
      else if (word == "nullslast") term.nullsFirst = false;
      else refuse("Unexpected word \"" + word + "\" in order", part);
    }
    terms.push_back(term);
  }
  return terms;
}

TableQuery parseTableQuery(const std::vector<std::pair<std::string, std::string>>& parameters) {
  TableQuery query;
  query.select = parseSelect("*");
  for (const auto& [name, value] : parameters) {
    if (name == "select") query.select = parseSelect(value);
    else if (name == "order") {
      // A repeated order parameter continues the list rather than replacing it.
      for (OrderTerm& term : parseOrder(value)) query.order.push_back(std::move(term));
    }
    else if (name == "limit") query.limit = wholeNumber(name, value);
    else if (name == "offset") query.offset = wholeNumber(name, value);
    else if (name == "on_conflict") {
      for (const std::string& column : splitTopLevel(value)) {
        if (!isName(column)) refuse("Unexpected column in on_conflict", value);
        query.onConflict.push_back(column);
      }
    } else if (name == "columns") {
      for (const std::string& column : splitTopLevel(value)) {
        if (!isName(column)) refuse("Unexpected column in columns", value);
        query.columns.push_back(column);
      }
    } else if (name == "apikey") continue;
    else {
      if (!isName(name)) refuse("Unexpected filter column \"" + name + "\"", name + "=" + value);
      query.filters.push_back(parseFilter(name, value));
    }
  }
  return query;
}

}  // namespace quorvel::server
