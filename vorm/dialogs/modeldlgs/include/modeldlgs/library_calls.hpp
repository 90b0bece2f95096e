// The component library dialogs that the data dialogs open over themselves (the materials
// library from the branch data, the pipe geometry library from the pipe data). They live in a
// library built on this one, which installs them; until then (and in tests) nothing opens.
#pragma once
#include <functional>
#include <string>

class QWidget;

namespace modeldlgs {

struct LibraryCalls {
  // The materials library, modal over `parent`, from the branch data with the material shown
  // there; `bs7159` when the job's design code is BS 7159.
  std::function<void(QWidget* parent, const std::string& material, bool bs7159)> materials;
  // The pipe geometry library, modal over `parent`, with the nominal size and schedule shown.
  std::function<void(QWidget* parent, const std::string& nominal, const std::string& schedule)> pipe_sizes;
};

// The program-wide calls; empty functions do nothing.
LibraryCalls& Libraries();

}  // namespace modeldlgs
