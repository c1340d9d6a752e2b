#pragma once
// A fingerprint of everything the HTML of a resolved subtree is printed from: kinds,
// texts, styles, payloads and the values their bindings read, which closures are there
// (not what they do), environments and enabled states. Two subtrees with the same
// fingerprint at the same identity path print the same HTML, so the renderer keeps the
// last HTML of each identified view and prints only the views whose fingerprint changed.
//
// Every input a printer reads must be hashed here; html_renderer_test renders each
// construct fresh and from a cache warmed by a different one and compares the two.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/ui/resolve/resolved_tree.h"

namespace quorvel {

// Subtrees that draw into the presentation layer or gather a navigation bar from
// below are never cached; their fingerprint is absent.
// `context`: what the parent passes down that the subtree prints with (inherited text
// attributes, the axis it lays out on).
std::optional<std::uint64_t> subtreeFingerprint(const ResolvedNode& resolved,
                                                const std::unordered_map<std::string, Animation>& animations,
                                                std::span<const double> context);

}  // namespace quorvel
