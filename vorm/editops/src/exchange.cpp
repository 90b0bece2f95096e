// The substructure exchange file: collecting the branches in scope with the records they refer
// to, its byte layout, and the import that checks the whole file before it touches the job.
#include "editops/exchange.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <type_traits>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "libfiles/common.hpp"
#include "plat/folders.hpp"
#include "plat/ui_services.hpp"
#include "plat/version.hpp"
#include "rt/binio.hpp"

namespace editops {

using namespace vormdoc;

namespace {

constexpr std::size_t kVersionField = 64;
constexpr std::size_t kLoadcaseNameField = 32;

LoadcaseMapChooser& Chooser() {
  static LoadcaseMapChooser chooser;
  return chooser;
}

// ---------------------------------------------------------------- user-definable supports

void WriteUserSupport(rt::ByteWriter& w, const TUserSupport& s) {
  w.i4(s.reserved);
  w.i4(s.count);
  const std::vector<char> zeros(1624, '\0');
  w.bytes(zeros.data(), zeros.size());
  const int count = std::clamp(s.count, 0, kMaxUserSupportLines);
  for (int j = 0; j < kMaxUserSupportLines; ++j) {
    // Texts up to their terminator, zero-filled to their width; unused slots stay zero.
    TUserSupportLine line;
    if (j < count) {
      const TUserSupportLine& from = s.lines[static_cast<std::size_t>(j)];
      line.type.assign(from.type.view());
      line.direction.assign(from.direction.view());
      line.loadcase.assign(from.loadcase.view());
      line.ratios = from.ratios;
      line.flexibility = from.flexibility;
      line.positive = from.positive;
      line.negative = from.negative;
      RecordCodec<TUserSupportLine>::Write(w, line);
    } else {
      const std::vector<char> empty(TUserSupportLine::kSize, '\0');
      w.bytes(empty.data(), empty.size());
    }
  }
}

void ReadUserSupport(rt::ByteReader& r, TUserSupport& s) {
  s.reserved = r.i4();
  s.count = r.i4();
  r.skip(1624);
  for (auto& line : s.lines) RecordCodec<TUserSupportLine>::Read(r, line);
}

// ---------------------------------------------------------------- writing

void WriteText(rt::ByteWriter& w, const std::string& text, std::size_t width) {
  std::vector<char> field(width, '\0');
  std::memcpy(field.data(), text.data(), std::min(text.size(), width - 1));
  w.bytes(field.data(), width);
}

template <class T>
void WriteRecord(rt::ByteWriter& w, const T& rec) {
  if constexpr (std::is_same_v<T, TUserSupport>)
    WriteUserSupport(w, rec);
  else
    RecordCodec<T>::Write(w, rec);
}

template <class T>
void WriteIndexed(rt::ByteWriter& w, const ExchangeFile::Indexed<T>& table) {
  w.i4(static_cast<std::int32_t>(table.size()));
  for (const auto& [index, rec] : table) {
    w.i4(index);
    WriteRecord(w, rec);
  }
}

template <class T>
void WritePlain(rt::ByteWriter& w, const std::vector<T>& table) {
  w.i4(static_cast<std::int32_t>(table.size()));
  for (const T& rec : table) RecordCodec<T>::Write(w, rec);
}

// ---------------------------------------------------------------- reading

template <class T>
std::size_t RecordSize() {
  if constexpr (std::is_same_v<T, TUserSupport>)
    return kExchangeUserSupportSize;
  else
    return RecordCodec<T>::Size();
}

struct Damaged {
  std::string text;
};

std::int32_t ReadCount(rt::ByteReader& r, const char* table, std::size_t entry) {
  if (r.remaining() < 4) throw Damaged{std::string("the table of ") + table + " is cut short"};
  const std::int32_t n = r.i4();
  if (n < 0) throw Damaged{std::string("the table of ") + table + " has a negative count (" + std::to_string(n) + ")"};
  if (static_cast<std::size_t>(n) > r.remaining() / entry)
    throw Damaged{std::string("the table of ") + table + " counts " + std::to_string(n) +
                  " entries, more than the file holds"};
  return n;
}

template <class T>
void ReadRecord(rt::ByteReader& r, T& rec) {
  if constexpr (std::is_same_v<T, TUserSupport>)
    ReadUserSupport(r, rec);
  else
    RecordCodec<T>::Read(r, rec);
}

template <class T>
void ReadIndexed(rt::ByteReader& r, ExchangeFile::Indexed<T>& table, const char* name) {
  const std::int32_t n = ReadCount(r, name, 4 + RecordSize<T>());
  table.clear();
  table.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t index = r.i4();
    T rec;
    ReadRecord(r, rec);
    table.emplace_back(index, std::move(rec));
  }
}

template <class T>
void ReadPlain(rt::ByteReader& r, std::vector<T>& table, const char* name) {
  const std::int32_t n = ReadCount(r, name, RecordSize<T>());
  table.assign(static_cast<std::size_t>(n), T{});
  for (T& rec : table) RecordCodec<T>::Read(r, rec);
}

std::string TextOfField(const std::vector<char>& bytes, std::size_t at, std::size_t width) {
  const char* p = bytes.data() + at;
  const void* z = std::memchr(p, '\0', width);
  return std::string(p, z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : width);
}

template <class T>
std::set<std::int32_t> IndicesOf(const ExchangeFile::Indexed<T>& table) {
  std::set<std::int32_t> s;
  for (const auto& e : table) s.insert(e.first);
  return s;
}

void Require(const std::set<std::int32_t>& held, std::int32_t index, const char* table, const char* what,
             const char* target, bool allow_none) {
  if (allow_none && index == -1) return;
  if (held.count(index) == 0)
    throw Damaged{std::string("the table of ") + table + " refers to " + what + " " + std::to_string(index) +
                  ", which the table of " + target + " does not hold"};
}

// Every reference that the import rewrites must have its entry.
void CheckReferences(const ExchangeFile& f) {
  const auto branch_data = IndicesOf(f.branch_data), pipe_data = IndicesOf(f.pipe_data),
             keys = IndicesOf(f.fitting_keys), reducers = IndicesOf(f.reducers),
             special_data = IndicesOf(f.special_data), loadcase_data = IndicesOf(f.loadcase_data),
             thermal = IndicesOf(f.thermal_data), sif = IndicesOf(f.sif_markers), pulls = IndicesOf(f.cold_pulls),
             points = IndicesOf(f.points), disps = IndicesOf(f.anchor_disps), forces = IndicesOf(f.point_forces),
             selection = IndicesOf(f.selection_points), nozzles = IndicesOf(f.nozzles), tees = IndicesOf(f.tees),
             user = IndicesOf(f.user_supports), supports = IndicesOf(f.supports);
  for (const auto& [index, p] : f.points) {
    Require(pulls, p.cold_pull, "points", "cold pull", "cold pulls", true);
    Require(sif, p.sif_marker, "points", "SIF marker", "SIF markers", true);
  }
  for (const auto& [index, s] : f.supports)
    if (s.kind() == talv::SupportKind::Definable) Require(user, talv::definable_item(s), "supports", "user-definable support", "user-definable supports", false);
  for (const TBranchEndLabel& l : f.labels) {
    Require(points, l.point, "labels", "point", "points", false);
    Require(disps, l.anchor_disp, "labels", "anchor displacement", "anchor displacements", true);
    Require(forces, l.point_force, "labels", "point force", "point forces", true);
    Require(selection, l.selection_point, "labels", "hanger selection point", "hanger selection points", true);
    Require(nozzles, l.nozzle, "labels", "nozzle", "nozzles", true);
    Require(supports, l.support, "labels", "support", "supports", true);
    Require(tees, l.tee, "labels", "tee", "tees", true);
  }
  for (const ExchangeFile::Branch& b : f.branches) {
    Require(points, b.branch.start, "branches", "point", "points", false);
    Require(points, b.branch.end, "branches", "point", "points", false);
    Require(branch_data, b.branch.branch_data, "branches", "branch data", "branch data", false);
    Require(loadcase_data, b.branch.loadcase_data, "branches", "loadcase data", "loadcase data", false);
    Require(thermal, b.branch.thermal_data, "branches", "thermal data", "thermal data", false);
    for (const TPipe& p : b.pipes) {
      Require(points, p.start, "branches", "point", "points", false);
      Require(points, p.end, "branches", "point", "points", false);
      Require(pipe_data, p.pipe_data, "branches", "pipe data", "pipe data", false);
      Require(keys, p.fitting, "branches", "fitting key", "fitting keys", true);
      Require(reducers, p.reducer, "branches", "reducer", "reducers", true);
      Require(special_data, p.special, "branches", "special part data", "special part data", true);
    }
  }
}

// ---------------------------------------------------------------- loadcase helpers

bool NearlyUnset(double v) { return std::fabs(v - UnsetValue) < 1e-6 * std::fabs(UnsetValue); }

bool IsBlankLine(const TUserSupportLine& l) {
  return l.type.empty() && l.direction.empty() && l.loadcase.empty() && NearlyUnset(l.ratios[0]) &&
         NearlyUnset(l.ratios[1]) && NearlyUnset(l.ratios[2]) && NearlyUnset(l.flexibility) &&
         NearlyUnset(l.positive) && NearlyUnset(l.negative);
}

void BlankLine(TUserSupportLine& l) { l = TUserSupportLine{}; }

template <class Map>
int Lookup(const Map& map, std::int32_t old) {
  auto it = map.find(old);
  return it == map.end() ? -1 : it->second;
}

}  // namespace

