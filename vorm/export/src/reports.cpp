// The locations, nozzle and spring reports of the editor.
#include <cmath>
#include <cstdio>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "plat/ui_services.hpp"
#include "uilib/geometry.hpp"
#include "uilib/text.hpp"
#include "units/units.hpp"
#include "uilib/view.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/nozzle_flex.hpp"
#include "vormexport/reports.hpp"

namespace vormexport {

using vormdoc::TDoc;

namespace {

// ---- number texts (the classic locale, whatever the program's locale)
std::string Fixed(double v, int decimals) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.setf(std::ios::fixed, std::ios::floatfield);
  s.precision(decimals);
  s << v;
  return s.str();
}
std::string Plain(double v, int precision = 6) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(precision);
  s << v;
  return s.str();
}
// A value that is not given is an empty cell.
std::string FixedOrEmpty(double v, int decimals) { return uilib::IsUnset(v) ? std::string() : Fixed(v, decimals); }

std::string Unit(const TDoc& doc, int quantity) {
  vormdoc::TCurrentState cs;
  doc.GetCurrentState(cs);
  return cs.units[static_cast<std::size_t>(quantity)].str();
}

}  // namespace

JobReport::JobReport(const TDoc& doc, rep::Backend& backend)
    : rep::ReportBuilder(doc.GetAnalysisParams().calculation_id.str(), doc.GetAnalysisParams().model_name.str(),
                         backend),
      doc_(doc) {}

// ==== locations

namespace {

struct Location {
  std::string name;
  double x = 0.0, y = 0.0, z = 0.0;
  bool operator<(const Location& o) const {
    const int c = libfiles::CompareBytes(name, o.name);
    return c != 0 ? c < 0 : x < o.x;
  }
};

}  // namespace

void LocationsReport::Build() {
  Start("Location of Significant Points");
  enum { kNozzles, kSupports, kJunctions, kEnds, kOthers, kGroups };
  static const char* const kHeadings[kGroups] = {"Nozzles", "Supports", "Junctions", "System End Points",
                                                 "Other Labels"};
  std::set<Location> groups[kGroups];
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    vormdoc::TBranchEndLabel label;
    if (!doc_.GetLabel(i, label)) continue;
    vormdoc::TVormPoint p;
    doc_.GetPoint(label.point, p);
    const Location entry{label.name.str(), p.x, p.y, p.z};
    bool listed = false;
    auto add = [&](int group) {
      groups[group].insert(entry);
      listed = true;
    };
    if (label.nozzle != -1) add(kNozzles);
    if (label.support != -1) add(kSupports);
    std::vector<int> pipes;
    doc_.GetPipesAtPoint(label.point, pipes);
    if (pipes.size() >= 3) add(kJunctions);
    else if (pipes.size() == 1) add(kEnds);
    if (!listed) add(kOthers);
  }
  const std::string unit = Unit(doc_, vormdoc::kUnitProjectionLength);
  const int decimals = unit == "mm" ? 1 : 0;
  for (int g = 0; g < kGroups; ++g) {
    SetFont("Arial", 9, 1, 1, 1);
    AddText(" ");
    BeginTable();
    SetRowBorders(true);
    SetFont("Arial", 14, 0, 0, 1);
    AddCell(kHeadings[g], 4, 0, 1);
    NextRow();
    SetRowBorders(true);
    SetFont("Arial", 9, 0, 1, 1);
    AddCell("", 0.8, 0, 1);
    AddCell("Coordinates (" + unit + ")", 2, 0, 0);
    NextRow();
    SetRowBorders(true);
    SetFont("Arial", 10, 0, 1, 1);
    AddCell("Label", 0.8, 0, 1);
    for (const char* axis : {"X", "Y", "Z"}) AddCell(axis, 0.9, 0, 0);
    NextRow();
    for (const Location& e : groups[g]) {
      SetRowBorders(false);
      SetFont("Arial", 10, 1, 1, 1);
      AddCell(e.name, 0.9, 0, 1);
      for (double v : {e.x, e.y, e.z}) AddCell(Fixed(v, decimals), 0.9, 0, 0);
      NextRow();
    }
    AddTable();
  }
  Display();
}

// ==== nozzles

