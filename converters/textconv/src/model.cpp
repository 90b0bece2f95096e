// After the input: completion of the model, library matching and the writers of the model part
// of the keyword file.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "libfiles/common.hpp"
#include "plat/folders.hpp"
#include "textconv/converter.hpp"
#include "uilib/text.hpp"

namespace textconv {

namespace {
constexpr double kPi = 3.141592653589793;
std::string Text(double x) { return cnv::Real7(x); }
// A label as the keyword file gives it: the import reads label lines without their blanks.
std::string KeywordLabel(std::string name) {
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }), name.end());
  return name;
}
double Length(const CConvProjection& p) { return std::sqrt(p.dx * p.dx + p.dy * p.dy + p.dz * p.dz); }
}  // namespace

void CFreeFormatConverter::LoadLibraries() {
  user_sizes_.clear();
  system_sizes_.clear();
  auto& materials = MaterialTable();
  materials.clear();
  const std::string folder = plat::GetDataFolder();
  if (folder.empty()) return;
  // The user's own files are in the user data folder (or, in older installations, beside the
  // system files).
  const libfiles::LibraryFolders folders{folder, plat::GetUserDataFolder(false)};
  libfiles::LoadPipeTable(libfiles::UserFileToRead(folders, libfiles::kUserPipeFile), user_sizes_);
  libfiles::LoadPipeTable(libfiles::ResolveLibraryFile(folder, libfiles::kSystemPipeFile), system_sizes_);
  for (const auto& path : {libfiles::UserFileToRead(folders, libfiles::kUserMaterialFile),
                           libfiles::ResolveLibraryFile(folder, libfiles::kSystemMaterialFile)})
    for (const auto& m : libfiles::ReadMaterialFile(path)) {
      auto at = std::lower_bound(materials.begin(), materials.end(), m, libfiles::MaterialLess);
      if (at != materials.end() && !libfiles::MaterialLess(m, *at)) continue;  // already held
      materials.insert(at, m);
    }
}

void CFreeFormatConverter::Finish() {
  line_no_ = 0;
  if (spectrum_open_) out_.Line("ENDSPECTRUM");
  if (pointwise_open_) out_.Line("ENDPOINTWISE");
  if (damping_open_) out_.Line("ENDDAMPING");
  spectrum_open_ = pointwise_open_ = damping_open_ = false;
  if (!dynamics_written_) WriteDynamics();
  if (!HasLabels()) return;
  ComputeLabelCoordinates();
  CopySharedSpecials();
  NormaliseTees();
  WriteRigidFittings();
  WriteBendFittings();
  WriteSpecials();
  TakeDeadWeightDirections();
  WriteLoadcases();
  WriteLabels();
  AssignPipeSizes();
  if (!failed_) AssignMaterials();
  DeduceTemperatures();
  MarkRepeatedLoadcaseData();
  NameLostLoadcaseValues();
  WriteBranches();
  WriteDesignCodeItems();
  if (failed_) return;
  // Lines the editor's import would refuse or misread make the file useless: none is written.
  for (const auto& issue : cnv::CheckKeywordFile(out_.Text()))
    Error("The import would refuse keyword line " + std::to_string(issue.line) + ": " + issue.text);
}

bool CFreeFormatConverter::HasLabels() {
  if (labels_.empty()) {
    host_.AddLine("ERROR: No branch end labels found");
    return false;
  }
  // A label with a blank inside it is the editor's without the blank; two labels that would
  // become one are refused.
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const std::string k = KeywordLabel(labels_[i].name);
    if (k == labels_[i].name) continue;
    Lost(labels_[i].line, "the label \"" + labels_[i].name + "\", which the editor holds without its blanks: \"" + k + "\"");
    for (std::size_t j = 0; j < labels_.size(); ++j)
      if (j != i && KeywordLabel(labels_[j].name) == k && (j > i || KeywordLabel(labels_[j].name) == labels_[j].name))
        Error("The labels \"" + labels_[i].name + "\" and \"" + labels_[j].name + "\" are one label \"" + k +
              "\" in the editor, which holds labels without blanks (line " + std::to_string(labels_[i].line) + ")");
  }
  return true;
}

