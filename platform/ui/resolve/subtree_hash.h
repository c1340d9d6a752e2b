#pragma once
// A fingerprint of everything the HTML of a resolved subtree is printed from: kinds,
// texts, styles, payloads and the values their bindings read, which closures are there
// (not what they do), environments and enabled states. Two subtrees with the same
// fingerprint at the same identity path print the same HTML, so the renderer keeps the
// last HTML of each identified view and prints only the views whose fingerprint changed.
//
// The resolver fingerprints each node as it resolves it, from the node and the
// fingerprints of its children, while they are still in the cache; the renderer adds what
// only it knows (the animations running this frame and what the parent passes down).
//
// Every input a printer reads must be hashed here; html_renderer_test renders each
// construct fresh and from a cache warmed by a different one and compares the two.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/ui/resolve/resolved_tree.h"

namespace quorvel {

// Sets `resolved.fingerprint` and `resolved.printsInPlace` from the node and its resolved
// children and attached views. `parentEnvironment`: the environment of the view around it.
void fingerprintSubtree(ResolvedNode& resolved, const Environment* parentEnvironment);

// The fingerprint the renderer keys a printed subtree by; absent where the subtree draws
// into the presentation layer, holds a tab view or a pushed navigation page.
// `context`: what the parent passes down that the subtree prints with (inherited text
// attributes, the axis it lays out on).
std::optional<std::uint64_t> subtreeFingerprint(const ResolvedNode& resolved,
                                                const std::unordered_map<std::string, Animation>& animations,
                                                std::span<const double> context);

}  // namespace quorvel
