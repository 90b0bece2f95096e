// Pieces of the library dialogs that both programs show alike: the rating boxes of a fitting
// library dialog, the reducer table's list, and the question of the kind of a new BS 7159
// material.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "libfiles/fitting.hpp"
#include "libfiles/reducer.hpp"
#include "uiwidgets/dialog.hpp"

class QTreeWidget;

namespace uilibdlg {

// The rating boxes of a fitting library dialog: units, length, weight and rotary inertia with
// their labels.
enum RatingField : int {
  kRatingMetric = 1061, kRatingImperial = 1062, kRatingLengthLabel = 1063, kRatingLength = 1064,
  kRatingWeightLabel = 1048, kRatingWeight = 403, kRatingInertiaLabel = 1052, kRatingInertia = 404,
};

// The template rows of the rating group under its header "Code/Nominal/Rating Data".
std::vector<uilib::ControlSpec> RatingControls(int header_id);

// The labels "<word> (<unit>):" of the length, the weight and the inertia; the inertia's word
// is the program's own.
void SetRatingUnitLabels(uilib::CTableDialog& dlg, bool metric, const char* inertia_word);
// Units, labels and values of a rating record.
void ShowRatingRecord(uilib::CTableDialog& dlg, const libfiles::CFitting& f, const char* inertia_word);
// The length, weight and rotary inertia boxes read into the record. The length and the weight
// must be positive numbers. The inertia must be one where a dynamic analysis needs it; elsewhere
// an empty box leaves it not given, and a typed one must not be negative. The first box at
// fault, and whether it was empty; none when all three are good.
struct RatingBoxFault {
  int box;
  bool empty;
};
std::optional<RatingBoxFault> ReadRatingBoxes(const uilib::CTableDialog& dlg, libfiles::CFitting& f,
                                              bool inertia_needed);
// The refusal of a length or weight that is no positive number, naming the fitting: "The weight
// of GATE 8IN rating 300 must be a positive number."
std::string RatingValueRefusal(int box, const std::string& code, const std::string& nominal,
                               const std::string& rating);

// The units buttons enabled and shown, the number boxes writable, or neither.
void EnableRatingBoxes(uilib::CTableDialog& dlg, bool editable);

// A list of three right-aligned columns ("Nominal 1", "Nominal 2", "Length (in)") filled with
// the entries of the reducer table; the larger nominal size is written once for its group.
void FillReducerList(QTreeWidget& list, const libfiles::ReducerLibrary& library);

// "Type Of Material" over the parent: true for a normal (isotropic) material, false for a
// type 3 laminate.
bool AskNormalMaterial(QWidget* parent);

}  // namespace uilibdlg
