#pragma once
// `panelHidden`: true for the content of a side panel that is not shown (a parked scan
// sheet on a wide window). Its reading overlay then stops moving while its work goes on.
// The shell's side panel writes it; the reading overlay reads it.
//
//   content.environment<PanelHiddenKey>(!shown);

namespace quorvel {

struct PanelHiddenKey {
  using Value = bool;
  static Value defaultValue() { return false; }
};

}  // namespace quorvel
