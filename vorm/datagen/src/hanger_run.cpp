// The automatic hanger selection run: the two hanger selection inputs and the selection points
// file, validation and statics of both models, the selection and verification programs, and
// the selected supports read back into the job.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>

#include "hanger/hsi_record.hpp"
#include "internal.hpp"
#include "rt/units.hpp"
#include "uilib/text.hpp"
#include "units/units.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormdatagen/run.hpp"

namespace vormdatagen {

using namespace vormdoc;

namespace {

// The unit of the run time's file layer on which the hanger run writes its files.
constexpr int kHangerRunUnit = 93;

// Writes `text` as the file at `path` through the run time's file layer: a new file that takes the
// old one's place only once written and closed whole, so that a full disk leaves the old file as it
// was. False with `why` naming the file and the system's reason.
bool WriteWhole(const std::string& path, std::string_view text, std::string& why) {
  rt::OpenSpec s;
  s.name = path;
  s.status = rt::Status::Replace;
  s.action = rt::Action::Write;
  if (rt::open_unit(kHangerRunUnit, s) != rt::kOpenOk) {
    why = "cannot create " + path + ": " + rt::last_open_reason();
    return false;
  }
  try {
    rt::write_text(kHangerRunUnit, text);
    rt::close_units({kHangerRunUnit});
  } catch (const rt::IoError& e) {
    rt::close_unit(kHangerRunUnit, rt::Dispose::Discard);
    why = e.what();
    return false;
  }
  return true;
}

// A copy of the file `from` over `to` (written whole or not at all); false with `why`.
bool CopyReplacing(const std::string& from, const std::string& to, std::string& why) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    why = "cannot open " + from + ": " + std::strerror(errno);
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    why = "cannot read " + from;
    return false;
  }
  return WriteWhole(to, bytes, why);
}

// The text padded with blanks to its minimum width; a longer text stays whole.
std::string Padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string Number(double x) { return uilib::DoubleToString(x); }

}  // namespace

void TDatagenRun::RunHangerSelection() {
  MessageList& m = Messages();
  THangerDesign roles;
  bool defined = doc_.GetHangerLoadcases(roles) != 0;
  writer_.SetHangerRoles(roles);
  WriteRunHeader();
  run_ended_ = false;
  if (!defined) {
    if (EditHangerParameters()) {
      roles = THangerDesign{};
      defined = doc_.GetHangerLoadcases(roles) != 0;
      writer_.SetHangerRoles(roles);
    } else {
      m.AddId(3035, 2);
    }
  }
  bool weight = false, thermal = false, operational = false;
  for (int i = 0; i < std::min(writer_.LoadcaseSlots(), 100); ++i) {
    const int r = roles.roles[static_cast<std::size_t>(i)];
    weight = weight || r == 1;
    thermal = thermal || r == 2;
    operational = operational || r == 3;
  }
  if (!weight) m.Add("Weight case not defined", 2);
  if (!thermal) m.Add("At least one thermal case must be defined", 2);
  if (!operational) m.Add("At least one operational case must be defined", 2);
  // The inputs are recorded as being written before the first is written (a disk that takes an
  // input but not the record after it leaves them known as this job's), and with their stamps
  // before the programs run; no input is written while the record cannot be.
  if (defined && weight && thermal && operational && ConfirmForeignFiles(true) &&
      RecordRunFiles(HangerInputs())) {
    writer_.run_kind = 1;
    m.AddId(3036, 0);
    writer_.WriteInputFile("HSW");
    writer_.run_kind = 2;
    m.AddId(3037, 0);
    writer_.WriteInputFile("HS2");
    WriteSelectionPoints();
    RecordRunFiles();
    if (m.Errors() >= 1) {
      m.AddId(3051, 2);
    } else if (RunHangerPrograms()) {
      m.Add(IncludeSelectedSupports() ? "Selected support(s) included." : "Selected support(s) not included.", 3);
    } else {
      m.Add("Hanger Selection Failed", 2);
    }
  }
  run_ended_ = true;
  OnRunEnded();
}