void CFreeFormatConverter::ComputeLabelCoordinates() {
  if (std::none_of(labels_.begin(), labels_.end(), [](const CConvLabel& l) { return l.placed; })) {
    CConvLabel& l = labels_.back();
    l.x = l.y = l.z = 0;
    l.placed = true;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& b : branches_) {
      double sx = 0, sy = 0, sz = 0;
      for (const auto& p : b.pieces) sx += p.dx, sy += p.dy, sz += p.dz;
      CConvLabel& s = labels_[static_cast<std::size_t>(b.start)];
      CConvLabel& e = labels_[static_cast<std::size_t>(b.end)];
      if (s.placed && !e.placed) {
        e.x = s.x + sx, e.y = s.y + sy, e.z = s.z + sz;
        e.placed = changed = true;
      } else if (e.placed && !s.placed) {
        s.x = e.x - sx, s.y = e.y - sy, s.z = e.z - sz;
        s.placed = changed = true;
      }
    }
  }
  // The editor refuses a label without coordinates.
  for (const auto& l : labels_)
    if (!l.placed)
      Error("Label " + l.name + " has no coordinates: no branch ties it to a placed label (line " +
            std::to_string(l.line) + ")");
}

void CFreeFormatConverter::CopySharedSpecials() {
  // A placement on a branch or piece that does not exist is left out.
  std::vector<CConvSpecialUse> valid;
  for (const auto& u : uses_) {
    const bool ok = u.branch >= 0 && u.branch < static_cast<int>(branches_.size()) && u.piece >= 0 &&
                    u.piece < static_cast<int>(branches_[static_cast<std::size_t>(u.branch)].pieces.size());
    if (ok)
      valid.push_back(u);
    else
      host_.AddLine("Card 2 places a special part on branch " + std::to_string(u.branch + 1) + ", piece " +
                    std::to_string(u.piece + 1) + ", which does not exist: ignored (line " + std::to_string(u.line) +
                    ")");
  }
  uses_ = std::move(valid);
  auto piece = [&](const CConvSpecialUse& u) -> CConvProjection& {
    return branches_[static_cast<std::size_t>(u.branch)].pieces[static_cast<std::size_t>(u.piece)];
  };
  for (const auto& u : uses_) {
    CConvProjection& p = piece(u);
    CConvSpecial& s = specials_[static_cast<std::size_t>(u.special)];
    s.length = Length(p);
    s.weight = p.weight;
    s.value2 = p.value2;
    p.special = true;
  }
  for (auto& u : uses_) {
    const CConvProjection& p = piece(u);
    const CConvSpecial s = specials_[static_cast<std::size_t>(u.special)];
    if (Length(p) != s.length || p.weight != s.weight || p.value2 != s.value2) {
      CConvSpecial copy = s;
      copy.length = Length(p);
      copy.weight = p.weight;
      copy.value2 = p.value2;
      specials_.push_back(copy);
      u.special = static_cast<int>(specials_.size()) - 1;
    }
  }
}

