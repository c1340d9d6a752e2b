/*
 * Turns the query parameters of a table request into a TableQuery, or throws RestError with status
 * 400 at the first thing that cannot be read. parseTableQuery walks the parameters in order and
 * picks a parser by name; a name that is none of the fixed ones is read as a filter key. Names,
 * paths and operations are read through Reader, a cursor over one text that moves on when a word
 * matches and that words the refusals. Logic trees and bracketed lists are first cut at top-level
 * commas by splitTopLevel, and the pieces are then read or unquoted one by one.
 */
#include "server/gateway/rest_query.h"

#include "server/gateway/rest_error.h"

#include <array>
#include <cctype>
#include <string_view>

namespace quorvel::server {

namespace {

// Reads one parameter's text left to right; a refusal names the parameter, the
// whole text, and where and what was expected.
class Reader {
public:
  // Keeps a view of the text and not a copy, so the string handed in has to outlive the Reader.
  Reader(std::string_view text, std::string what) : text(text), what(std::move(what)) {}

  bool atEnd() const { return position == text.size(); }
  bool next(std::string_view word) const { return text.substr(position, word.size()) == word; }
  bool take(std::string_view word) {
    if (!next(word)) return false;
    position += word.size();
    return true;
  }
  void expect(std::string_view word) {
    if (!take(word)) fail("\"" + std::string(word) + "\"");
  }
  std::string_view rest() const { return text.substr(position); }
  void skipToEnd() { position = text.size(); }

  [[noreturn]] void fail(const std::string& expecting) const {
    // Positions count from 1: in select=a,,b the second comma is reported as "," at 3.
    const std::string unexpected =
        atEnd() ? "end of input" : "\"" + std::string(1, text[position]) + "\" at " + std::to_string(position + 1);
    throw RestError(400, "PGRST100", "failed to parse " + what + " (" + std::string(text) + ")",
                    "unexpected " + unexpected + " expecting " + expecting);
  }

  // A plain or double-quoted name.
  std::string name() {
    if (take("\"")) {
      std::string plain;
      while (!atEnd() && !next("\"")) {
        // The character after a backslash is added without being tested as a closing quote, so
        // "a\"b" gives a"b. A backslash at the very end leaves the loop and is refused by the
        // expect below.
        if (take("\\") && atEnd()) break;
        if (static_cast<unsigned char>(text[position]) < 0x20) fail("a printable character");
        plain += text[position++];
      }
      expect("\"");
      if (plain.empty()) fail("a name inside the quotes");
      return plain;
    }
    const size_t start = position;
    while (!atEnd()) {
      const unsigned char c = text[position];
      const bool nameCharacter = std::isalnum(c) || c >= 0x80 || c == '_' || c == '$' || c == ' ';
      // A "-" belongs to the name unless it starts an arrow: with-dash is one name, while data->k
      // stops after data.
      if (!nameCharacter && !(c == '-' && !next("->"))) break;
      ++position;
    }
    std::string_view plain = text.substr(start, position - start);
    while (!plain.empty() && plain.front() == ' ') plain.remove_prefix(1);
    while (!plain.empty() && plain.back() == ' ') plain.remove_suffix(1);
    if (plain.empty()) fail("a name (letters, digits, \"_\", \"$\" or a quoted name)");
    return std::string(plain);
  }

