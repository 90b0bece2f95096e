// The hanger cycle on a small job analysed by the statics solver, as the model editor runs it:
// a weight/thermal analysis kept as <job>.SVW, `hanger`, an operational analysis of the support
// cards that `hanger` wrote, kept as <job>.SVO, then `hangercheck`.
//
// The job: anchor A at the origin, a 3 m riser to B, then a 9 m horizontal run along X through
// the hanger points H1 (3 m from B) and H2 (6 m from B) to anchor C. 114.3 x 6.02 pipe of
// 1 N/mm (pipe, contents and insulation), Y vertical. Loadcases: SUS (weight), EXP (thermal
// strain 2.2 mm/m, no weight), OPE (weight and strain). In the weight/thermal model H1 and H2
// are held vertically in SUS only; the riser's growth lifts the run in EXP.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../../analysis/statics/tests/small_job.hpp"
#include "rt/process.hpp"
#include "rt/units.hpp"
#include "statics/binmodel.hpp"

namespace cycle {

namespace fs = std::filesystem;

inline binmodel::PieceRecord pipe(float x, float y, float z) {
  binmodel::PieceRecord p = testjob::pipe_piece(x, y, z);
  p.swp = {1.0f, 0.0f};
  return p;
}

struct CaseData {
  const char* name;
  float strain;  // mm/m
  float weight;  // weight factor
};

inline binmodel::Branch branch(int is, const char* l1, std::array<double, 3> g1, const char* l2,
                               std::array<double, 3> g2, const std::vector<CaseData>& cases) {
  binmodel::Branch b = testjob::branch(is, l1, g1, l2, g2, 0);
  for (const CaseData& c : cases) {
    binmodel::LoadCaseRecord r;
    r.reli = c.strain;
    r.presi = 0.0f;
    r.ymi = 200000.0f;
    r.asti = 137.9f;
    r.wefac = c.weight;
    r.rati = 1.0f;
    r.alli2 = 100.0f;
    b.cases.push_back(r);
  }
  // End co-ordinates in metres, projections in millimetres.
  b.pieces.push_back(pipe(static_cast<float>(1000 * (g2[0] - g1[0])), static_cast<float>(1000 * (g2[1] - g1[1])),
                          static_cast<float>(1000 * (g2[2] - g1[2]))));
  return b;
}

inline binmodel::Model model(const std::vector<CaseData>& cases) {
  binmodel::Model m;
  m.h1.ncalc = "HANGJOB";
  m.h2.istat = 2;
  m.h2.vertical = 1;  // Y (0 X, 1 Y, 2 Z)
  m.h3.title[0] = "HANGER CYCLE";
  m.h4.nanch = 2;
  m.h4.iscm = 1;
  m.h4.iuno = 2;
  m.h4.isw = 2;
  m.h4.miter = 10;
  m.h4.fmu = 0.3f;
  for (const CaseData& c : cases) {
    m.h8.names.push_back(c.name);
    binmodel::DirectionItem d;  // weight acts along -Y in every case, scaled by its factor
    d.lcase = static_cast<int>(m.h8.names.size());
    d.wdir = "-Y";
    m.h11.items.push_back(d);
  }
  m.chain = {{"A", {1}}, {"B", {-1, 2}}, {"H1", {-2, 3}}, {"H2", {-3, 4}}, {"C", {-4}}};
  m.branch_order = {1, 2, 3, 4};
  m.origin.orset = {0.0, 0.0, 0.0};
  m.skipped = {'S', 'K', 'I', 'P'};
  m.branches.push_back(branch(1, "A", {0, 0, 0}, "B", {0, 3, 0}, cases));
  m.branches.push_back(branch(2, "B", {0, 3, 0}, "H1", {3, 3, 0}, cases));
  m.branches.push_back(branch(3, "H1", {3, 3, 0}, "H2", {6, 3, 0}, cases));
  m.branches.push_back(branch(4, "H2", {6, 3, 0}, "C", {9, 3, 0}, cases));
  return m;
}

inline binmodel::ConstraintRecord vertical(const char* label, int lvec, float flex, float defl) {
  binmodel::ConstraintRecord r;
  r.point = label;
  r.ctype = 2;
  r.dir = "Y";
  binmodel::ConstraintCase c;
  c.lvec = lvec;
  c.v = {flex, defl, 0.0f};
  r.cases = {c};
  r.ncases = 1;
  return r;
}

inline std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> f;
  std::stringstream in(s);
  std::string x;
  while (std::getline(in, x, ',')) f.push_back(x);
  return f;
}

