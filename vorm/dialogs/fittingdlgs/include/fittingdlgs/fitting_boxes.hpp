// The fitting choice lists of the in-line fitting dialogs are the group dialogs' boxes: fitting
// names of one kind, the nominal sizes a fitting (and a second one) offers, and the ratings at a
// nominal size, each filled from the fitting library, then the job's own fitting table.
#pragma once
#include <QComboBox>
#include <string>

#include "vormgroups/fitting_boxes.hpp"

namespace fittingdlgs {

using TFittingNameBox = vormgroups::TFittingNameBox;
using TFittingNominalBox = vormgroups::TFittingNominalBox;
using TFittingRatingBox = vormgroups::TFittingRatingBox;

// Selects the item of exactly that text; clears the selection when there is none.
void SelectExact(QComboBox* box, const std::string& text);

}  // namespace fittingdlgs