namespace {

std::string Triple(double a, double b, double c, const std::function<std::string(double)>& f) {
  return "(" + f(a) + ", " + f(b) + ", " + f(c) + ")";
}

std::string Direction(const std::array<double, 3>& d, bool signed_name) {
  char name[3] = {0, 0, 0};
  if (uilib::DirectionToAxisName(d[0], d[1], d[2], name, signed_name)) return name;
  return Triple(d[0], d[1], d[2], [](double v) { return std::fabs(v) > 1e-4 ? Plain(v, 3) : std::string("0"); });
}

struct NozzleEntry {
  std::string label;
  vormdoc::TNozzle nozzle;
  vormdoc::TVormPoint point;
  // The recalculation of a flexible nozzle.
  vormdoc::NozzleMessages messages;
  bool errors = false, warnings = false, mismatch = false;
};

struct ByteOrder {
  bool operator()(const std::string& a, const std::string& b) const { return libfiles::CompareBytes(a, b) < 0; }
};

// Worked out again from the vessel data and scaled as the nozzle dialog stores them.
void Recalculate(const TDoc& doc, NozzleEntry& e) {
  const vormdoc::TVesselData& v = e.nozzle.vessel;
  vormdoc::NozzleSection section;
  if (libfiles::CPipeSize size; doc.FindPipeSize(size, e.nozzle.nominal.str(), e.nozzle.schedule.str()))
    section = vormdoc::NozzleSectionFromPipeSize(size);
  const vormdoc::TVesselGeometry g(v, Unit(doc, vormdoc::kUnitDiameterThickness),
                                   Unit(doc, vormdoc::kUnitYoungsModulus), Unit(doc, vormdoc::kUnitProjectionLength));
  double axial = 0.0, circumferential = 0.0, longitudinal = 0.0;
  doc.ComputeNozzleFlexibility(g, section.d, section.t, e.messages, axial, circumferential, longitudinal);
  for (const auto& m : e.messages) {
    e.errors = e.errors || m.code == vormdoc::kNozzleError;
    e.warnings = e.warnings || m.code == vormdoc::kNozzleWarning;
  }
  if (e.errors) return;
  vormdoc::ScaleNozzleFlexibilities(axial, longitudinal, circumferential, v.reduction_given != 0, v.reduction,
                                    Unit(doc, vormdoc::kUnitSpecialFlexibility));
  e.mismatch = vormdoc::NozzleFlexibilityDiffers(axial, v.radial) ||
               vormdoc::NozzleFlexibilityDiffers(longitudinal, v.longitudinal) ||
               vormdoc::NozzleFlexibilityDiffers(circumferential, v.circumferential);
}

}  // namespace