// ---------------------------------------------------------------- public

std::string ExchangeFilePath() { return plat::GetDataFolder() + "/geometry.dat"; }

void SetLoadcaseMapChooser(LoadcaseMapChooser chooser) { Chooser() = std::move(chooser); }

ExchangeFile CollectExchangeFile() {
  ExchangeFile f;
  f.version = plat::GetVersionText();
  f.design_code = GetDesignCode();
  f.edition = GetDesignCodeEdition();
  f.loadcases = GetStaticLoadcaseNames();
  const TDoc* d = CurrentDocument();
  if (!d) return f;

  // The branches decide everything: their points and the labels at their ends go with them, so
  // every reference of the file has its record.
  const std::vector<int> branches = GetActiveBranches();
  std::set<int> point_set, label_set;
  std::map<int, CBranchData> branch_data;
  std::map<int, CPipeData> pipe_data;
  std::map<int, TFittingKey> keys;
  std::map<int, CReducer> reducers;
  std::map<int, CSpecialData> special_data;
  std::map<int, TSpecial> specials;
  std::map<int, CLoadcaseData> loadcase_data;
  std::map<int, CThermalData> thermal;
  std::set<CMaterial, decltype(&libfiles::MaterialLess)> materials(&libfiles::MaterialLess);

  for (int bi : branches) {
    CBranch b;
    if (!d->GetBranch(bi, b)) continue;
    ExchangeFile::Branch entry;
    entry.index = bi;
    entry.branch = b;
    point_set.insert(b.start);
    point_set.insert(b.end);
    for (int point : {b.start, b.end}) {
      const int l = d->FindLabelAtPoint(point);
      if (l != -1) label_set.insert(l);
    }
    CBranchData bd;
    d->GetBranchData(b.branch_data, bd);
    branch_data[b.branch_data] = bd;
    const int m = d->FindMaterialIndex(bd.material.str());
    CMaterial mat;
    if (m != -1 && d->GetMaterial(m, mat)) materials.insert(mat);
    CLoadcaseData ld;
    d->GetLoadcaseData(b.loadcase_data, ld);
    loadcase_data[b.loadcase_data] = ld;
    CThermalData td;
    d->ThermalData().Get(b.thermal_data, td);
    thermal[b.thermal_data] = td;

    for (int pi : d->GetBranchPipeIndices(bi, true)) {
      TPipe p;
      if (!d->GetPipe(pi, p)) continue;
      entry.pipes.push_back(p);
      point_set.insert(p.start);
      point_set.insert(p.end);
      CPipeData pd;
      d->GetPipeData(p.pipe_data, pd);
      pipe_data[p.pipe_data] = pd;
      CPipeSize size;
      if (d->FindJobPipeSize(size, pd.nominal.str(), pd.schedule.str())) {
        const bool have = std::any_of(f.pipe_sizes.begin(), f.pipe_sizes.end(), [&](const CPipeSize& s) {
          return s.nominal == size.nominal && s.schedule == size.schedule;
        });
        if (!have) f.pipe_sizes.push_back(size);
      }
      TFittingKey key;
      if (d->GetFittingKey(p.fitting, key)) {
        keys[p.fitting] = key;
        CFitting fit;
        if (d->LookUpFitting(fit, key.code.str(), key.nominal.str(), key.rating.str(), true)) {
          const bool have = std::any_of(f.fittings.begin(), f.fittings.end(), [&](const CFitting& x) {
            return x.code == fit.code && x.nominal == fit.nominal && x.rating == fit.rating;
          });
          if (!have) f.fittings.push_back(fit);
        }
      }
      CReducer red;
      if (d->GetReducer(p.reducer, red)) reducers[p.reducer] = red;
      CSpecialData sd;
      if (d->SpecialDataRecords().Get(p.special, sd)) {
        special_data[p.special] = sd;
        const int def = d->FindSpecial(sd.drawing_code.str());
        TSpecial sp;
        if (def != -1 && d->GetSpecial(def, sp)) specials[def] = sp;
      }
    }
    f.branches.push_back(std::move(entry));
  }
  f.branch_data.assign(branch_data.begin(), branch_data.end());
  f.pipe_data.assign(pipe_data.begin(), pipe_data.end());
  f.fitting_keys.assign(keys.begin(), keys.end());
  f.reducers.assign(reducers.begin(), reducers.end());
  f.special_data.assign(special_data.begin(), special_data.end());
  f.specials.assign(specials.begin(), specials.end());
  f.loadcase_data.assign(loadcase_data.begin(), loadcase_data.end());
  f.thermal_data.assign(thermal.begin(), thermal.end());
  f.materials.assign(materials.begin(), materials.end());

  std::map<int, CSIFMarker> sif;
  std::map<int, CColdPull> pulls;
  for (int pi : point_set) {
    TVormPoint p;
    d->GetPoint(pi, p);
    f.points.emplace_back(pi, p);
    CBend bend;
    if (!p.bend.empty() && d->FindBend(p.bend.str(), bend)) {
      const bool have = std::any_of(f.bends.begin(), f.bends.end(),
                                    [&](const CBend& x) { return x.GetName() == bend.GetName(); });
      if (!have) f.bends.push_back(bend);
    }
    CSIFMarker marker;
    if (d->GetSIFMarker(p.sif_marker, marker)) sif[p.sif_marker] = marker;
    CColdPull pull;
    if (d->GetColdPull(p.cold_pull, pull)) pulls[p.cold_pull] = pull;
    // A reference without its record would find nothing on import.
    if (!sif.count(p.sif_marker)) f.points.back().second.sif_marker = -1;
    if (!pulls.count(p.cold_pull)) f.points.back().second.cold_pull = -1;
  }
  f.sif_markers.assign(sif.begin(), sif.end());
  f.cold_pulls.assign(pulls.begin(), pulls.end());

  std::map<int, CAnchorDisp> disps;
  std::map<int, CPointForce> forces;
  std::map<int, TSelectionPoint> selection;
  std::map<int, TNozzle> nozzles;
  std::map<int, CTee> tees;
  std::map<int, TUserSupport> user;
  std::map<int, CSupport> supports;
  for (int li : label_set) {
    TBranchEndLabel l;
    if (!d->GetLabel(li, l)) continue;
    CAnchorDisp disp;
    if (d->GetAnchorDisp(l.anchor_disp, disp)) disps[l.anchor_disp] = disp; else l.anchor_disp = -1;
    CPointForce force;
    if (d->GetPointForce(l.point_force, force)) forces[l.point_force] = force; else l.point_force = -1;
    TSelectionPoint sel;
    if (d->GetSelectionPoint(l.selection_point, sel)) selection[l.selection_point] = sel; else l.selection_point = -1;
    TNozzle noz;
    if (d->GetNozzle(l.nozzle, noz)) nozzles[l.nozzle] = noz; else l.nozzle = -1;
    CTee tee;
    if (d->GetTee(l.tee, tee)) tees[l.tee] = tee; else l.tee = -1;
    CSupport sup;
    if (d->GetSupport(l.support, sup)) {
      if (sup.kind() == talv::SupportKind::Definable) {
        TUserSupport us;
        if (d->GetUserSupport(talv::definable_item(sup), us)) user[talv::definable_item(sup)] = us;
        else sup.type = talv::word(talv::SupportKind::NoSupport);  // a definable support without its lines cannot be carried
      }
      supports[l.support] = sup;
    } else {
      l.support = -1;
    }
    f.labels.push_back(l);
  }
  f.anchor_disps.assign(disps.begin(), disps.end());
  f.point_forces.assign(forces.begin(), forces.end());
  f.selection_points.assign(selection.begin(), selection.end());
  f.nozzles.assign(nozzles.begin(), nozzles.end());
  f.tees.assign(tees.begin(), tees.end());
  f.user_supports.assign(user.begin(), user.end());
  f.supports.assign(supports.begin(), supports.end());
  return f;
}

