/*
 * Parses XML with libxml2 and walks the element tree recursively, building a JSON value from each
 * node. Inside the walk, malformed content throws a private exception, which unwinds all levels at
 * once. The public function catches it, so callers see an empty optional instead.
 */
#include "platform/foundation/property_list.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace quorvel {

namespace {

struct Malformed : std::runtime_error {
  Malformed() : std::runtime_error("not a property list") {}
};

bool named(const xmlNode* node, const char* name) {
  return xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string textOf(const xmlNode* node) {
  // libxml2 allocates the returned string and the caller must free it with xmlFree, which the
  // unique_ptr does on every path.
  const std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
  return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
}

// The element children, skipping text between them (white space) and comments.
std::vector<const xmlNode*> elements(const xmlNode* parent) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  return children;
}

nlohmann::json valueOf(const xmlNode* node, int depth) {
  // Bounds the recursion so that deep nesting cannot exhaust the stack. The top value has depth 0,
  // so 65 levels are accepted.
  if (depth > 64) throw Malformed();
  if (named(node, "dict")) {
    nlohmann::json object = nlohmann::json::object();
    const std::vector<const xmlNode*> children = elements(node);
    // Keys and values alternate as siblings, so an odd count means one lacks its partner.
    if (children.size() % 2 != 0) throw Malformed();
    for (std::size_t index = 0; index < children.size(); index += 2) {
      if (!named(children[index], "key")) throw Malformed();
      // A repeated key overwrites the earlier value.
      object[textOf(children[index])] = valueOf(children[index + 1], depth + 1);
    }
    return object;
  }
  if (named(node, "array")) {
    nlohmann::json array = nlohmann::json::array();
    for (const xmlNode* child : elements(node)) array.push_back(valueOf(child, depth + 1));
    return array;
  }
  if (named(node, "string")) return textOf(node);
  if (named(node, "true")) return true;
  if (named(node, "false")) return false;
  try {
    if (named(node, "integer")) return std::stoll(textOf(node));
    if (named(node, "real")) return std::stod(textOf(node));
  } catch (const std::logic_error&) {
    throw Malformed();
  }
  if (named(node, "data") || named(node, "date")) return nullptr;
  throw Malformed();
}

}  // namespace

std::optional<nlohmann::json> parsePropertyList(std::string_view xml) {
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  if (!document) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (!root || !named(root, "plist")) return std::nullopt;
  const std::vector<const xmlNode*> values = elements(root);
  // A plist element wraps exactly one value; an empty one is refused too.
  if (values.size() != 1) return std::nullopt;
  try {
    return valueOf(values.front(), 0);
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

}  // namespace quorvel