void NozzleReport::Build() {
  std::map<std::string, NozzleEntry, ByteOrder> rigid, flexible;
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    vormdoc::TBranchEndLabel label;
    NozzleEntry e;
    if (!doc_.GetLabel(i, label) || label.nozzle == -1 || !doc_.GetNozzle(label.nozzle, e.nozzle)) continue;
    e.label = label.name.str();
    doc_.GetPoint(label.point, e.point);
    auto& map = e.nozzle.vessel.flexible != 0 ? flexible : rigid;
    map.emplace(e.label, e);
  }
  for (auto& [name, e] : flexible) Recalculate(doc_, e);

  const std::string length = Unit(doc_, vormdoc::kUnitProjectionLength);
  const std::string diameter = Unit(doc_, vormdoc::kUnitDiameterThickness);
  const std::string modulus = Unit(doc_, vormdoc::kUnitYoungsModulus);
  const std::string flexibility = Unit(doc_, vormdoc::kUnitSpecialFlexibility);
  auto row = [this](const std::string& label, const std::string& value, double width) {
    SetRowBorders(false);
    SetFont("Arial", 10, 1, 1, 1);
    AddCell(label, width, 0, 1);
    AddCell(value, 3, 0, 1);
    NextRow();
  };
  auto coordinates = [](const vormdoc::TVormPoint& p) {
    return Triple(p.x, p.y, p.z, [](double v) { return Fixed(v, 1); });
  };
  auto pipe_size = [](const vormdoc::TNozzle& n) {
    return uilib::Trimmed(n.nominal.str()) + " / " + uilib::Trimmed(n.schedule.str());
  };

  Start("Nozzles");
  if (!rigid.empty()) {
    SetFont("Arial", 14, 0, 0, 1);
    AddText(" ");
    AddText("Rigid Nozzles");
    AddText(" ");
    BeginTable();
    for (const auto& [name, e] : rigid) {
      SetRowBorders(false);
      SetFont("Arial", 10, 0, 1, 1);
      AddCell("Label:", 1.5, 0, 1);
      AddCell(name, 3, 0, 1);
      NextRow();
      row("Co-ordinates (" + length + "):", coordinates(e.point), 1.5);
      row("Pipe size:", pipe_size(e.nozzle), 1.5);
      row("Orientation:", Direction(e.nozzle.direction, true), 1.5);
      row(" ", " ", 1.5);
    }
    AddTable();
    rigid_printed_ = true;
  }
  if (!flexible.empty()) {
    if (rigid_printed_) AddBreak();
    SetFont("Arial", 14, 0, 0, 1);
    AddText(" ");
    AddText("Flexible Nozzles");
    AddText(" ");
    for (const auto& [name, e] : flexible) {
      const vormdoc::TVesselData& v = e.nozzle.vessel;
      SetFont("Arial", 12, 0, 1, 1);
      AddText(" ");
      AddText("Label: " + name);
      BeginTable();
      row("Co-ordinates (" + length + "):", coordinates(e.point), 2);
      row("Pipe size:", pipe_size(e.nozzle), 2);
      row("Orientation:", Direction(e.nozzle.direction, true), 2);
      std::string type;
      if (v.shape == 1) type = "Cylindrical, orientation " + Direction(v.axis, false);
      else if (v.shape == 2) type = "Spherical";
      row("Vessel type:", type, 2);
      row("Mean diameter (" + diameter + "):", Fixed(v.mean_diameter, 0), 2);
      row("Vessel thickness (" + diameter + "):", Fixed(v.thickness, 0), 2);
      row("Young's modulus (" + modulus + "):", Plain(v.modulus), 2);
      if (v.shape == 1)
        row("Distances from stiffener (" + length + "):", Fixed(v.l1, 0) + ", " + Fixed(v.l2, 0), 2);
      if (!uilib::IsUnset(v.pad_diameter))
        row("Pad diameter, thickness (" + diameter + "):", Fixed(v.pad_diameter, 0) + ", " + Fixed(v.pad_thickness, 0),
            2);
      if (!uilib::IsUnset(v.reduction)) row("Flexibility reduction (%):", Fixed(v.reduction, 0), 2);
      row("Flexibility calculation to:", v.method == 1 ? "PD 5500" : v.method == 2 ? "WRC 297" : "None", 2);
      row(" ", " ", 2);
      AddTable();
      if (e.errors) {
        AddText("Errors and warnings at " + name + " nozzle flexibility");
        for (const auto& m : e.messages) AddText(m.text);
        continue;
      }
      if (e.warnings) {
        AddText("Warnings at " + name + " nozzle flexibility");
        for (const auto& m : e.messages) AddText(m.text);
        AddText("Treat results with caution.");
        AddText(" ");
      }
      if (e.mismatch) {
        AddText("ERROR: Nozzle flexibilities at " + name + " do NOT match calculated values!");
        continue;
      }
      BeginTable();
      row("Axial (" + flexibility + "):", Plain(v.radial), 2);
      if (v.shape != 2) row("Longitudinal (" + flexibility + "):", Plain(v.longitudinal), 2);
      row("Circumferential (" + flexibility + "):", Plain(v.circumferential), 2);
      row(" ", " ", 2);
      AddTable();
    }
  }
  Display();
}

// ==== springs

namespace {

bool Given(double v) { return !uilib::IsUnset(v); }

struct SpringEntry {
  std::string label;
  vormdoc::CSupport support;
  vormdoc::TUserSupport* user = nullptr;
};

std::string VerticalAxisName() {
  const char c = uilib::ViewCamera().orientation.GetVerticalAxis();
  return c == '\0' ? std::string() : std::string(1, c);
}

}  // namespace

bool IsSpringLikeUserSupport(const TDoc& doc, const vormdoc::TUserSupport& support) {
  if (support.count <= 0) return true;
  std::vector<vormdoc::CLoadcase> loadcases;
  doc.GetLoadcases(loadcases);
  if (loadcases.empty()) return false;
  const std::string vertical = VerticalAxisName();
  const vormdoc::TUserSupportLine* first_stiffness = nullptr;
  const vormdoc::TUserSupportLine* first_deflection = nullptr;
  const int count = std::min(support.count, vormdoc::kMaxUserSupportLines);
  for (int i = 0; i < count; ++i) {
    const vormdoc::TUserSupportLine& line = support.lines[static_cast<std::size_t>(i)];
    const std::string name = uilib::Trimmed(line.loadcase.str());
    std::size_t position = loadcases.size();
    for (std::size_t k = 0; k < loadcases.size(); ++k)
      if (uilib::Trimmed(loadcases[k].name.str()) == name) {
        position = k;
        break;
      }
    if (position == loadcases.size()) return false;
    if (!line.type.empty() && line.type.str() != "T") return false;
    if (!line.direction.empty() && line.direction.str() != vertical) return false;
    if (loadcases[position].type == 7) {
      if (Given(line.flexibility) || Given(line.positive)) return false;
      continue;
    }
    if (!Given(line.flexibility)) return false;
    if (!first_stiffness) first_stiffness = &line;
    if (line.flexibility != first_stiffness->flexibility) return false;
    if (doc.IsForceLoadcase(static_cast<unsigned>(position))) {
      if (!Given(line.positive)) return false;
      if (!first_deflection) first_deflection = &line;
      if (line.positive != first_deflection->positive) return false;
    } else if (Given(line.positive)) {
      return false;
    }
  }
  return true;
}

