#pragma once
// How tall the page area of a tab is, as the shell measures it and writes it into the
// environment of the tab's contents; 0 where nothing wrote it (outside the shell's
// tabs, or before the first measurement), which readers take as "no page height".
//
//   double pageHeight = context.environment().value<MacPageHeightKey>();

namespace quorvel {

struct MacPageHeightKey {
  using Value = double;
  static Value defaultValue() { return 0; }
};

}  // namespace quorvel