  std::vector<JsonStep> jsonPath() {
    std::vector<JsonStep> path;
    while (next("->")) {
      JsonStep step;
      // "->>" has to be tried first, since "->" matches its first two characters and would leave a
      // ">" in front of the key.
      if (take("->>")) step.arrow = JsonArrow::Text;
      else take("->");
      const size_t start = position;
      take("-");
      while (!atEnd() && std::isdigit(static_cast<unsigned char>(text[position]))) ++position;
      const std::string digits(text.substr(start, position - start));
      // Digits count as an index only when no letter follows: data->0 is index 0 and x->-1 is
      // index -1, but data->1a is the key 1a. A quoted "0" is a key too, because no digits are
      // found before the quote.
      const bool index =
          !digits.empty() && digits != "-" && (atEnd() || !std::isalpha(static_cast<unsigned char>(text[position])));
      if (index) {
        try {
          step.index = std::stoll(digits);
        } catch (const std::exception&) {
          // std::stoll throws when the number does not fit; going back to its first character
          // makes the message point there.
          position = start;
          fail("an array index that fits 64 bits");
        }
      } else {
        position = start;
        step.key = name();
      }
      path.push_back(std::move(step));
    }
    return path;
  }

private:
  std::string_view text;
  std::string what;
  size_t position = 0;
};

[[noreturn]] void refuse(const std::string& message, const std::string& details) {
  throw RestError(400, "PGRST100", message, details);
}

// Splits at top-level commas: not inside parentheses, braces or double quotes.
std::vector<std::string> splitTopLevel(const std::string& text) {
  // Quotes and backslashes stay in the pieces, as unquote and Reader still need them. The text
  // a.eq.1,id.in.(1,2) gives two pieces. An empty text gives one empty piece and a trailing comma
  // adds one, so callers have to deal with empty pieces.
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  int braces = 0;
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
      // Checked at once and not just at the end: in a)(b the count comes out even although the
      // order is wrong.
      if (--depth < 0) refuse("Unbalanced parentheses", "near \"" + text.substr(0, index + 1) + "\"");
    } else if (c == '{') {
      ++braces;
    } else if (c == '}') {
      if (--braces < 0) refuse("Unbalanced braces", "near \"" + text.substr(0, index + 1) + "\"");
    } else if (c == ',' && depth == 0 && braces == 0) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (depth != 0 || braces != 0 || quoted) refuse("Unbalanced parentheses, braces or quotes", text);
  parts.push_back(current);
  return parts;
}

// Takes off one enclosing pair of quotes and the backslashes inside it; a value without a quote at
// both ends comes back unchanged.
std::string unquote(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string plain;
  for (size_t index = 1; index + 1 < value.size(); ++index) {
    if (value[index] == '\\' && index + 2 < value.size()) ++index;
    plain += value[index];
  }
  return plain;
}

// The words a request can use before the first dot. An operator added here also needs its SQL form
// in rest_sql.cpp, where sqlOperator answers an unlisted one with an empty string.
constexpr std::array<std::pair<std::string_view, FilterOperator>, 25> operators{{
    {"eq", FilterOperator::Eq},
    {"neq", FilterOperator::Neq},
    {"gt", FilterOperator::Gt},
    {"gte", FilterOperator::Gte},
    {"lt", FilterOperator::Lt},
    {"lte", FilterOperator::Lte},
    {"like", FilterOperator::Like},
    {"ilike", FilterOperator::Ilike},
    {"match", FilterOperator::Match},
    {"imatch", FilterOperator::Imatch},
    {"in", FilterOperator::In},
    {"is", FilterOperator::Is},
    {"isdistinct", FilterOperator::IsDistinct},
    {"cs", FilterOperator::Contains},
    {"cd", FilterOperator::ContainedBy},
    {"ov", FilterOperator::Overlaps},
    {"sl", FilterOperator::StrictlyLeft},
    {"sr", FilterOperator::StrictlyRight},
    {"nxr", FilterOperator::NotExtendingRight},
    {"nxl", FilterOperator::NotExtendingLeft},
    {"adj", FilterOperator::Adjacent},
    {"fts", FilterOperator::FullText},
    {"plfts", FilterOperator::PlainFullText},
    {"phfts", FilterOperator::PhraseFullText},
    {"wfts", FilterOperator::WebFullText},
}};

// The operators that accept (any) or (all). After neq the parenthesis stays unread, so
// neq(any).{1} is refused where readOperation expects the dot.
bool quantifiable(FilterOperator op) {
  switch (op) {
    case FilterOperator::Eq:
    case FilterOperator::Gt:
    case FilterOperator::Gte:
    case FilterOperator::Lt:
    case FilterOperator::Lte:
    case FilterOperator::Like:
    case FilterOperator::Ilike:
    case FilterOperator::Match:
    case FilterOperator::Imatch: return true;
    default: return false;
  }
}

bool fullText(FilterOperator op) {
  return op == FilterOperator::FullText || op == FilterOperator::PlainFullText ||
         op == FilterOperator::PhraseFullText || op == FilterOperator::WebFullText;
}

// The items of "(a,b)" or "{a,b}", each unquoted.
std::vector<std::string> listItems(const std::string& value, char open, char close, Reader& reader) {
  if (value.size() < 2 || value.front() != open || value.back() != close)
    reader.fail("a list in " + std::string(1, open) + std::string(1, close));
  std::vector<std::string> items;
  const std::string inner = value.substr(1, value.size() - 2);
  // splitTopLevel would make one empty item of an empty inner text, so () is caught here to give
  // an empty list.
  if (!inner.empty())
    for (const std::string& item : splitTopLevel(inner)) items.push_back(unquote(item));
  return items;
}

// "[not.]op[(any|all)|(language)].value"; inside a logic tree a single value may be quoted.
enum class ValueForm { AsWritten, Unquoted };

void readOperation(Reader& reader, Filter& filter, ValueForm form) {
  if (reader.take("not.")) filter.negated = true;
  std::string word;
  for (const auto& [name, op] : operators) {
    // The word has to be followed by ".", "(" or the end, so "is" is not found in isdistinct.3.
    // Because the end counts too, a lone "eq" is refused for its missing dot and not as an unknown
    // operator.
    if (reader.next(name) && name.size() > word.size()) {
      const std::string_view after = reader.rest().substr(name.size());
      if (after.empty() || after.front() == '.' || after.front() == '(') {
        word = name;
        filter.op = op;
      }
    }
  }
  if (word.empty()) reader.fail("an operator (eq, neq, gt, gte, lt, lte, like, ilike, match, imatch, in, is, ...)");
  reader.take(word);
  if (quantifiable(filter.op) && reader.take("(any)")) filter.quantifier = Quantifier::Any;
  else if (quantifiable(filter.op) && reader.take("(all)")) filter.quantifier = Quantifier::All;
  else if (fullText(filter.op) && reader.take("(")) {
    std::string language;
    while (!reader.atEnd() && !reader.next(")")) {
      const char c = reader.rest().front();
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') reader.fail("a text search configuration");
      language += c;
      reader.take(std::string_view(&c, 1));
    }
    reader.expect(")");
    if (language.empty()) reader.fail("a text search configuration");
    filter.language = language;
  }
  reader.expect(".");
  // Everything after this first dot is the value, further dots included: gte.1.5 gives 1.5.
  const std::string value(reader.rest());
  reader.skipToEnd();
  if (filter.op == FilterOperator::In) {
    filter.values = listItems(value, '(', ')', reader);
  } else if (filter.quantifier != Quantifier::None) {
    filter.values = listItems(value, '{', '}', reader);
    if (filter.values.empty()) reader.fail("at least one value in {}");
  } else if (filter.op == FilterOperator::Is) {
    // RestSql::condition writes this word into the SQL text itself and not as a bind parameter, so
    // no other word may get through.
    if (value != "null" && value != "true" && value != "false" && value != "unknown")
      reader.fail("null, true, false or unknown");
    filter.values.push_back(value);
  } else {
    // In a logic tree, quotes shield commas and parentheses from splitTopLevel and come off here.
    // A plain filter value is not split, so in eq."a" the quotes stay part of the value.
    filter.values.push_back(form == ValueForm::Unquoted ? unquote(value) : value);
  }
}

LogicTree parseLogicTree(const std::string& text, LogicTree::Junction junction, bool negated);

// One item of a logic tree: a nested "and(…)"/"or(…)", or "field.op.value".
void readLogicItem(const std::string& item, LogicTree& tree, const std::string& whole) {
  for (const bool negated : {true, false}) {
    for (const auto& [word, junction] :
         {std::pair{"and", LogicTree::Junction::And}, std::pair{"or", LogicTree::Junction::Or}}) {
      // The "(" is part of the prefix, so a column named "or" is still read as a field in or.eq.1.
      const std::string prefix = (negated ? "not." : "") + std::string(word) + "(";
      if (item.rfind(prefix, 0) == 0) {
        // Cuts the prefix but keeps its "(", which parseLogicTree asks for: not.or(x.eq.1) passes
        // on (x.eq.1).
        tree.subtrees.push_back(parseLogicTree(item.substr(prefix.size() - 1), junction, negated));
        return;
      }
    }
  }
  Reader reader(item, "logic tree " + whole);
  Filter filter;
  filter.column = reader.name();
  filter.path = reader.jsonPath();
  reader.expect(".");
  readOperation(reader, filter, ValueForm::Unquoted);
  tree.filters.push_back(std::move(filter));
}

LogicTree parseLogicTree(const std::string& text, LogicTree::Junction junction, bool negated) {
  LogicTree tree{.junction = junction, .negated = negated};
  if (text.size() < 2 || text.front() != '(' || text.back() != ')')
    Reader(text, "logic tree").fail("conditions in parentheses");
  // The test above looks at the outer characters only. (a.eq.1)(b.eq.2) passes it and is refused
  // by splitTopLevel, whose depth drops below zero at the first ")".
  const std::string inner = text.substr(1, text.size() - 2);
  for (const std::string& item : splitTopLevel(inner)) {
    if (item.empty()) Reader(text, "logic tree").fail("a condition");
    readLogicItem(item, tree, text);
  }
  return tree;
}

// A select list stands alone or nested in an embedding's parentheses, which end it too.
enum class SelectList { whole, nested };

void readSelectList(Reader& reader, std::vector<SelectItem>& items, SelectList list);

SelectItem readSelectItem(Reader& reader) {
  SelectItem item;
  if (reader.take("*")) {
    item.star = true;
    return item;
  }
  item.column = reader.name();
  // A single ":" makes the name just read an alias, but "::" starts a cast and is ruled out first:
  // label:name against amount::text.
  if (!reader.next("::") && reader.take(":")) {
    item.alias = item.column;
    item.column = reader.name();
  }
  if (reader.take("(")) {
    item.embedded = true;
    readSelectList(reader, item.children, SelectList::nested);
    reader.expect(")");
    return item;
  }
  item.path = reader.jsonPath();
  if (reader.take("::")) {
    while (!reader.atEnd()) {
      const char c = reader.rest().front();
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
      // The type name later enters the SQL unquoted, so only letters, digits and "_" are taken. In
      // amount::text;drop the loop stops at ";" and readSelectList refuses the rest.
      item.cast += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      reader.take(std::string_view(&c, 1));
    }
    if (item.cast.empty()) reader.fail("a type name");
  }
  return item;
}

void readSelectList(Reader& reader, std::vector<SelectItem>& items, SelectList list) {
  const bool nested = list == SelectList::nested;
  do {
    items.push_back(readSelectItem(reader));
  } while (reader.take(","));
  // A nested list leaves its ")" for readSelectItem to take. If the text ends first, that expect
  // reports the missing parenthesis.
  if (!(reader.atEnd() || (nested && reader.next(")")))) reader.fail(nested ? "\",\" or \")\"" : "\",\" or the end");
}

std::vector<std::string> parseNames(const std::string& text, const std::string& what) {
  Reader reader(text, what);
  std::vector<std::string> names;
  do {
    names.push_back(reader.name());
  } while (reader.take(","));
  if (!reader.atEnd()) reader.fail("\",\" or the end");
  return names;
}

long long wholeNumber(const std::string& name, const std::string& text) {
  size_t used = 0;
  long long value = -1;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // used is the number of characters std::stoll read: 2 of the 3 in "10;", so trailing text is
  // refused. Empty, non-numeric and overflowing input throws and arrives here with used at 0.
  if (used == 0 || used != text.size() || value < 0)
    refuse("\"" + name + "\" needs a whole number that is not negative", text);
  return value;
}

}  // namespace

