// The commands of the main frame that open the fitting and support dialogs, and their
// installation into the model dialogs' table of entry points.
#pragma once
#include <vector>

#include "modeldlgs/entry_points.hpp"

namespace fittingdlgs {

// 402 "&Support...", 404 "&Point force...", 406 "Anchor/nozzle &displacement...", 407
// "Automatic &hanger selection point..." of the Label menu, 304 "&Cold pull..." of the Point
// menu, 210 "&Hanger selection parameters..." of the Edit menu, and the in-line fittings of the
// Pipe menu: 502 flange, 503 flange pair, 504 valve, 505 flanged valve, 506 reducer, 507 rigid part,
// 508 special part, and 32890 "&Special parts..." of the Libraries menu.
const std::vector<modeldlgs::DialogEntry>& FittingDialogEntries();
bool RunPointForce(QWidget* frame);
bool RunAnchorDisplacement(QWidget* frame);
// 51682 "&SIF/Marker..." of the Point menu: the tee data dialog at a tee, else the SIF/marker dialog.
bool RunSifOrTee(QWidget* frame);

// Adds the entries to the model dialogs' table and makes the hanger selection parameters
// dialog the data generation dialog's.
void InstallFittingDialogs();

}  // namespace fittingdlgs