void SpringReport::Build() {
  using Map = std::map<std::string, SpringEntry, ByteOrder>;
  Map catalogue, plain, spring_like, other;
  std::vector<std::unique_ptr<vormdoc::TUserSupport>> user_supports;
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    vormdoc::TBranchEndLabel label;
    SpringEntry e;
    if (!doc_.GetLabel(i, label) || label.support == -1 || !doc_.GetSupport(label.support, e.support)) continue;
    e.label = label.name.str();
    const talv::SupportKind kind = e.support.kind();
    if (talv::is_spring(kind)) {
      (uilib::Trimmed(e.support.manufacturer.str()).empty() ? plain : catalogue).emplace(e.label, e);
    } else if (kind == talv::SupportKind::Definable) {
      auto us = std::make_unique<vormdoc::TUserSupport>();
      if (!doc_.GetUserSupport(talv::definable_item(e.support), *us)) continue;
      const int count = std::min(us->count, vormdoc::kMaxUserSupportLines);
      bool flexible = false;
      for (int k = 0; k < count && !flexible; ++k) flexible = us->lines[static_cast<std::size_t>(k)].flexibility > 0.0;
      if (!flexible) continue;
      e.user = us.get();
      (IsSpringLikeUserSupport(doc_, *us) ? spring_like : other).emplace(e.label, e);
      user_supports.push_back(std::move(us));
    }
  }
  const std::string rate_unit = Unit(doc_, vormdoc::kUnitSupportSpringRate);
  const std::string force_unit = rate_unit.substr(0, rate_unit.find('/'));
  // The preload as a load: the value itself, or a deflection times the rate.
  auto preload = [](const vormdoc::CSupport& s) {
    if (!Given(s.d2)) return uilib::UnsetValue;
    if (s.i2 == 1) return s.d2;
    return Given(s.d1) ? s.d2 * s.d1 : uilib::UnsetValue;
  };
  auto heading = [this](const std::string& text) {
    SetFont("Arial", 14, 0, 0, 1);
    AddText(" ");
    AddText(text);
    AddText(" ");
  };

  Start("Springs in the System");
  if (!catalogue.empty()) {
    heading("Catalogue Springs");
    std::string previous = "@@@@@";
    for (const auto& [name, e] : catalogue) {
      const std::string maker = uilib::Trimmed(e.support.manufacturer.str());
      if (maker != previous) {
        if (in_table()) {
          AddTable();
          AddText(" ");
        }
        SetFont("Arial", 12, 0, 1, 1);
        AddText(" ");
        AddText("Manufacturer: " + maker);
        AddText(" ");
        BeginTable();
        SetRowBorders(true);
        SetFont("Arial", 10, 0, 1, 1);
        AddCell("Label", 0.9, 0, 1);
        AddCell("No. Off", 0.9, 0, 2);
        AddCell("Support", 0.9, 0, 1);
        AddCell("Size", 0.9, 0, 1);
        AddCell("Rate (" + rate_unit + ")", 1.0, 0, 0);
        AddCell("Preload (" + force_unit + ")", 1.3, 0, 0);
        NextRow();
        previous = maker;
      }
      SetRowBorders(false);
      SetFont("Arial", 10, 1, 1, 1);
      AddCell(name, 0.9, 0, 1);
      AddCell(e.support.kind() == talv::SupportKind::Spring ? "1" : "2", 0.9, 0, 2);
      AddCell(uilib::Trimmed(e.support.catalogue_type.str()), 0.9, 0, 1);
      AddCell(uilib::Trimmed(e.support.catalogue_size.str()), 0.9, 0, 1);
      AddCell(FixedOrEmpty(e.support.d1, 1), 1.0, 0, 0);
      const double p = preload(e.support);
      AddCell(Given(p) ? " " + Fixed(p, 1) : std::string(), 1.3, 0, 0);
      NextRow();
    }
    AddTable();
  }
  if (!plain.empty()) {
    heading("Non-Catalogue Springs");
    BeginTable();
    SetRowBorders(true);
    SetFont("Arial", 10, 0, 1, 1);
    AddCell("Label", 0.9, 0, 1);
    AddCell("No. Off", 0.6, 0, 1);
    AddCell("Spring Rate (" + rate_unit + ")", 1.5, 0, 0);
    AddCell("Preload (" + force_unit + ")", 1.5, 0, 0);
    NextRow();
    for (const auto& [name, e] : plain) {
      SetRowBorders(false);
      SetFont("Arial", 10, 1, 1, 1);
      AddCell(name, 0.9, 0, 1);
      AddCell(e.support.kind() == talv::SupportKind::Spring ? "1" : "2", 0.6, 0, 2);
      AddCell(FixedOrEmpty(e.support.d1, 1), 1.5, 0, 0);
      AddCell(FixedOrEmpty(preload(e.support), 1), 1.5, 0, 0);
      NextRow();
    }
    AddTable();
  }
  if (!spring_like.empty()) {
    heading("User-defined Supports modelling Spring Supports");
    BeginTable();
    SetRowBorders(true);
    SetFont("Arial", 10, 0, 1, 1);
    AddCell("Label", 1, 0, 1);
    AddCell("Spring Rate (" + rate_unit + ")", 1.5, 0, 0);
    AddCell("Preload (" + force_unit + ")", 1.5, 0, 0);
    NextRow();
    for (const auto& [name, e] : spring_like) {
      double rate = uilib::UnsetValue, load = uilib::UnsetValue;
      const int count = std::min(e.user->count, vormdoc::kMaxUserSupportLines);
      for (int k = 0; k < count; ++k) {
        const vormdoc::TUserSupportLine& line = e.user->lines[static_cast<std::size_t>(k)];
        if (Given(line.flexibility) && line.flexibility > 0.0) rate = 1.0 / line.flexibility;
        if (Given(line.positive)) load = doc_.ScaleByUnitRatio(rate, line.positive);
      }
      SetRowBorders(false);
      SetFont("Arial", 10, 1, 1, 1);
      AddCell(name, 1, 0, 1);
      AddCell(FixedOrEmpty(rate, 1), 1.5, 0, 0);
      AddCell(FixedOrEmpty(load, 6), 1.5, 0, 0);
      NextRow();
    }
    AddTable();
  }
  if (!other.empty()) {
    heading("User-defined Supports with Flexibility");
    BeginTable();
    int in_row = 0;
    for (const auto& [name, e] : other) {
      if (in_row == 0) {
        SetRowBorders(true);
        SetFont("Arial", 10, 1, 1, 1);
      }
      AddCell(name, 1.2, 0, 1);
      if (++in_row == 5) {
        NextRow();
        in_row = 0;
      }
    }
    if (in_row != 0) NextRow();
    AddTable();
  }
  // The job holds a spring's rate and preload; its working load, installed load and travel come
  // from the analysis, and the hanger selection lists them.
  if (!catalogue.empty() || !plain.empty()) {
    SetFont("Arial", 10, 1, 1, 1);
    AddText(" ");
    AddText("The working (hot) load, the installed load and the travel of each spring are those of the analysis: "
            "the hanger selection lists them in its report, the job's .HNG file (File > Run hanger selection...).");
  }
  Display();
}

// ==== the commands

namespace {

template <class Report>
void RunReport(QWidget* owner, const TDoc& doc) {
  std::string failure;
  try {
    Report(doc).Build();
    return;
  } catch (const units::Unit::InvalidUnitException&) {
    failure = "A unit of the job is not recognised.";
  } catch (const units::Unit::NoConversionException&) {
    failure = "A unit of the job cannot be converted.";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  plat::Ui().MessageBox(owner, "The report could not be made: " + failure, "", plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

void RunLocationsReport(QWidget* owner, const TDoc& doc) { RunReport<LocationsReport>(owner, doc); }
void RunNozzleReport(QWidget* owner, const TDoc& doc) { RunReport<NozzleReport>(owner, doc); }
void RunSpringReport(QWidget* owner, const TDoc& doc) { RunReport<SpringReport>(owner, doc); }

}  // namespace vormexport
