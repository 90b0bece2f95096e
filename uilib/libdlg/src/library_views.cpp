#include "uilibdlg/library_views.hpp"

#include <QHeaderView>
#include <QTreeWidget>
#include <charconv>
#include <cmath>
#include <string>

#include "uilib/text.hpp"
#include "uilibdlg/library_dlg.hpp"
#include "uiwidgets/controls.hpp"

namespace uilibdlg {

using uilib::Kind;

std::vector<uilib::ControlSpec> RatingControls(int header_id) {
  return {
      {header_id, Kind::GroupHeader, "Code/Nominal/Rating Data"},
      {kRatingMetric, Kind::Radio, "Metric", 0, uilib::kGroupStart},
      {kRatingImperial, Kind::Radio, "Imperial", 0, uilib::kInline},
      {kRatingLengthLabel, Kind::Static, "Length:"},
      {kRatingLength, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {kRatingWeightLabel, Kind::Static, "Weight:"},
      {kRatingWeight, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {kRatingInertiaLabel, Kind::Static, "Rotary inertia:"},
      {kRatingInertia, Kind::FloatEdit, "", 0, uilib::kSameRow},
  };
}

void SetRatingUnitLabels(uilib::CTableDialog& dlg, bool metric, const char* inertia_word) {
  dlg.SetText(kRatingLengthLabel, std::string("Length ") + (metric ? "(mm):" : "(in):"));
  dlg.SetText(kRatingWeightLabel, std::string("Weight ") + (metric ? "(kg):" : "(lb):"));
  dlg.SetText(kRatingInertiaLabel, std::string(inertia_word) + (metric ? " (kgm2):" : " (lbft2):"));
}

void ShowRatingRecord(uilib::CTableDialog& dlg, const libfiles::CFitting& f, const char* inertia_word) {
  dlg.SetChecked(kRatingMetric, f.units != 0);
  dlg.SetChecked(kRatingImperial, f.units == 0);
  SetRatingUnitLabels(dlg, f.units != 0, inertia_word);
  // The shortest text that reads back as the same number: a value is stored again as it was
  // typed, never cut to six digits (5511.5566 lb stays 5511.5566).
  for (const auto& [id, v] : {std::pair{kRatingLength, f.length}, std::pair{kRatingWeight, f.weight},
                              std::pair{kRatingInertia, f.inertia}}) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    dlg.SetText(id, libfiles::IsUnset(v) ? std::string() : std::string(buf, r.ptr));
  }
}

namespace {

// The whole text of the box as a number: empty, a finite number, or no number at all.
enum class BoxText { kEmpty, kNumber, kNotNumber };

BoxText ReadBox(const uilib::CTableDialog& dlg, int id, double& out) {
  const std::string text = uilib::Trimmed(dlg.GetText(id));
  if (text.empty()) return BoxText::kEmpty;
  double v = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return BoxText::kNotNumber;
  out = v;
  return BoxText::kNumber;
}

}  // namespace

std::optional<RatingBoxFault> ReadRatingBoxes(const uilib::CTableDialog& dlg, libfiles::CFitting& f,
                                              bool inertia_needed) {
  for (const auto& [id, value] : {std::pair{kRatingLength, &f.length}, std::pair{kRatingWeight, &f.weight}}) {
    const BoxText t = ReadBox(dlg, id, *value);
    if (t == BoxText::kEmpty) return RatingBoxFault{id, true};
    if (t == BoxText::kNotNumber || !(*value > 0)) return RatingBoxFault{id, false};
  }
  const BoxText t = ReadBox(dlg, kRatingInertia, f.inertia);
  if (t == BoxText::kEmpty) {
    f.inertia = libfiles::UnsetValue;
    if (inertia_needed) return RatingBoxFault{kRatingInertia, true};
    return std::nullopt;
  }
  if (t == BoxText::kNotNumber || f.inertia < 0 || (inertia_needed && f.inertia < 1e-10))
    return RatingBoxFault{kRatingInertia, false};
  return std::nullopt;
}

std::string RatingValueRefusal(int box, const std::string& code, const std::string& nominal,
                               const std::string& rating) {
  return std::string("The ") + (box == kRatingLength ? "length" : "weight") + " of " + code + " " + nominal +
         " rating " + rating + " must be a positive number.";
}

void EnableRatingBoxes(uilib::CTableDialog& dlg, bool editable) {
  for (int id : {kRatingMetric, kRatingImperial}) {
    dlg.Enable(id, editable);
    dlg.Show(id, editable);
  }
  for (int id : {kRatingLength, kRatingWeight, kRatingInertia}) dlg.FloatEdit(id)->SetReadOnly(!editable);
}

void FillReducerList(QTreeWidget& list, const libfiles::ReducerLibrary& library) {
  list.clear();
  list.setRootIsDecorated(false);
  list.setItemsExpandable(false);
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  list.setColumnCount(3);
  list.setHeaderLabels({"Nominal 1", "Nominal 2", "Length (in)"});
  list.header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (int c = 0; c < 3; ++c) list.setColumnWidth(c, c == 2 ? 80 : 70);
  std::string previous;
  for (const libfiles::ReducerLibraryEntry& e : library) {
    const std::string large = e.large.str();
    if (large.empty()) continue;
    auto* row = new QTreeWidgetItem(QStringList{large != previous ? QString::fromStdString(large) : QString(),
                                                QString::fromStdString(e.small.str()),
                                                QString::fromStdString(uilib::DoubleToString(e.length))});
    for (int c = 0; c < 3; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    list.addTopLevelItem(row);
    previous = large;
  }
}

bool AskNormalMaterial(QWidget* parent) {
  static const uilib::DialogTemplate t{156, "Type Of Material", {
      {-1, Kind::Static, "BS 7159 allows two different kinds of material:"},
      {-1, Kind::Static,
       "Normal (isotropic) materials, and orthotropic materials (type 3 laminates). In orthotropic materials, the "
       "circumferential and longitudinal elastic properties are different.", 0, uilib::kWrap, 50},
      {-1, Kind::Static, "Which kind of material are you describing?"},
      {uilib::kIdOk, Kind::DialogButton, "Normal", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Type 3 laminate"}}};
  CLibraryDlg question(t, parent, CLibraryDlg::Placement::kBesideOwner);
  return question.DoModal() == uilib::kIdOk;
}

}  // namespace uilibdlg