std::vector<SelectItem> parseSelect(const std::string& text) {
  Reader reader(text, "select parameter");
  std::vector<SelectItem> items;
  readSelectList(reader, items, SelectList::whole);
  return items;
}

Filter parseFilter(const std::string& column, const std::string& text) {
  Filter filter;
  filter.column = column;
  Reader reader(text, "filter (" + column + ")");
  readOperation(reader, filter, ValueForm::AsWritten);
  return filter;
}

std::vector<OrderTerm> parseOrder(const std::string& text) {
  Reader reader(text, "order");
  std::vector<OrderTerm> terms;
  do {
    OrderTerm term;
    term.column = reader.name();
    term.path = reader.jsonPath();
    // Without either word the order is ascending. An unknown ending such as .sideways is left
    // unread here and fails the check after the loop.
    if (reader.take(".asc")) term.descending = false;
    else if (reader.take(".desc")) term.descending = true;
    if (reader.take(".nullsfirst")) term.nullsFirst = true;
    else if (reader.take(".nullslast")) term.nullsFirst = false;
    terms.push_back(std::move(term));
  } while (reader.take(","));
  if (!reader.atEnd()) reader.fail("\".asc\", \".desc\", \".nullsfirst\", \".nullslast\", \",\" or the end");
  return terms;
}

