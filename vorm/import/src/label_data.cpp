// Label data keywords (nozzles, tees, supports, hanger selection points, point forces, anchor
// displacements), code compliance keywords and dynamics keywords.
#include <cctype>
#include <memory>

#include "uilib/geometry.hpp"
#include "text_fields.hpp"
#include "vormimport/importer.hpp"

namespace vormimport {

using namespace vormdoc;

namespace {

int SupportType(const std::string& name) {
  static const std::pair<const char*, int> kTypes[] = {
      {"HANGER", 1},   {"SUPPORT", 2},         {"ANCHOR", 3},          {"LINESTOP", 4},
      {"GUIDE", 6},    {"GUIDED_SUPPORT", 9},  {"STOPPED_SUPPORT", 10}, {"DOUBLE_GUIDE", 11},
      {"DOUBLE_GUIDED_SUPPORT", 14},           {"TRANS_ANCHOR", 15}};
  for (const auto& [text, type] : kTypes)
    if (name == text) return type;
  return 8;
}

}  // namespace

// ---------------------------------------------------------------- label data

void TCnvImporter::ResetPendingLoads() {
  pending_force_ = CPointForce{};
  pending_disp_ = CAnchorDisp{};
}

bool TCnvImporter::Nozzle(const Fields& f) {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(13);
  TNozzle n;
  n.direction = {ReadReal(f[0]), ReadReal(f[1]), ReadReal(f[2])};
  n.nominal.assign(f[3]);
  n.schedule.assign(f[4]);
  label.nozzle = doc_.AddNozzle(n);
  doc_.Labels().Set(l, label);
  return true;
}

bool TCnvImporter::Tee(const Fields& f) {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(16);
  CTee t;
  if (!f[0].empty() && f[0].size() <= 2) t.type.assign(f[0]);
  t.value1 = ReadReal(f[1]);
  t.value2 = ReadReal(f[2]);
  label.tee = doc_.AddTee(t);
  doc_.Labels().Set(l, label);
  return true;
}

bool TCnvImporter::Support(const Fields& f) {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(19);
  CSupport s;
  s.type = SupportType(f[0]);
  s.i1 = 0;
  label.support = doc_.AddSupport(s);
  doc_.Labels().Set(l, label);
  return true;
}

bool TCnvImporter::Constraint(const Fields& f) {
  if (LabelAtCurrentPoint() < 0) return Error(13);
  if (static_cast<int>(support_lines_.size()) >= kSupportLines)
    return Error("A user-definable support holds at most " + std::to_string(kSupportLines) + " lines");
  TUserSupportLine line;
  line.type.assign(Cut(f[0], 7));
  line.direction.assign(Cut(f[1], 7));
  line.ratios = {ReadReal(f[2]), ReadReal(f[3]), ReadReal(f[4])};
  line.loadcase.assign(f[5]);
  line.flexibility = ReadReal(f[6]);
  line.positive = ReadReal(f[7]);
  line.negative = ReadReal(f[8]);
  support_lines_.push_back(line);
  return true;
}

bool TCnvImporter::EndConstraint() {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(19);
  auto us = std::make_unique<TUserSupport>();
  us->count = static_cast<std::int32_t>(support_lines_.size());
  for (std::size_t k = 0; k < support_lines_.size(); ++k) us->lines[k] = support_lines_[k];
  CSupport s;
  s.type = 8;
  s.i1 = doc_.AddUserSupport(*us);
  label.support = doc_.AddSupport(s);
  doc_.Labels().Set(l, label);
  support_lines_.clear();
  return true;
}

bool TCnvImporter::Hanger(const Fields& f) {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(16);
  TSelectionPoint sp;
  sp.lead = l;
  sp.rigid_allowed = f[0] == "Y" || f[0] == "y" ? 1 : 0;
  sp.deflection_limit = ReadReal(f[4]);
  sp.spring_allowed = f[1] == "Y" || f[1] == "y" ? 1 : 0;
  sp.load_variation = ReadReal(f[5]);
  sp.spring_manufacturer.assign(f[2]);
  sp.multiple_springs = f[6] == "A" ? 1 : f[6] == "N" ? 0 : 2;
  sp.maximum_number = ReadInt(f[7]);
  sp.forced_number = ReadInt(f[7]);
  sp.constant_manufacturer.assign(f[3]);
  label.selection_point = doc_.AddSelectionPoint(sp);
  doc_.Labels().Set(l, label);
  return true;
}

bool TCnvImporter::PointForce(const Fields& f) {
  if (LabelAtCurrentPoint() < 0) return Error(13);
  std::array<double, 6> values{};
  for (std::size_t k = 0; k < 6; ++k) values[k] = ReadReal(f[k + 1]);
  const int i = LoadcasePosition(f[0]);
  if (i >= 0) {
    pending_force_.values[static_cast<std::size_t>(i)] = values;
  } else {
    std::vector<std::string> names;
    const int n = std::min(doc_.GetLoadcaseNames(names), kMaxLoadcases);
    for (int k = 0; k < n; ++k) pending_force_.values[static_cast<std::size_t>(k)] = values;
  }
  return true;
}

bool TCnvImporter::EndPointForce() {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(13);
  label.point_force = doc_.AddPointForce(pending_force_);
  doc_.Labels().Set(l, label);
  pending_force_ = CPointForce{};
  return true;
}

bool TCnvImporter::AnchorDisp(const Fields& f) {
  if (LabelAtCurrentPoint() < 0) return Error(13);
  const int i = LoadcasePosition(f[0]);
  if (i < 0) return Error(12);
  for (std::size_t k = 0; k < 6; ++k) pending_disp_.values[static_cast<std::size_t>(i)][k] = ReadReal(f[k + 1]);
  return true;
}

bool TCnvImporter::EndAnchorDisp() {
  TBranchEndLabel label;
  const int l = LabelAtCurrentPoint();
  if (!doc_.GetLabel(l, label)) return Error(13);
  label.anchor_disp = doc_.AddAnchorDisp(pending_disp_);
  doc_.Labels().Set(l, label);
  pending_disp_ = CAnchorDisp{};
  return true;
}

// ---------------------------------------------------------------- code compliance

namespace {

template <class T>
T ReadCodeData(const TDoc& doc, int code, int edition) {
  std::vector<char> bytes(T::kSize, 0);
  doc.GetCodeData(code, edition, bytes.data(), bytes.size());
  return DecodeRecord<T>(bytes, "code data");
}

template <class T>
void StoreCodeData(TDoc& doc, int code, int edition, const T& rec, bool confirm) {
  const std::vector<char> bytes = EncodeRecord(rec);
  doc.SetCodeData(code, edition, bytes.data(), bytes.size(), confirm);
}

}  // namespace

namespace {

// A row of a fixed table: the count in 0 .. room - 1, else the message naming the room.
std::string RowRefusal(int count, int room, const char* rows) {
  if (count >= 0 && count < room) return {};
  if (count < 0) return std::string("The job's ") + rows + " cannot be read: their count is " + std::to_string(count);
  return std::string("The job holds at most ") + std::to_string(room) + " " + rows;
}

}  // namespace

bool TCnvImporter::DCode(const Fields& f) {
  const int c = doc_.GetAnalysisParams().design_code;
  const int e = doc_.GetAnalysisParams().code_year;
  if (c == 4) {
    if (f[0] != "R") return Error(18);
    TAsme3Data d = ReadCodeData<TAsme3Data>(doc_, c, e);
    const std::string refusal = RowRefusal(d.class23_count, 50, "ASME III combination rows");
    if (!refusal.empty()) return Error(refusal);
    TClass23Combination& row = d.class23[static_cast<std::size_t>(d.class23_count)];
    row.sustained.assign(f[1]);
    row.occasional.assign(f[2]);
    row.thermal.assign(f[3]);
    NoteLoadcaseRoles(f[1], f[2], f[3]);
    row.dynamic_occasional = ReadInt(f[6]);
    const char level = f[7].empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[7][0])));
    row.service_level = level == 'B' ? 1 : level == 'C' ? 2 : level == 'D' ? 3 : 0;
    ++d.class23_count;
    StoreCodeData(doc_, c, e, d, false);
    return true;
  }
  if (c == 1 && e == 29) {
    if (f[0] != "O") return Error(18);
    TCombinationTable1980 t = ReadCodeData<TCombinationTable1980>(doc_, c, e);
    const std::string refusal = RowRefusal(t.count, 50, "rows of the 1980 combination table");
    if (!refusal.empty()) return Error(refusal);
    TCombination1980& row = t.entries[static_cast<std::size_t>(t.count)];
    row.sustained.assign(f[1]);
    row.occasional.assign(f[2]);
    row.thermal.assign(f[3]);
    NoteLoadcaseRoles(f[1], f[2], f[3]);
    row.stress_scale = ReadReal(f[4]);
    row.dynamic_occasional = ReadInt(f[6]);
    ++t.count;
    StoreCodeData(doc_, c, e, t, false);
    return true;
  }
  if (f[0] != "S") return Error(18);
  Fields shifted(f.begin() + 1, f.end());
  return DCodeS(shifted);
}