void CFreeFormatConverter::NormaliseTees() {
  for (auto& t : tees_) t.text = cnv::PadPositions(t.text, 2);
  // The import makes a junction without a tee marker a tee T3, the default of the B31 codes; the
  // ASME III checks take an unmarked junction as a default tee of their own.
  if (design_code_ != "ASM3") return;
  std::vector<int> ends(labels_.size(), 0);
  for (const auto& b : branches_) ++ends[static_cast<std::size_t>(b.start)], ++ends[static_cast<std::size_t>(b.end)];
  for (std::size_t l = 0; l < labels_.size(); ++l) {
    const std::string& name = labels_[l].name;
    if (ends[l] < 3 || std::any_of(tees_.begin(), tees_.end(), [&](const CConvTee& t) { return t.label == name; })) continue;
    // The ASME III checks' default tee: T1 under the 1980 rules, T7 under the later ones.
    const std::string own = edition_year_ == 1980 ? "T1" : "T7";
    Lost(labels_[l].line, "the junction " + name + " without a tee marker, which the ASME III checks take as a tee " + own +
                              " (their default): the import makes it a tee T3 (\"Make unmarked junctions into tees\"); give "
                              "the tee its type under Label > Edit label..., Tee, or delete the tee there for the checks' " + own);
  }
}

void CFreeFormatConverter::WriteRigidFittings() {
  for (std::size_t n = 0; n < rigids_.size(); ++n) {
    CConvRigid& r = rigids_[n];
    const CConvProjection& p =
        branches_[static_cast<std::size_t>(r.branch)].pieces[static_cast<std::size_t>(r.piece)];
    r.length = Length(p);
    r.weight = p.weight;
    r.value2 = p.value2;
    const std::string k(1, r.kind);
    out_.Line("USERFIT", k + std::to_string(n + 1) + "," + k + ",,,," + Text(r.length) + "," + Text(r.weight) + "," +
                             Text(r.value2) + ",,");
  }
}

void CFreeFormatConverter::WriteBendFittings() {
  // Positions 10 and 11: a mitre's joints, a user bend's SIF.
  for (const auto& b : bends_) {
    std::string v = b.name + "," + b.type + ",,,,,,," + Text(b.radius);
    if (!b.joints.empty() || !b.factor.empty()) v += "," + b.joints + "," + b.factor;
    out_.Line("USERFIT", v);
  }
}

void CFreeFormatConverter::WriteSpecials() {
  for (std::size_t n = 0; n < specials_.size(); ++n) {
    const CConvSpecial& s = specials_[n];
    out_.Line("SPECIAL", "S" + std::to_string(n + 1) + "," + Text(s.length) + "," + Text(s.weight) + "," + Text(s.value2));
    std::string line;
    int count = 0;
    for (int row = 0; row < 6; ++row)
      for (int col = row; col < 6; ++col) {
        const double v = s.k[static_cast<std::size_t>(row * 6 + col)];
        if (count % 7) line += ',';
        if (!cnv::IsUnset(v)) line += Text(v / (col < 3 ? 1000.0 : 1000000.0));
        if (++count % 7 == 0) {
          out_.Raw(line);
          line.clear();
        }
      }
  }
}

namespace {

// The last direction card given for the load case (an empty name: the job's default).
template <class Direction>
const Direction* LastDirection(const std::vector<Direction>& list, const std::string& loadcase) {
  const Direction* found = nullptr;
  for (const auto& d : list)
    if (d.loadcase == loadcase) found = &d;
  return found;
}

}  // namespace

bool CFreeFormatConverter::CarriesDeadWeightDirection(const Direction* weight, const Direction* contents) const {
  return weight != nullptr && contents == nullptr && !contents_given_ && weight->direction.find(',') == std::string::npos;
}

void CFreeFormatConverter::TakeDeadWeightDirections() {
  // The LOADCASE line's direction acts on the case's whole dead weight: the pipe's own weight and
  // its contents.
  for (auto& c : loadcases_)
    if (c.description.empty()) {
      const Direction* w = LastDirection(weight_dirs_, c.name);
      if (CarriesDeadWeightDirection(w, LastDirection(udl_dirs_, c.name))) c.description = w->direction;
    }
}

void CFreeFormatConverter::WriteLoadcases() {
  for (const auto& c : loadcases_) out_.Line("LOADCASE", c.name + "," + c.description);
  out_.Line("AMBIENT", cnv::Real12(options_.Ambient));
}