// For select, limit and offset the last value given counts, while order terms, name lists, filters
// and logic trees add up. A column that shares its name with a parameter can still be filtered by
// quoting it: the key "limit", quotes included, equals none of the fixed names.
TableQuery parseTableQuery(const std::vector<std::pair<std::string, std::string>>& parameters) {
  TableQuery query;
  // Stands when there is no select parameter, so the select list holds at least one item.
  query.select = parseSelect("*");
  for (const auto& [name, value] : parameters) {
    if (name == "select") query.select = parseSelect(value);
    else if (name == "order") {
      // A repeated order parameter continues the list rather than replacing it.
      for (OrderTerm& term : parseOrder(value)) query.order.push_back(std::move(term));
    } else if (name == "limit") query.limit = wholeNumber(name, value);
    else if (name == "offset") query.offset = wholeNumber(name, value);
    else if (name == "on_conflict") {
      for (std::string& column : parseNames(value, "on_conflict parameter"))
        query.onConflict.push_back(std::move(column));
    } else if (name == "columns") {
      for (std::string& column : parseNames(value, "columns parameter")) query.columns.push_back(std::move(column));
    } else if (name == "apikey") continue;
    else if (name == "or" || name == "and" || name == "not.or" || name == "not.and") {
      const bool negated = name.rfind("not.", 0) == 0;
      const auto junction = name.ends_with("or") ? LogicTree::Junction::Or : LogicTree::Junction::And;
      query.logic.push_back(parseLogicTree(value, junction, negated));
    } else {
      // The key is read like a selected column: data->a->>b gives the column data and two steps.
      // Leftover text is refused, as with not.xor, where the name ends at the dot.
      Reader key(name, "filter key");
      std::string column = key.name();
      std::vector<JsonStep> path = key.jsonPath();
      if (!key.atEnd()) key.fail("\"->\", \"->>\" or the end");
      Filter filter = parseFilter(column, value);
      filter.path = std::move(path);
      query.filters.push_back(std::move(filter));
    }
  }
  return query;
}

}  // namespace quorvel::server