bool TCnvImporter::DCodeS(const Fields& f) {
  const int c = doc_.GetAnalysisParams().design_code;
  const int e = doc_.GetAnalysisParams().code_year;
  TLoadcaseCombinations t = ReadCodeData<TLoadcaseCombinations>(doc_, c, e);
  const std::string refusal = RowRefusal(t.count, 100, "combination rows");
  if (!refusal.empty()) return Error(refusal);
  TLoadcaseCombination& row = t.entries[static_cast<std::size_t>(t.count)];
  row.sustained.assign(f[0]);
  row.occasional.assign(f[1]);
  row.thermal.assign(f[2]);
  NoteLoadcaseRoles(f[0], f[1], f[2]);
  row.stress_scale = ReadReal(f[3]);
  row.reduction_f = ReadReal(f[4]);
  row.dynamic_occasional = ReadInt(f[5]);
  // f belongs to a row with both a sustained and a thermal case, and the code compliance window
  // refuses it on any other; the f = 1 that converters write on such rows reduces nothing.
  if ((row.sustained.empty() || row.thermal.empty()) && row.reduction_f == 1.0) row.reduction_f = vormdoc::UnsetValue;
  // The card's further values: the SIF multiplier of the sustained and occasional stresses and
  // the support movement case (a row that leaves them out keeps them not given).
  row.sif_multiplier = f.size() > 6 ? ReadReal(f[6]) : vormdoc::UnsetValue;
  if (f.size() > 7) row.support_movement.assign(f[7]);
  ++t.count;
  StoreCodeData(doc_, c, e, t, false);
  return true;
}

