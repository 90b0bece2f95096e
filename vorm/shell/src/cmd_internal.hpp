// What the menu command handlers share among their source files.
#pragma once
#include "editops/editops.hpp"

namespace vormshell::cmd {

inline vormdoc::TDoc* Doc() { return editops::CurrentDocument(); }

// The document's current state; the record's defaults without a document.
inline vormdoc::TCurrentState State() {
  vormdoc::TCurrentState s;
  if (vormdoc::TDoc* d = Doc()) d->GetCurrentState(s);
  return s;
}

}  // namespace vormshell::cmd