std::vector<char> EncodeExchangeFile(const ExchangeFile& f) {
  rt::ByteWriter w;
  WriteText(w, f.version, kVersionField);
  w.i4(f.design_code);
  w.i4(f.edition);
  w.i4(static_cast<std::int32_t>(f.loadcases.size()));
  for (const std::string& name : f.loadcases) WriteText(w, name, kLoadcaseNameField);
  WriteIndexed(w, f.branch_data);
  WriteIndexed(w, f.pipe_data);
  WriteIndexed(w, f.fitting_keys);
  WriteIndexed(w, f.reducers);
  WriteIndexed(w, f.special_data);
  WriteIndexed(w, f.specials);
  WriteIndexed(w, f.loadcase_data);
  WriteIndexed(w, f.thermal_data);
  WritePlain(w, f.fittings);
  WritePlain(w, f.materials);
  WritePlain(w, f.pipe_sizes);
  WritePlain(w, f.bends);
  WriteIndexed(w, f.sif_markers);
  WriteIndexed(w, f.cold_pulls);
  WriteIndexed(w, f.points);
  WriteIndexed(w, f.anchor_disps);
  WriteIndexed(w, f.point_forces);
  WriteIndexed(w, f.selection_points);
  WriteIndexed(w, f.nozzles);
  WriteIndexed(w, f.tees);
  WriteIndexed(w, f.user_supports);
  WriteIndexed(w, f.supports);
  WritePlain(w, f.labels);
  w.i4(static_cast<std::int32_t>(f.branches.size()));
  for (const ExchangeFile::Branch& b : f.branches) {
    w.i4(b.index);
    RecordCodec<CBranch>::Write(w, b.branch);
    w.i4(static_cast<std::int32_t>(b.pipes.size()));
    for (const TPipe& p : b.pipes) RecordCodec<TPipe>::Write(w, p);
  }
  return std::move(w.buffer());
}