void CFreeFormatConverter::WriteLabelItems(const std::string& label, const std::vector<CConvLabelItem>& items,
                                           const char* keyword, bool close) {
  bool any = false;
  for (const auto& it : items)
    if (it.label == label) {
      out_.Line(keyword, it.values);
      any = true;
    }
  if (any && close) out_.Line(std::string("END") + keyword);
}

void CFreeFormatConverter::WriteLabels() {
  for (const auto& l : labels_) {
    std::string v = KeywordLabel(l.name);
    if (l.placed) v += "," + cnv::Real12(l.x) + "," + cnv::Real12(l.y) + "," + cnv::Real12(l.z);
    out_.Line("LABEL", v);
    std::vector<CConvLabelItem> tees;
    for (const auto& t : tees_) tees.push_back({t.label, t.text});
    WriteLabelItems(l.name, tees, "TEE", false);
    WriteLabelItems(l.name, anchors_, "ANCHORDISP", true);
    WriteLabelItems(l.name, forces_, "POINTFORCE", true);
    WriteLabelItems(l.name, supports_, "CONSTRAINT", true);
  }
  // Items whose label no branch names would be lost without a word.
  auto known = [&](const std::string& name) {
    return std::any_of(labels_.begin(), labels_.end(), [&](const CConvLabel& l) { return l.name == name; });
  };
  for (const auto* list : {&anchors_, &forces_, &supports_})
    for (const auto& it : *list)
      if (!known(it.label))
        host_.AddLine("Label " + it.label + " is no branch end label: its data is not converted (line " +
                      std::to_string(it.line) + ")");
}

// ---- pipe sizes

bool CFreeFormatConverter::MatchPipeSize(CConvProjection& p) {
  if (!options_.MatchPipes) return false;
  const std::string& od_unit = Slot('4', 3).declared;
  const std::string& t_unit = Slot('4', 4).declared;
  std::string taken;
  for (const auto* table : {&system_sizes_, &user_sizes_})
    for (const auto& [nominal, size] : *table)
      for (const auto& [schedule, data] : size.schedules) {
        const std::string unit = size.units != 0 ? "mm" : "in";
        const double d = size.diameter * Factor(unit, od_unit);
        const double t = data.wall * Factor(unit, t_unit);
        if (!(std::fabs(p.od - d) < 0.1 && std::fabs(p.thickness - t) < 0.1)) continue;
        bool take = taken.empty();
        if (!take) {
          const auto c = ParseNominalSize(nominal), k = ParseNominalSize(taken);
          take = c.first < k.first || (c.first == k.first && c.second < k.second) ||
                 (c.first == k.first && c.second == k.second && nominal < taken);
        }
        if (take) {
          taken = nominal;
          p.pipeName = nominal;
          p.schedule = schedule;
        }
      }
  return p.pipeName != kNotAssigned;
}

void CFreeFormatConverter::AddUserPipe(double od, double thickness) {
  auto g = std::find_if(user_pipes_.begin(), user_pipes_.end(), [&](const CConvUserPipe& u) { return u.od == od; });
  if (g == user_pipes_.end()) {
    user_pipes_.push_back({od, {}, {}});
    g = user_pipes_.end() - 1;
  }
  for (const auto& s : g->schedules)
    if (s.second == thickness) return;
  g->schedules.push_back({{}, thickness});
}

void CFreeFormatConverter::AssignUserPipeName(CConvProjection& p) {
  p.pipeName = p.schedule = "NOMATCH";
  for (const auto& g : user_pipes_)
    if (std::fabs(g.od - p.od) < 1e-12) {
      p.pipeName = g.name;
      for (const auto& s : g.schedules)
        if (std::fabs(s.second - p.thickness) < 1e-12) {
          p.schedule = s.first;
          break;
        }
      break;
    }
  if (p.pipeName == "NOMATCH" || p.schedule == "NOMATCH")
    host_.AddLine("Unable to match pipe size " + uilib::NumberToString(p.od) + "," +
                  uilib::NumberToString(p.thickness) + " (line " + std::to_string(p.line) + ")");
}

