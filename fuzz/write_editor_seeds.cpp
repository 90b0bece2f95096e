// The seeds of the model editor's and the results program's readers that no program writes by
// itself: job files in the layouts of older releases (the reader tests' writer), the exchange
// file of a small job (the editor's own export), point-force change files and a per-job settings
// file (the results program's writer).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "editops/exchange.hpp"
#include "old_job_writer.hpp"
#include "oxel/framework/config_file.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/job_settings.hpp"
#include "plat/settings.hpp"
#include "vormdoc/document.hpp"
#include "write_editor_seeds.hpp"

namespace {

void put(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void put(const std::filesystem::path& path, const std::string& text) {
  put(path, std::vector<char>(text.begin(), text.end()));
}

}  // namespace

void write_editor_seeds(const std::filesystem::path& top) {
  plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());

  // Job files of a headerless first release, two middle ones and the last older layout.
  put(top / "jobfile" / "v600200.VWB", oldjob::Write(600200, false));
  for (const std::int32_t v : {603001, 606004, 608009})
    put(top / "jobfile" / ("v" + std::to_string(v) + ".VWB"), oldjob::Write(v));

  // The exchange file of a job of two branches with labels, a point force, a reducer, a SIF
  // marker and per-loadcase data.
  vormdoc::TDoc doc(std::filesystem::path(LIBFILES_SHARE_DIR));
  for (const char* n : {"SUS", "OPE"}) doc.AddLoadcase(vormdoc::CLoadcase(n, 6, 0, 0));
  vormdoc::CBranchData bd;
  bd.material = "CS";
  const int branch_data = doc.AddBranchData(bd);
  int prev = doc.AddPoint(vormdoc::TVormPoint(0.0, 0.0, 0.0));
  const int first = prev;
  std::vector<int> ends;
  for (int b = 0; b < 2; ++b) {
    const int start = prev;
    for (int i = 1; i <= 2; ++i) {
      const int next = doc.AddPoint(vormdoc::TVormPoint(1000.0 * (2 * b + i), 0.0, 0.0));
      vormdoc::TPipe p(prev, next);
      p.branch = b;
      if (i == 2) {
        vormdoc::CReducer red;
        red.nominal1 = "150";
        red.nominal2 = "100";
        red.length = 50.0;
        p.reducer = doc.AddReducer(red);
      }
      doc.AddPipe(p);
      prev = next;
    }
    vormdoc::CBranch br;
    br.start = start;
    br.end = prev;
    br.branch_data = branch_data;
    vormdoc::CLoadcaseData ld;
    ld.items[0][0] = 1.0f;
    ld.items[0][1] = 2.0f;
    br.loadcase_data = doc.AddLoadcaseData(ld);
    doc.AddBranch(br);
    ends.push_back(prev);
  }
  const char* names[] = {"A1", "B1", "C1"};
  const int points[] = {first, ends[0], ends[1]};
  for (int i = 0; i < 3; ++i) {
    vormdoc::TBranchEndLabel l;
    l.point = points[i];
    l.name = names[i];
    if (i == 2) {
      vormdoc::CPointForce f;
      f.values[0][0] = 100.0;
      l.point_force = doc.AddPointForce(f);
    }
    doc.AddLabel(l);
  }
  vormdoc::TVormPoint mid;
  doc.GetPoint(first + 1, mid);
  vormdoc::CSIFMarker sif;
  sif.code = "W1";
  mid.sif_marker = doc.AddSIFMarker(sif);
  doc.SetPoint(first + 1, mid);
  doc.SetWholeModel(true);
  editops::SetCurrentDocument(&doc);
  put(top / "exchange" / "geometry.dat", editops::EncodeExchangeFile(editops::CollectExchangeFile()));
  editops::SetCurrentDocument(nullptr);

  // Point-force change files: every loadcase, one loadcase, blank values, a bad line.
  put(top / "pointforce" / "all-cases", std::string("L1,,1,2,3,0,0,0\nL2, ,-5.5,0,0,1e3,0,0\r\n"));
  put(top / "pointforce" / "one-case", std::string("L9,OPE,10,20,30,40,50,60\nL1,SUS,1,,,,,0\n"));
  put(top / "pointforce" / "bad-line", std::string("L1,,1,2,3\n"));

  // Per-job settings: the main frame's groups with no job loaded, and entries of each type.
  std::filesystem::create_directories(top / "oxs");
  oxfw::CConfigFile saved((top / "oxs" / "frame.OXS").string());
  const oxfw::GfxInterface gfx;
  oxfw::JobSettings::SaveAll(saved, gfx, oxfw::FrameWindow{});
  saved.Write();
  oxfw::CConfigFile settings((top / "oxs" / "entries.OXS").string());
  settings.SetString("Aim", "Vertical", "Z");
  settings.SetDouble("Zoom", "Factor", 1.5);
  settings.SetInt("Current", "Point", 2);
  settings.SetInt("Current", "Pipe", 1);
  settings.SetInt("Current", "StepMode", 0);
  settings.SetString("UserLabel", "1", "0 0 0 1 2 Text");
  settings.SetString("LabelsOff", "Yes", "N");
  settings.SetInt("Main", "Left", 10);
  settings.SetInt("Main", "Right", 800);
  settings.SetString("Branch", "0", "N");
  settings.SetString("AncRep", "Title", "Anchors");
  settings.SetString("AncRep", "Line0", "1 2 3");
  settings.SetString("LocRep", "Title", "Local");
  settings.SetDouble("LocRep", "StartX", 1.0);
  settings.SetString("LocRep", "TransformX", "1 0 0");
  settings.Write();
}
