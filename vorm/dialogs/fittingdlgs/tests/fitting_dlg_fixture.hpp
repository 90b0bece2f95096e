// The surroundings of a fitting dialog test: the model dialogs' fixture (a current document
// built in code, scripted boxes, settings in memory) and acting on a nested modal dialog.
#pragma once
#include "dlg_fixture.hpp"

namespace fittingdlgs_test {

using namespace modeldlgs_test;
using namespace vormdoc;

using uilib::dlgtest::WhenModal;

inline void SetUnitText(TDoc& doc, int quantity, const std::string& unit) {
  TCurrentState s;
  doc.GetCurrentState(s);
  s.units[static_cast<std::size_t>(quantity)] = unit;
  doc.SetCurrentState(s);
}

}  // namespace fittingdlgs_test