bool TCnvImporter::DCodeO(const Fields& f) {
  const int c = doc_.GetAnalysisParams().design_code;
  const int e = doc_.GetAnalysisParams().code_year;
  // A job whose code data has another layout starts from an empty table.
  TCombinationTable1980 t;
  if (c == 1 && e == 29) t = ReadCodeData<TCombinationTable1980>(doc_, c, e);
  const std::string refusal = RowRefusal(t.count, 50, "rows of the 1980 combination table");
  if (!refusal.empty()) return Error(refusal);
  TCombination1980& row = t.entries[static_cast<std::size_t>(t.count)];
  row.sustained.assign(f[0]);
  row.occasional.assign(f[1]);
  row.thermal.assign(f[2]);
  NoteLoadcaseRoles(f[0], f[1], f[2]);
  row.stress_scale = ReadReal(f[3]);
  row.dynamic_occasional = ReadInt(f[5]);
  ++t.count;
  StoreCodeData(doc_, c, e, t, false);
  return true;
}

bool TCnvImporter::Class1(const Fields& f) {
  const int c = doc_.GetAnalysisParams().design_code;
  const int e = doc_.GetAnalysisParams().code_year;
  TAsme3Data d{};
  if (doc_.UsesDesignCode(c, e)) d = ReadCodeData<TAsme3Data>(doc_, c, e);
  const std::string refusal = RowRefusal(d.class1_count, 50, "ASME III load set lines");
  if (!refusal.empty()) return Error(refusal);
  const int r = d.class1_count;
  TClass1Line& line = d.class1[static_cast<std::size_t>(r)];
  line = TClass1Line{};
  line.cycles = std::max(0, ReadInt(f[0]));
  if (f[1].empty()) {
    line.level = r == 0 ? 0 : 1;
  } else {
    const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(f[1][0])));
    line.level = l == 'A' ? 1 : l == 'B' ? 2 : l == 'C' ? 3 : l == 'D' ? 4 : 0;
  }
  line.conditions.fill(-1);
  for (std::size_t k = 2; k < 12; ++k) {
    const std::string& entry = f[k];
    if (entry.size() < 2) continue;
    const std::string letters = "WMTDZ";
    const std::size_t kind = letters.find(entry[0]);
    if (kind == std::string::npos) continue;
    const std::string name = entry[0] == 'Z' ? std::string("(NULL)") : entry.substr(2);
    for (std::size_t slot = 0; slot < line.loadcases.size(); ++slot)
      if (line.loadcases[slot].empty()) {
        line.conditions[slot] = static_cast<std::int32_t>(kind);
        line.loadcases[slot].assign(name);
        break;
      }
  }
  d.class1_count = r + 1;
  StoreCodeData(doc_, c, e, d, true);
  return true;
}