void CFreeFormatConverter::AssignPipeSizes() {
  std::vector<CConvProjection*> all;
  for (auto& b : branches_)
    for (auto& p : b.pieces) all.push_back(&p);
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (cnv::IsUnset(all[i]->od)) all[i]->od = all[i - 1]->od;
    if (cnv::IsUnset(all[i]->thickness)) all[i]->thickness = all[i - 1]->thickness;
  }
  auto both = [](const CConvProjection& p) { return !cnv::IsUnset(p.od) && !cnv::IsUnset(p.thickness); };
  for (auto* p : all)
    if (both(*p) && !MatchPipeSize(*p)) AddUserPipe(p->od, p->thickness);
  for (std::size_t i = 0; i < user_pipes_.size(); ++i) {
    CConvUserPipe& g = user_pipes_[i];
    g.name = "USR" + std::to_string(i + 1);
    for (std::size_t j = 0; j < g.schedules.size(); ++j) {
      g.schedules[j].first = "SCH" + std::to_string(j + 1);
      out_.Line("USERPIPE", g.name + "," + g.schedules[j].first + ",M," + cnv::Real12(g.od) + "," +
                                cnv::Real12(g.schedules[j].second));
    }
  }
  auto neither = [](const CConvProjection& p) { return cnv::IsUnset(p.od) && cnv::IsUnset(p.thickness); };
  for (std::size_t b = 0; b < branches_.size(); ++b) {
    auto& pieces = branches_[b].pieces;
    for (std::size_t t = 0; t < pieces.size(); ++t) {
      if (!neither(pieces[t])) continue;
      const CConvProjection* from = nullptr;
      for (std::size_t e = t; e-- > 0 && !from;)
        if (both(pieces[e])) from = &pieces[e];
      for (std::size_t l = t + 1; l < pieces.size() && !from; ++l)
        if (both(pieces[l])) from = &pieces[l];
      for (std::size_t c = b + 1; c < branches_.size() && !from; ++c)
        for (const auto& q : branches_[c].pieces)
          if (both(q)) {
            from = &q;
            break;
          }
      if (!from) {
        host_.AddLine("Unable to assign pipe size (line " + std::to_string(pieces[t].line) + ")");
        continue;
      }
      // The size is taken whole: dimensions and the library size they matched.
      pieces[t].od = from->od;
      pieces[t].thickness = from->thickness;
      pieces[t].pipeName = from->pipeName;
      pieces[t].schedule = from->schedule;
    }
  }
  for (auto* p : all)
    if (p->pipeName == kNotAssigned) AssignUserPipeName(*p);
}

// ---- materials and temperatures

double CFreeFormatConverter::ProjectionDensity(const CConvProjection& p) {
  const double w = p.weight * Slot('4', 5).scale * Factor(Slot('4', 5).declared, "kg") /
                   (Slot('4', 6).scale * Factor(Slot('4', 6).declared, "m"));
  const double g = Held('4', 3, "m");
  const double d_out = p.od * g;
  const double d_in = (p.od - 2 * p.thickness) * g;
  return w / ((d_out * d_out - d_in * d_in) * kPi / 4);
}

double CFreeFormatConverter::DensityTolerance(const CConvProjection& p) {
  CConvProjection rounding = p;
  rounding.weight = p.weight_step;
  const double t = ProjectionDensity(rounding);
  return std::isfinite(t) ? std::max(0.1, t) : 0.1;
}