bool ReadExchangeVersion(const std::vector<char>& bytes, std::string& version) {
  if (bytes.size() < kVersionField) return false;
  version = TextOfField(bytes, 0, kVersionField);
  return true;
}

bool DecodeExchangeFile(const std::vector<char>& bytes, ExchangeFile& f, std::string& error) {
  f = ExchangeFile{};
  try {
    rt::ByteReader r(bytes, "The exchange file");
    if (!ReadExchangeVersion(bytes, f.version)) throw Damaged{"the version field is cut short"};
    r.skip(kVersionField);
    if (r.remaining() < 8) throw Damaged{"the design code is cut short"};
    f.design_code = r.i4();
    f.edition = r.i4();
    const std::int32_t n = ReadCount(r, "loadcase names", kLoadcaseNameField);
    if (n > kMaxLoadcases)
      throw Damaged{"the table of loadcase names counts " + std::to_string(n) + " loadcases, more than " +
                    std::to_string(kMaxLoadcases)};
    for (std::int32_t i = 0; i < n; ++i) {
      f.loadcases.push_back(TextOfField(bytes, r.pos(), kLoadcaseNameField));
      r.skip(kLoadcaseNameField);
    }
    ReadIndexed(r, f.branch_data, "branch data");
    ReadIndexed(r, f.pipe_data, "pipe data");
    ReadIndexed(r, f.fitting_keys, "fitting keys");
    ReadIndexed(r, f.reducers, "reducers");
    ReadIndexed(r, f.special_data, "special part data");
    ReadIndexed(r, f.specials, "special part definitions");
    ReadIndexed(r, f.loadcase_data, "loadcase data");
    ReadIndexed(r, f.thermal_data, "thermal data");
    ReadPlain(r, f.fittings, "job fittings");
    ReadPlain(r, f.materials, "materials");
    ReadPlain(r, f.pipe_sizes, "pipe sizes");
    ReadPlain(r, f.bends, "bends");
    ReadIndexed(r, f.sif_markers, "SIF markers");
    ReadIndexed(r, f.cold_pulls, "cold pulls");
    ReadIndexed(r, f.points, "points");
    ReadIndexed(r, f.anchor_disps, "anchor displacements");
    ReadIndexed(r, f.point_forces, "point forces");
    ReadIndexed(r, f.selection_points, "hanger selection points");
    ReadIndexed(r, f.nozzles, "nozzles");
    ReadIndexed(r, f.tees, "tees");
    ReadIndexed(r, f.user_supports, "user-definable supports");
    for (const auto& [index, s] : f.user_supports)
      if (s.count < 0 || s.count > kMaxUserSupportLines)
        throw Damaged{"the table of user-definable supports holds a support of " + std::to_string(s.count) +
                      " lines (0 to " + std::to_string(kMaxUserSupportLines) + " allowed)"};
    ReadIndexed(r, f.supports, "supports");
    ReadPlain(r, f.labels, "labels");
    const std::int32_t nb = ReadCount(r, "branches", 4 + CBranch::kSize + 4);
    for (std::int32_t i = 0; i < nb; ++i) {
      ExchangeFile::Branch b;
      b.index = r.i4();
      RecordCodec<CBranch>::Read(r, b.branch);
      const std::int32_t m = ReadCount(r, "branches", TPipe::kSize);
      b.pipes.assign(static_cast<std::size_t>(m), TPipe{});
      for (TPipe& p : b.pipes) RecordCodec<TPipe>::Read(r, p);
      f.branches.push_back(std::move(b));
      // Every further branch needs its index, record and pipe count.
      if (i + 1 < nb && r.remaining() < 4 + CBranch::kSize + 4) throw Damaged{"the table of branches is cut short"};
    }
    CheckReferences(f);
  } catch (const Damaged& e) {
    error = "The exchange file is damaged: " + e.text + ".";
    return false;
  } catch (const rt::FormatError& e) {
    error = std::string("The exchange file is damaged: ") + e.what() + ".";
    return false;
  }
  return true;
}