bool TDatagenRun::RunHangerPrograms() {
  MessageList& m = Messages();
  m.Add("", 0);
  m.AddId(3038, 4);
  if (!DeleteOldFiles(true)) {
    m.Add("Unable to delete old intermediate and output files.", 2);
    m.Add("You may have the Browser or OXEL open on results files for this job.", 0);
    return false;
  }
  // One model: its input becomes the .INP, validation and statics; the results kept as `keep`.
  auto analyse = [&](const char* input, int validating, int analysing, int validation_failed, int analysis_failed,
                     const char* keep) {
    m.AddId(validating, 3);
    // The model's input becomes the job's input only when copied whole: a failed copy stops the
    // road with the input and the job's input as they were.
    std::string why;
    if (!CopyReplacing(JobFile(input), JobFile("INP"), why)) {
      m.Add("Unable to copy " + JobFile(input) + " to " + JobFile("INP") + ": " + why, 2);
      return false;
    }
    DeleteJobFile(input);
    if (!RunProgram("free", {}, kValidationLines) || !JobFileExists("BIN")) {
      m.AddId(validation_failed, 2);
      ShowListing("TL1", false, false);
      return false;
    }
    DeleteJobFile("TL1");
    m.AddId(analysing, 3);
    if (!RunProgram("statics", {}, kAnalysisLines) || !JobFileExists("SV1")) {
      m.AddId(analysis_failed, 2);
      return false;
    }
    DeleteJobFile("BIN");
    if (!CopyReplacing(JobFile("SV1"), JobFile(keep), why)) {
      m.Add("Unable to copy " + JobFile("SV1") + " to " + JobFile(keep) + ": " + why, 2);
      return false;
    }
    DeleteJobFile("SV1");
    DeleteJobFile("TL2");
    return true;
  };
  if (!analyse("HSW", 3039, 3040, 3045, 3046, "SVW")) return false;
  m.AddId(3043, 3);
  // The programs work in N and mm; their report speaks the job's output units.
  const std::vector<std::string> units{"/UNITS=" + writer_.OutputUnitsCode()};
  if (!RunProgram("hanger", units, kAnalysisLines) || !JobFileExists("HS3")) {
    m.AddId(3049, 2);
    ShowListing("HNG", false, false);
    return false;
  }
  if (!analyse("HS2", 3041, 3042, 3047, 3048, "SVO")) return false;
  m.AddId(3044, 3);
  if (!RunProgram("hangercheck", units, kAnalysisLines) || !JobFileExists("HNG")) {
    m.AddId(3050, 2);
    return false;
  }
  // The browser runs on its own: the listing stays open beside the editor while the user
  // answers whether to take the selected supports.
  ShowListing("HNG", false, false);
  if (JobFileExists("HSI")) return true;
  m.AddId(3050, 2);
  return false;
}