std::vector<std::string> CFreeFormatConverter::CandidateMaterials(double density, double tolerance) {
  std::vector<std::pair<double, std::string>> found;
  const double ft = *UnitFactor("ft", "m");
  const double per_lbft3 = *UnitFactor("lb", "kg") / (ft * ft * ft);
  for (const auto& m : MaterialTable()) {
    const double d = m.units == 0 ? m.density * per_lbft3 : m.density;
    if (std::fabs(d - density) < tolerance) found.emplace_back(std::fabs(d - density), m.code.str());
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> codes;
  for (auto& f : found) codes.push_back(std::move(f.second));
  return codes;
}

void CFreeFormatConverter::AssignMaterials() {
  if (!options_.MatchMaterials) return;
  double carried = kUnset, carried_step = 0;
  for (auto& b : branches_)
    for (auto& p : b.pieces) {
      if (cnv::IsUnset(p.weight)) {
        p.weight = carried;
        p.weight_step = carried_step;
      } else if (!p.special) {
        carried = p.weight;
        carried_step = p.weight_step;
      }
    }
  auto near = [](double a, double b) { return std::fabs(a - b) < 1; };
  for (auto& b : branches_) {
    b.density = kUnset;
    bool first = true, mixed = false;
    double tolerance = 0.1;
    for (const auto& p : b.pieces) {
      if (p.special) continue;
      const double d = ProjectionDensity(p);
      if (first) {
        b.density = d;
        tolerance = DensityTolerance(p);
        first = false;
      } else if (!near(d, b.density)) {
        mixed = true;
      }
    }
    if (mixed || !std::isfinite(b.density)) b.density = kUnset;
    if (cnv::IsUnset(b.density)) continue;
    if (std::none_of(candidates_.begin(), candidates_.end(), [&](const auto& c) { return near(c.first, b.density); }))
      candidates_[b.density] = CandidateMaterials(b.density, tolerance);
  }
  std::map<double, std::string> chosen;
  if (!host_.ChooseMaterials(*this, chosen)) return;
  for (auto& b : branches_) {
    if (cnv::IsUnset(b.density)) continue;
    for (const auto& [density, code] : chosen)
      if (near(density, b.density)) {
        b.material = code;
        break;
      }
  }
}

void CFreeFormatConverter::DeduceTemperatures() {
  if (!options_.MatchMaterials || !options_.MatchTemperatures) return;
  for (auto& r : lcdata_) {
    if (r.branch < 0) continue;
    const std::string& code = branches_[static_cast<std::size_t>(r.branch)].material;
    if (code.empty()) continue;
    if (!cnv::IsUnset(r.expansion))
      if (auto t = TemperatureFromExpansion(r.expansion, code)) r.texts[5] = cnv::Real12(*t);
    // Twelve digits: the editor computes the expansion and the modulus again from the
    // temperature, and seven would not give back a small expansion to 1e-6.
    if (!cnv::IsUnset(r.modulus))
      if (auto t = TemperatureFromModulus(r.modulus, code)) r.texts[6] = cnv::Real12(*t);
  }
}

void CFreeFormatConverter::NameLostLoadcaseValues() {
  // The keyword file gives a load case's expansion and modulus as the temperatures at which the
  // branch's material has them.
  for (const auto& r : lcdata_) {
    if (r.branch < 0 || r.repeated) continue;
    const bool material = !branches_[static_cast<std::size_t>(r.branch)].material.empty();
    const std::string why = material ? "no temperature of the branch's material gives it"
                                     : "no library material was matched, so no temperature gives it back";
    if (!cnv::IsUnset(r.expansion) && r.expansion != 0 && r.texts[5].empty() && r.expansion_line > 0)
      Lost(r.expansion_line, "the thermal expansion of load case " + r.texts[0] + " (" + why +
                                 "; enter the material and the case's temperature)");
    if (!cnv::IsUnset(r.modulus) && r.texts[6].empty() && r.modulus_line > 0)
      Lost(r.modulus_line, "Young's modulus of load case " + r.texts[0] + " (" + why +
                               "; the editor takes the material's)");
  }
  // The modulus ratio the checks take (blank: 1) against the one the editor will write: its
  // material's modulus at the ambient over that at the case's temperature (1 without one).
  if (RatioWritten())
    for (const auto& r : lcdata_) {
      if (r.branch < 0 || r.repeated) continue;
      const double card = !cnv::IsUnset(r.ratio) ? r.ratio : 1.0;
      double editor = 1.0;
      const std::string& code = branches_[static_cast<std::size_t>(r.branch)].material;
      for (const auto& m : MaterialTable())
        if (!r.texts[6].empty() && m.code.view() == code) {
          const double t = std::strtod(r.texts[6].c_str(), nullptr);
          const double e0 = ModulusAt(m, ConvertTemperature(options_.Ambient, TemperatureUnit(m), "deg.C").value_or(t));
          const double e = ModulusAt(m, ConvertTemperature(t, TemperatureUnit(m), "deg.C").value_or(t));
          if (e0 > 0 && e > 0) editor = e0 / e;
        }
      if (std::fabs(editor - card) > 1e-4 * card)
        Lost(r.ratio_line, "the modulus ratio " + cnv::Real7(card) + " of load case " + r.texts[0] +
                               (!cnv::IsUnset(r.ratio) ? "" : " (field 13 blank: the validator takes 1)") +
                               ", where the editor writes " + cnv::Real7(editor) +
                               ", its material's modulus at the ambient over that at the case's temperature, and has no "
                               "place to enter another");
    }
  // A load case has one direction for its whole dead weight: its 2UDL card's on the LOADCASE
  // line, or its WEIGHT card's where that is carried, else the job's vertical.
  const Direction* w0 = LastDirection(weight_dirs_, "");
  const Direction* u0 = LastDirection(udl_dirs_, "");
  const std::string w0d = w0 ? w0->direction : std::string();
  const std::string u0d = u0 ? u0->direction : w0d;
  if (w0 && u0 && u0d != w0d)
    Lost(u0->line, "the contents' direction " + u0d + " of every load case, which is not the dead weight's (" + w0d + ")");
  std::set<std::string> seen;
  for (const auto& c : loadcases_) {
    if (!seen.insert(c.name).second) continue;
    const Direction* w = LastDirection(weight_dirs_, c.name);
    const Direction* u = LastDirection(udl_dirs_, c.name);
    const std::string wd = w ? w->direction : w0d, ud = u ? u->direction : u0d;
    if (CarriesDeadWeightDirection(w, u)) continue;
    if (u ? wd != ud : (w && wd != w0d))
      Lost(w ? w->line : u->line, "the dead-weight direction " + wd + " of load case " + c.name +
                                      (wd != ud ? ", which is not its contents' (" + ud + ")" : std::string()) +
                                      ": the keyword file gives a load case one direction for its whole dead weight");
  }
  for (const auto& w : weight_dirs_)
    if (!w.loadcase.empty() && !seen.count(w.loadcase))
      Lost(w.line, "the dead-weight direction " + w.direction + " of load case " + w.loadcase);
}

// ---- branches

std::string CFreeFormatConverter::LcdataValues(const CConvLoadcaseData& r) {
  std::string v = r.texts[0] + "," + r.texts[5] + "," + r.texts[1] + "," + r.texts[2] + "," + r.texts[3] + "," + r.texts[4] + ",";
  // A card's cold pull is the displacement from the free to the pulled position negated; the
  // editor's cold pull holds that displacement (its input writer negates it again).
  for (double l : {r.length1, r.length2, r.length3}) v += cnv::Given12(cnv::IsUnset(l) ? l : 0.0 - l) + ",";
  return v + r.field12 + "," + r.texts[6] + ",";
}

void CFreeFormatConverter::MarkRepeatedLoadcaseData() {
  // The import keeps each load case's data for the branches after it: a card that gives a case
  // what it already has (a blank or repeated card) adds nothing and is left out.
  std::map<std::string, std::string> in_force;
  for (auto& r : lcdata_) {
    if (r.branch < 0) continue;
    std::string& held = in_force[r.texts[0]];
    const std::string v = LcdataValues(r);
    r.repeated = v == held;
    held = v;
  }
}

void CFreeFormatConverter::WriteBranches() {
  std::string prev_name = "******", prev_schedule = "******";
  // The ASME III class goes with the branch data (its ninth position); once a branch has one,
  // every branch gets its own line, since the import keeps the last for the branches after it.
  const bool classes = std::any_of(branches_.begin(), branches_.end(), [](const CConvBranch& b) { return !b.asme_class.empty(); });
  for (std::size_t b = 0; b < branches_.size(); ++b) {
    CConvBranch& br = branches_[b];
    if (classes)
      out_.Line("BRANCHDATA", br.material + ",,,,,,,," + (br.asme_class.empty() ? std::string("0") : br.asme_class));
    else if (!br.material.empty())
      out_.Line("BRANCHDATA", br.material);
    for (const auto& r : lcdata_)
      if (r.branch == static_cast<int>(b) && !r.repeated) out_.Line("LCDATA", LcdataValues(r));
    out_.Line("STARTLABEL", KeywordLabel(labels_[static_cast<std::size_t>(br.start)].name));
    for (std::size_t t = 0; t < br.pieces.size(); ++t) {
      const CConvProjection& p = br.pieces[t];
      if (p.pipeName != prev_name || p.schedule != prev_schedule) {
        out_.Line("PIPEDATA", p.pipeName + "," + p.schedule);
        prev_name = p.pipeName;
        prev_schedule = p.schedule;
      }
      const int bi = static_cast<int>(b), ti = static_cast<int>(t);
      for (std::size_t n = 0; n < rigids_.size(); ++n)
        if (rigids_[n].branch == bi && rigids_[n].piece == ti) out_.Line("FORFIT", "R" + std::to_string(n + 1) + ",,,");
      for (const auto& c : bends_)
        if (c.branch == bi && c.piece == ti) out_.Line("BACFIT", cnv::PadPositions(c.name, 3));
      for (auto& u : uses_)
        if (u.branch == bi && u.piece == ti) {
          if (u.sense != '-') u.sense = '+';
          std::string v = "S" + std::to_string(u.special + 1);
          for (int i : {0, 3, 6, 1, 4, 7, 2, 5, 8}) v += "," + Text(u.dir[static_cast<std::size_t>(i)]);
          v += std::string(",") + u.sense;
          out_.Line("SPECFORFIT", v);
          break;
        }
      if (t + 1 < br.pieces.size()) {
        out_.Line("PROJ", Text(p.dx) + "," + Text(p.dy) + "," + Text(p.dz));
        if (br.coldPull == ti + 1) out_.Line("COLDPULL");
      }
    }
    out_.Line("ENDLABEL", KeywordLabel(labels_[static_cast<std::size_t>(br.end)].name));
    // A cold pull after the last piece lies at the end label, where the branch has just ended.
    if (!br.pieces.empty() && br.coldPull == static_cast<int>(br.pieces.size())) out_.Line("COLDPULL");
  }
}

void CFreeFormatConverter::WriteDesignCodeItems() {
  for (const auto& i : items_o_) out_.Line("DCODEO", i);
  for (const auto& i : items_s_) out_.Line("DCODES", i);
  if (!bs806_sec_.empty()) out_.Line("DCODE806_SEC", bs806_sec_);
  if (!bs806_lists_[0].empty()) out_.Line("DCODE806_MSR", cnv::JoinValues(bs806_lists_[0]));
  if (!bs806_lists_[1].empty()) out_.Line("DCODE806_MHS", cnv::JoinValues(bs806_lists_[1]));
  for (const auto& i : bs806_occ_) out_.Line("DCODE806_OCC", i);
  for (const auto& i : class1_) out_.Line("CLASS1", i);
  for (const auto& i : dcode_) out_.Line("DCODE", i);
}

}  // namespace textconv