// The weight/thermal model: SUS and EXP, H1 and H2 held vertically in SUS.
inline binmodel::Model weight_thermal_model() {
  binmodel::Model m = model({{"SUS", 0.0f, 1.0f}, {"EXP", 2.2f, 0.0f}});
  m.constraints = {testjob::units("MM", "N", "MM"), {vertical("H1", 1, 0, 0), vertical("H2", 1, 0, 0)}};
  m.sync_counts();
  return m;
}

// The operational model (OPE) with the supports of the support cards, read as the validator
// reads them in millimetres and newtons: "9,label,T,Y,,,,,F,P" a restraint of flexibility
// F mm per 1000 N (no F: rigid) and installed deflection P; "8,label,,f1..f6" a force.
inline binmodel::Model operational_model(const std::vector<std::string>& cards) {
  binmodel::Model m = model({{"OPE", 2.2f, 1.0f}});
  std::vector<binmodel::ConstraintRecord> restraints;
  std::vector<binmodel::PointSixRecord> forces;
  for (const std::string& c : cards) {
    const auto f = split(c);
    if (f.size() >= 4 && f[0] == "9" && f[1] != "UNITS") {
      const float flex = f.size() > 8 && !f[8].empty() ? std::stof(f[8]) / 1000.0f : 0.0f;
      const float defl = f.size() > 9 && !f[9].empty() ? std::stof(f[9]) : 0.0f;
      restraints.push_back(vertical(f[1].c_str(), 1, flex, defl));
    } else if (f.size() >= 9 && f[0] == "8" && f[1] != "UNITS") {
      binmodel::PointSixRecord p;
      p.point = f[1];
      p.lvec = 1;
      for (std::size_t k = 0; k < 6; ++k) p.v[k] = std::stof(f[3 + k]);
      forces.push_back(p);
    }
  }
  if (!restraints.empty()) m.constraints = {testjob::units("MM", "N", "MM"), restraints};
  if (!forces.empty()) m.point_loads = {testjob::units("N", "N", "MM"), forces};
  m.sync_counts();
  return m;
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> r;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string bin(const std::string& name) { return std::string(TALV_BIN_DIR) + "/" + name; }

struct Outcome {
  int code = -1;
  std::string out;
};

inline Outcome run(const std::vector<std::string>& args) {
  Outcome r;
  const rt::ProcessResult p = rt::run_process(args, [&r](const std::string& l) { r.out += l + "\n"; });
  r.code = p.code();
  return r;
}

// Writes the model file, runs statics and keeps its results file under `keep` (".SVW" or
// ".SVO"), deleting the intermediate files as the editor does.
inline Outcome analyse(const std::string& job, const binmodel::Model& m, const std::string& keep) {
  if (binmodel::write_model_file(job + ".BIN", m, 90) != 0) return {-1, "model file not written"};
  rt::close_all_units();
  Outcome r = run({bin("statics"), job});
  if (r.code == 0 && fs::exists(job + ".SV1")) {
    fs::copy_file(job + ".SV1", job + keep, fs::copy_options::overwrite_existing);
    fs::remove(job + ".SV1");
    fs::remove(job + ".TL2");
  }
  fs::remove(job + ".BIN");
  return r;
}

inline std::string point_line(const std::string& label, const std::string& vls, const std::string& cls,
                              const std::string& tolerance, char mode, const std::string& count,
                              const std::string& limit) {
  auto pad = [](std::string s, std::size_t w) {
    if (s.size() < w) s.append(w - s.size(), ' ');
    return s;
  };
  return pad(label, 8) + pad(vls, 40) + pad(cls, 40) + pad(tolerance, 8) + mode + pad(count, 8) + limit;
}

// A fresh folder for one test.
inline std::string job_in_temp(const std::string& test) {
  const fs::path dir = fs::temp_directory_path() / ("hangercycle_" + std::to_string(::getpid()) + "_" + test);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return (dir / "HANGJOB").string();
}

}  // namespace cycle