bool TDatagenRun::IncludeSelectedSupports() {
  std::string path = JobFile("hsi");
  if (!uilib::FileExists(path)) path = JobFile("HSI");
  if (!uilib::FileExists(path)) return false;
  const int answer = AskOptions("Include selected supports?",
                                {{6, "&Yes - include selected supports"}, {7, "&No - discard selected supports"}},
                                "Automatic Hanger Selection Complete");
  if (answer != 6) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole file is checked before the job is touched: a count that the file cannot hold is
  // refused.
  if (bytes.size() < hanger::kHsiCountSize) {
    Messages().Add(path + ": the selected supports file is too short", 2);
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::int32_t count = hanger::DecodeHsiCount(data);
  if (count < 0 ||
      static_cast<std::uint64_t>(count) * hanger::kHsiRecordSize > bytes.size() - hanger::kHsiCountSize) {
    Messages().Add(path + ": the selected supports file holds fewer records than it counts", 2);
    return false;
  }
  std::vector<hanger::HsiSupport> list;
  for (std::int32_t i = 0; i < count; ++i)
    list.push_back(hanger::DecodeHsiRecord(data + hanger::kHsiCountSize + static_cast<std::size_t>(i) * hanger::kHsiRecordSize));
  for (const hanger::HsiSupport& s : list) {
    ClearVerticalForceAtLabel(s.label);
    // The selected support takes the slot of the one it replaces, so that the job does not grow
    // with every run.
    const int slot = RemoveSupportAtLabel(s.label);
    CSupport sup;
    switch (s.type) {
      case 'R':
        sup.set_kind(talv::SupportKind::Hanger);
        StoreSupportAtLabel(doc_.FindLabel(s.label), sup, slot);
        break;
      case 'C':
        sup.set_kind(talv::SupportKind::ConstantEffort);
        sup.d1 = s.working_load;
        StoreSupportAtLabel(doc_.FindLabel(s.label), sup, slot);
        break;
      case 'S':
        AddSpringSupport(s.label, s.travel, s.springs, s.max_load, s.min_load, s.deflection, s.code, s.size, slot);
        break;
      default: Messages().Add("No support selected at " + s.label, 0); break;
    }
  }
  return true;
}

void TDatagenRun::ClearVerticalForceAtLabel(const std::string& label) {
  TBranchEndLabel l;
  if (!doc_.Labels().Get(doc_.FindLabel(label), l) || l.point_force == -1) return;
  auto rec = std::make_unique<CPointForce>();
  if (!doc_.PointForces().Get(l.point_force, *rec)) return;
  const auto v = static_cast<std::size_t>(writer_.VerticalIndex());
  bool changed = false;
  for (int i = 0; i < std::min(writer_.LoadcaseSlots(), kMaxLoadcases); ++i) {
    double& x = rec->values[static_cast<std::size_t>(i)][v];
    if (IsGiven(x) && x != 0.0) changed = true;
    x = 0.0;
  }
  if (!changed) return;
  doc_.PointForces().Set(l.point_force, *rec);
  doc_.SetModified();
}

int TDatagenRun::RemoveSupportAtLabel(const std::string& label) {
  const int index = doc_.FindLabel(label);
  TBranchEndLabel l;
  CSupport sup;
  if (!doc_.Labels().Get(index, l) || l.support == -1 || !doc_.Supports().Get(l.support, sup)) return -1;
  if (sup.kind() == talv::SupportKind::Definable) doc_.RemoveUserSupport(sup.i1);
  const int slot = l.support;
  doc_.Supports().Remove(slot);
  l.support = -1;
  doc_.Labels().Set(index, l);
  doc_.SetModified();
  return slot;
}

void TDatagenRun::StoreSupportAtLabel(int label, const CSupport& sup, int slot) {
  TBranchEndLabel l;
  if (!doc_.Labels().Get(label, l)) return;
  // Only the label referred to the freed slot: it is free to take the new support.
  if (slot >= 0 && !doc_.Supports().InUse(slot) && doc_.Supports().Set(slot, sup))
    l.support = slot;
  else
    l.support = doc_.AddSupport(sup);
  doc_.Labels().Set(label, l);
  doc_.SetModified();
}

void TDatagenRun::AddSpringSupport(const std::string& label, double travel, int springs, double max_load,
                                   double min_load, double deflection, const std::string& code,
                                   const std::string& size, int slot) {
  const int index = doc_.FindLabel(label);
  TBranchEndLabel l;
  if (!doc_.Labels().Get(index, l)) return;
  double k = travel != 0 ? (max_load - min_load) * springs / travel : 0.0;
  k *= units::UnitExpressionFactor(writer_.UnitText(kUnitSupportSpringRate), "N/mm");
  CSupport sup;
  sup.set_kind(springs == 2 ? talv::SupportKind::TwinSpring : talv::SupportKind::Spring);
  sup.d1 = springs == 2 ? k * 0.5 : k;
  sup.i2 = 0;
  sup.d2 = deflection * units::Unit("mm").ConversionFactor(writer_.UnitText(kUnitSupportDisplacement));
  if (springs < 3) {
    TSelectionPoint p;
    if (doc_.SelectionPoints().Get(l.selection_point, p)) sup.manufacturer.assign_field(p.spring_manufacturer.str());
    sup.catalogue_type.assign_field(code);
    sup.catalogue_size.assign_field(size);
  }
  StoreSupportAtLabel(index, sup, slot);
}

void TDatagenRun::WriteSelectionPoints() {
  std::ostringstream out;
  const auto& table = writer_.LoadcaseTable();
  const int n = std::min(static_cast<int>(table.size()), writer_.LoadcaseSlots());
  auto role = [&](int i) { return writer_.HangerRole(i); };
  for (int i = 0; i < n; ++i)
    if (role(i) == 1) {
      out << table[static_cast<std::size_t>(i)].name.str() << "\n";
      break;
    }
  for (int r : {2, 3}) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += role(i) == r;
    out << count << "\n";
    for (int i = 0; i < n; ++i)
      if (role(i) == r) out << table[static_cast<std::size_t>(i)].name.str() << "\n";
  }
  out << writer_.VerticalAxisText() << "\n";
  int points = 0;
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    TBranchEndLabel l;
    if (!doc_.Labels().Get(i, l) || l.selection_point == -1) continue;
    TSelectionPoint p;
    if (doc_.SelectionPoints().Get(l.selection_point, p))
      ++points;
    else
      ShowMessage("Invalid selection point at " + l.name.str());
  }
  out << points << "\n";
  // The hanger programs compare the limit with movements in millimetres; the job holds it in its
  // projection length unit.
  const double to_mm = vormdoc::UnitFactor(writer_.UnitText(kUnitProjectionLength), "mm");
  auto limit_mm = [&](double v) { return IsGiven(v) ? v * to_mm : v; };
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    TBranchEndLabel l;
    TSelectionPoint p;
    if (!doc_.Labels().Get(i, l) || l.selection_point == -1 || !doc_.SelectionPoints().Get(l.selection_point, p))
      continue;
    std::string letter = " ";
    int number = 0;
    if (p.spring_allowed != 0) {
      switch (p.multiple_springs) {
        case 0: letter = "N", number = 1; break;
        case 1: letter = "A", number = p.maximum_number; break;
        case 2: letter = "F", number = p.forced_number; break;
        default: break;
      }
    }
    out << Padded(l.name.str(), 8) << Padded(p.spring_manufacturer.str(), 40)
        << Padded(p.constant_manufacturer.str(), 40)
        << Padded(Number(p.rigid_allowed != 0 ? limit_mm(p.deflection_limit) : 0.0), 8) << Padded(letter, 1)
        << Padded(std::to_string(number), 8) << Number(p.spring_allowed != 0 ? p.load_variation : 0.0) << "\n";
  }
  // An error here stops the road before any program runs; the old file stays as it was.
  std::string why;
  if (!WriteWhole(JobFile("HS3"), out.str(), why)) Messages().Add("Unable to write " + JobFile("HS3") + ": " + why, 2);
}

}  // namespace vormdatagen