bool ExportSubstructure() {
  if (!CurrentDocument()) return false;
  const std::string path = ExchangeFilePath();
  try {
    libfiles::WriteFileReplacing(path, EncodeExchangeFile(CollectExchangeFile()));
  } catch (const std::exception& e) {
    plat::Ui().MessageBox(MainWindow(), path + "\n\n" + e.what(), "File Create", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- loadcase rules

CLoadcaseData MapLoadcaseData(const CLoadcaseData& file, const LoadcaseMap& map) {
  CLoadcaseData out;
  for (auto& table : out.items) table.fill(UnsetFloat);
  for (const auto& [i, s] : map) {
    if (s < 0 || s >= kMaxLoadcases || i < 0 || i >= kMaxLoadcases) continue;
    const auto ui = static_cast<std::size_t>(i), us = static_cast<std::size_t>(s);
    for (std::size_t k : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u}) out.items[k][ui] = file.items[k][us];
    out.items[6][ui] = file.items[0][us];
  }
  return out;
}

CThermalData MapThermalData(const CThermalData& file, const LoadcaseMap& map) {
  CThermalData out;
  for (auto& table : out.tables) table.fill(UnsetFloat);
  for (const auto& [i, s] : map) {
    if (s < 0 || s >= kMaxLoadcases || i < 0 || i >= kMaxLoadcases) continue;
    for (std::size_t k = 0; k < out.tables.size(); ++k)
      out.tables[k][static_cast<std::size_t>(i)] = file.tables[k][static_cast<std::size_t>(s)];
  }
  return out;
}

CColdPull MapColdPull(const CColdPull& file, const LoadcaseMap& map, int job_count) {
  CColdPull out = file;
  for (int i = 0; i < job_count && i < kMaxLoadcases; ++i) {
    const int s = Lookup(map, i);
    const bool mapped = s >= 0 && s < kMaxLoadcases;
    const auto ui = static_cast<std::size_t>(i), us = static_cast<std::size_t>(mapped ? s : 0);
    if (file.axial != 0) {
      out.applied[ui] = mapped ? file.applied[us] : 0;
    } else {
      out.dx[ui] = mapped ? file.dx[us] : 0.0;
      out.dy[ui] = mapped ? file.dy[us] : 0.0;
      out.dz[ui] = mapped ? file.dz[us] : 0.0;
    }
  }
  return out;
}

CAnchorDisp MapAnchorDisp(const CAnchorDisp& file, const LoadcaseMap& map) {
  CAnchorDisp out;
  out.flag = 0;
  for (const auto& [i, s] : map)
    if (s >= 0 && s < kMaxLoadcases && i >= 0 && i < kMaxLoadcases)
      out.values[static_cast<std::size_t>(i)] = file.values[static_cast<std::size_t>(s)];
  return out;
}

CPointForce MapPointForce(const CPointForce& file, const LoadcaseMap& map) {
  if (file.flag != 0) return file;
  return MapAnchorDisp(file, map);
}

void MapUserSupportLines(TUserSupport& support, const LoadcaseMap& map, const std::vector<std::string>& job_names,
                         const std::vector<std::string>& file_names) {
  const int count = std::clamp(support.count, 0, kMaxUserSupportLines);
  // The job loadcase of a file loadcase name: the highest job position mapped to it.
  auto translate = [&](const std::string& name, std::string& out) {
    const auto it = std::find(file_names.begin(), file_names.end(), name);
    if (it == file_names.end()) return false;
    const int p = static_cast<int>(it - file_names.begin());
    int best = -1;
    for (const auto& [i, s] : map)
      if (s == p && i >= 0 && i < static_cast<int>(job_names.size())) best = std::max(best, i);
    if (best == -1) return false;
    out = job_names[static_cast<std::size_t>(best)];
    return true;
  };
  for (int j = 0; j < count; ++j) {
    TUserSupportLine& line = support.lines[static_cast<std::size_t>(j)];
    if (line.loadcase.empty()) continue;
    std::string job;
    if (translate(line.loadcase.str(), job)) {
      line.loadcase.assign(job);
      continue;
    }
    TUserSupportLine* next = j + 1 < count ? &support.lines[static_cast<std::size_t>(j + 1)] : nullptr;
    if (!line.type.empty() && next && next->type.empty()) {
      std::string next_job;
      if (translate(next->loadcase.str(), next_job))
        line.loadcase.assign(next_job);
      else
        line.loadcase.assign("");
      BlankLine(*next);
    } else {
      BlankLine(line);
    }
  }
  int kept = 0;
  for (int j = 0; j < count; ++j) {
    const TUserSupportLine line = support.lines[static_cast<std::size_t>(j)];
    if (IsBlankLine(line)) continue;
    support.lines[static_cast<std::size_t>(kept++)] = line;
  }
  for (int j = kept; j < count; ++j) BlankLine(support.lines[static_cast<std::size_t>(j)]);
  support.count = kept;
}

// ---------------------------------------------------------------- import

bool ImportSubstructure(std::string& message) {
  message.clear();
  TDoc* d = CurrentDocument();
  const std::string path = ExchangeFilePath();
  std::ifstream in(path, std::ios::binary);
  if (!d || !in) {
    message = "No exported substructure found.";
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string version;
  if (!ReadExchangeVersion(bytes, version)) {
    message = "The exchange file is damaged: the version field is cut short.";
    return false;
  }
  if (version != plat::GetVersionText()) {
    message = "The geometry cannot be imported as the data came from a different version of TALV.";
    return false;
  }
  ExchangeFile f;
  if (!DecodeExchangeFile(bytes, f, message)) return false;

  const int code = (f.design_code < 0 || f.design_code > 9) ? 0 : f.design_code;
  if (code != GetDesignCode() || f.edition != GetDesignCodeEdition())
    message =
        "Warning: The imported geometry came from a model created for\na different design code and should be "
        "checked carefully.\n\n";

  const std::vector<std::string> job_names = GetStaticLoadcaseNames();
  LoadcaseMap lmap;
  for (int i = 0; i < static_cast<int>(job_names.size()); ++i) lmap[i] = -1;
  if (!Chooser() || !Chooser()(job_names, f.loadcases, lmap)) {
    message.clear();
    return false;
  }
  // Only positions the file holds can be taken.
  for (auto& [i, s] : lmap)
    if (s >= static_cast<int>(f.loadcases.size())) s = -1;
  const int n = static_cast<int>(job_names.size());

  std::map<int, int> branch_data, pipe_data, keys, reducers, special_data, loadcase_data, thermal, sif, pulls, points,
      disps, forces, selection, nozzles, tees, user, supports;
  for (const auto& [old, rec] : f.branch_data) branch_data[old] = d->AddBranchData(rec);
  for (const auto& [old, rec] : f.pipe_data) pipe_data[old] = d->AddPipeData(rec);
  for (const auto& [old, rec] : f.fitting_keys) keys[old] = d->AddFittingKey(rec);
  for (const auto& [old, rec] : f.reducers) reducers[old] = d->AddReducer(rec);
  for (const auto& [old, rec] : f.special_data) special_data[old] = d->AddSpecialData(rec);
  for (const auto& [old, rec] : f.specials) d->AddSpecial(rec);
  for (const auto& [old, rec] : f.loadcase_data) loadcase_data[old] = d->AddLoadcaseData(MapLoadcaseData(rec, lmap));
  for (const auto& [old, rec] : f.thermal_data) thermal[old] = d->AddThermalData(MapThermalData(rec, lmap));
  for (const CFitting& fit : f.fittings) d->AddJobFitting(fit);
  // Materials the job already has keep the job's values.
  for (const CMaterial& m : f.materials)
    if (d->FindMaterialIndex(m.code.str()) == -1) d->AddMaterial(m);
  for (const CPipeSize& s : f.pipe_sizes) d->AddJobPipeSizeRecord(s, false);
  // The bends the points name resolve in the job's own bends (a bend of that name there stays).
  for (const CBend& b : f.bends) d->AddJobBend(b);
  for (const auto& [old, rec] : f.sif_markers) sif[old] = d->AddSIFMarker(rec);
  for (const auto& [old, rec] : f.cold_pulls) pulls[old] = d->AddColdPull(MapColdPull(rec, lmap, n));
  for (const auto& [old, rec] : f.points) {
    TVormPoint p = rec;
    if (p.cold_pull != -1) p.cold_pull = Lookup(pulls, p.cold_pull);
    if (p.sif_marker != -1) p.sif_marker = Lookup(sif, p.sif_marker);
    p.pipes = {-1, -1, -1, -1};
    p.note = -1;
    points[old] = d->AddPoint(p);
  }
  for (const auto& [old, rec] : f.anchor_disps) disps[old] = d->AddAnchorDisp(MapAnchorDisp(rec, lmap));
  for (const auto& [old, rec] : f.point_forces) forces[old] = d->AddPointForce(MapPointForce(rec, lmap));
  for (const auto& [old, rec] : f.selection_points) selection[old] = d->AddSelectionPoint(rec);
  for (const auto& [old, rec] : f.nozzles) nozzles[old] = d->AddNozzle(rec);
  for (const auto& [old, rec] : f.tees) tees[old] = d->AddTee(rec);
  for (const auto& [old, rec] : f.user_supports) {
    TUserSupport s = rec;
    MapUserSupportLines(s, lmap, job_names, f.loadcases);
    user[old] = d->AddUserSupport(s);
  }
  for (const auto& [old, rec] : f.supports) {
    CSupport s = rec;
    if (s.kind() == talv::SupportKind::Definable) s.i1 = Lookup(user, talv::definable_item(s));
    supports[old] = d->AddSupport(s);
  }
  for (const TBranchEndLabel& rec : f.labels) {
    TBranchEndLabel l = rec;
    l.point = Lookup(points, l.point);
    if (l.anchor_disp != -1) l.anchor_disp = Lookup(disps, l.anchor_disp);
    if (l.point_force != -1) l.point_force = Lookup(forces, l.point_force);
    if (l.selection_point != -1) l.selection_point = Lookup(selection, l.selection_point);
    if (l.nozzle != -1) l.nozzle = Lookup(nozzles, l.nozzle);
    if (l.support != -1) l.support = Lookup(supports, l.support);
    if (l.tee != -1) l.tee = Lookup(tees, l.tee);
    l.name.assign(MakeUniqueLabelName(l.name.str()));
    d->AddLabel(l);
  }
  std::map<int, int> branches;  // old index -> new index, in old-index order
  for (const ExchangeFile::Branch& eb : f.branches) {
    CBranch b = eb.branch;
    b.start = Lookup(points, b.start);
    b.end = Lookup(points, b.end);
    b.branch_data = Lookup(branch_data, b.branch_data);
    b.loadcase_data = Lookup(loadcase_data, b.loadcase_data);
    b.thermal_data = Lookup(thermal, b.thermal_data);
    const int nb = d->AddBranch(b);
    branches[eb.index] = nb;
    for (const TPipe& rec : eb.pipes) {
      TPipe p = rec;
      p.start = Lookup(points, p.start);
      p.end = Lookup(points, p.end);
      p.pipe_data = Lookup(pipe_data, p.pipe_data);
      if (p.fitting != -1) p.fitting = Lookup(keys, p.fitting);
      if (p.reducer != -1) p.reducer = Lookup(reducers, p.reducer);
      if (p.special != -1) p.special = Lookup(special_data, p.special);
      // Rigid parts of older jobs are not carried by the file: the index would name a record of
      // this job.
      p.rigid = -1;
      p.branch = nb;
      d->AddPipe(p);
    }
  }
  d->RemoveInvalidTees();
  TGroup group;
  const std::string base = "Imported substructure";
  group.name.assign(d->FindGroup(base) == -1 ? base : d->MakeUniqueGroupName(base));
  for (const auto& [old, nb] : branches) group.members.push_back(nb);
  d->AddGroup(group);
  return true;
}

}  // namespace editops