bool TCnvImporter::DCode806(const Fields& f, int which) {
  const int c = doc_.GetAnalysisParams().design_code;
  const int e = doc_.GetAnalysisParams().code_year;
  TBS806Table t;
  if (doc_.UsesDesignCode(c, e)) t = ReadCodeData<TBS806Table>(doc_, c, e);
  switch (which) {
    case 0:
      t.sectionalised = f[0] == "Y" ? 1 : 0;
      t.sustained.assign(f[1]);
      t.non_intensified.assign(f[2]);
      NoteLoadcaseRole(f[1], 1);
      NoteLoadcaseRole(f[2], 2);
      break;
    case 1:
    case 2: {
      auto& names = which == 1 ? t.max_range : t.hot_stress;
      for (std::size_t k = 0; k < names.size(); ++k) {
        names[k].assign(f[k]);
        if (which == 2) NoteLoadcaseRole(f[k], 5);
      }
      break;
    }
    default: {
      const std::string refusal = RowRefusal(t.occasional_count, TBS806Table::kOccasional, "BS806 occasional rows");
      if (!refusal.empty()) return Error(refusal);
      TBS806Occasional& row = t.occasional[static_cast<std::size_t>(t.occasional_count)];
      row = TBS806Occasional{};
      row.stress_factor = ReadReal(f[0]);
      for (std::size_t k = 1; k <= 10; ++k) {
        const std::string& entry = f[k];
        if (entry.size() < 3) continue;
        const std::string name = entry.substr(2);
        if (entry[0] == 'S') {
          row.sustained.assign(name);
          NoteLoadcaseRole(name, 1);
        } else if (entry[0] == 'O' || entry[0] == 'D') {
          if (entry[0] == 'O') NoteLoadcaseRole(name, 3);
          for (auto& slot : row.loads)
            if (slot.empty()) {
              slot.assign(entry[0] == 'D' ? "Dyn " + name : name);
              break;
            }
        }
      }
      ++t.occasional_count;
      break;
    }
  }
  StoreCodeData(doc_, c, e, t, true);
  return true;
}

// ---------------------------------------------------------------- dynamics

bool TCnvImporter::Spectrum(const Fields& f, bool damping) {
  if (open_count_ < 0) {
    if (damping) {
      open_table_.description.assign("Damping");
      open_table_.type = ReadInt(f[0]);
      open_table_.log_values = f[1] == "LOG" ? 1 : 0;
      open_table_.log_periods = f[2] == "LOG" ? 1 : 0;
    } else {
      open_table_.description.assign(Cut(f[0], 39));
      open_table_.number = ReadInt(f[1]);
      open_table_.type = ReadInt(f[2]) - 1;
      open_table_.log_values = f[3] == "LOG" ? 1 : 0;
      open_table_.log_periods = f[4] == "LOG" ? 1 : 0;
    }
    open_table_.count = 0;
    open_count_ = 0;
    points_dropped_ = false;
    return true;
  }
  if (open_count_ < kSpectrumPoints) {
    open_table_.values[static_cast<std::size_t>(open_count_)] = ReadReal(f[0]);
    open_table_.periods[static_cast<std::size_t>(open_count_)] = ReadReal(f[1]);
    open_table_.count = open_count_ + 1;
  } else if (!points_dropped_) {
    points_dropped_ = true;
    Warning("A point table holds at most " + std::to_string(kSpectrumPoints) + " points; the points after them are dropped");
  }
  if (open_count_ < kSpectrumPoints) ++open_count_;
  return true;
}

