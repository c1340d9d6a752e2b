/*
 * Builds an occurrence's id; lower-casing makes item ids differing only in case agree.
 */
#include "model/occurrence.h"

#include "model/day_key.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

std::string Occurrence::id() const { return text::lowercased(item.id) + "|" + dayFormatter().format(date); }

}  // namespace quorvel