bool TCnvImporter::EndSpectrum(bool damping) {
  if (open_count_ < 0) return true;  // no table is open: nothing to store
  if (damping) {
    if (!doc_.ResponseSpectra().Set(0, open_table_)) doc_.AddResponseSpectra(open_table_);
    doc_.SetModified(true);
  } else {
    doc_.AddResponseSpectra(open_table_);
  }
  open_count_ = -1;
  return true;
}

bool TCnvImporter::Raft(const std::string& v) {
  if (pending_raft_.number == -1) {
    const Fields f = SplitFields(v, 7);
    pending_raft_.number = ReadInt(f[0]);
    pending_raft_.description.assign("Raft " + std::to_string(pending_raft_.number));
    for (std::size_t k = 0; k < 6; ++k) pending_raft_.axes[k] = ReadReal(f[k + 1]);
    return true;
  }
  pending_raft_.labels.push_back(doc_.FindLabel(v));
  return true;
}

bool TCnvImporter::EndRaft() {
  if (pending_raft_.number != -1) doc_.AddRaft(pending_raft_);
  pending_raft_ = TSeismicRaft{};
  pending_raft_.number = -1;
  return true;
}

bool TCnvImporter::SrsCase(const Fields& f) {
  TSRSCase s;
  s.kind = f[0] == "NEWMARK" ? 1 : f[0] == "HOUSNER" ? 2 : 0;
  s.ratios = {ReadReal(f[1]), ReadReal(f[2]), ReadReal(f[3])};
  const uilib::Vector3D v(s.ratios[0], s.ratios[1], s.ratios[2]);
  std::string axis;
  if (uilib::AxisDirectionText(&v, axis, true)) {
    s.direction.assign(axis);
    s.ratios = Filled<3>(UnsetValue);
  } else {
    s.direction.assign("");
  }
  s.acceleration = ReadReal(f[4]);
  s.soil_factor = ReadReal(f[5]);
  s.damping = ReadReal(f[6]);
  s.spectrum = ReadInt(f[7]);
  doc_.SpectrumCases().Add(s);
  doc_.SetModified(true);
  return true;
}

bool TCnvImporter::SrsComb(const Fields& f) {
  TSRSComb c;
  for (std::size_t k = 0; k < 3; ++k) c.earthquakes[k] = ReadInt(f[k]);
  doc_.SpectrumCombinations().Add(c);
  doc_.SetModified(true);
  return true;
}

bool TCnvImporter::MrsCase(const Fields& f) {
  const int n = ReadInt(f[0]);
  const int slot = doc_.FindMrsCase(n);
  CMRSCase c;
  if (slot < 0 || !doc_.EarthquakeCases().Get(slot, c)) {
    c = CMRSCase{};
    c.number = n;
    c.description.assign("Earthquake number " + std::to_string(n));
    c.count = 0;
  }
  const std::string refusal = RowRefusal(c.count, kRaftLines, "raft lines in an earthquake");
  if (!refusal.empty()) return Error(refusal);
  TMRSRaftEntry& e = c.entries[static_cast<std::size_t>(c.count)];
  e.raft = ReadInt(f[1]);
  for (std::size_t a = 0; a < 3; ++a) {
    e.axes[a].spectrum = ReadInt(f[2 + 3 * a]);
    e.axes[a].scale = ReadReal(f[3 + 3 * a]);
    e.axes[a].movement = ReadReal(f[4 + 3 * a]);
  }
  ++c.count;
  if (slot >= 0 && doc_.EarthquakeCases().InUse(slot))
    doc_.EarthquakeCases().Set(slot, c);
  else
    doc_.EarthquakeCases().Add(c);
  doc_.SetModified(true);
  return true;
}

}  // namespace vormimport
