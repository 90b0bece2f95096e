// The free-format converter's windows: its main dialog with a job to convert, the about box and
// the material matching dialog that a conversion opens, on the system library.
#include <QApplication>
#include <filesystem>

#include "grid/sgrid.hpp"
#include "plat/folders.hpp"
#include "program_census.hpp"
#include "textconv/match_materials_dialog.hpp"
#include "textconv/textconv_dialog.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;
using textconv::CTextconvDlg;

// A line of 168.3 x 7.11 pipe (the library's 6 in pipe) whose 28.26 kg/m of weight gives the
// density of carbon steel, and a load case with its thermal expansion, 2.52 mm/m: the material
// matching that a conversion opens offers the library's steels, from whose tables the case's
// temperature is deduced.
constexpr char kInput[] =
    "1,T\n1,Census line\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
    "3,1,A,B,0,0,0\n4,UNITS,FT,MM,MM,MM,KG,M,KG,M\n4,10,0,0,,,168.3,7.11,,28.26\n4,0,5,0\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,2.52,10,0.20339,0.1379,1,1\n*\n";

TEST_F(WindowCensus, Textconv) {
  talvtest::TempDir data("census_textconv");
  talvtest::ScopedEnv data_env("TALV_DATA_DIR", data.path());
  std::filesystem::copy(CENSUS_LIBRARY_DIR, plat::GetDataFolder(), std::filesystem::copy_options::recursive);
  talvtest::TempDir jobs("census_textconv_job");
  jobs.write("LINE.INP", kInput);
  talvtest::CurrentFolder here(jobs.path());

  census::Census census("textconv");
  census.SetJobState([&] { return talvtest::read_file(jobs.file("LINE.INP")); });
  // The window has no OK: its options are judged by the keyword file that Go writes, the
  // materials matched given the first library material offered for each density.
  census.JudgeWith("FREE Format Import", "Go", {}, [](QWidget* w) {
    auto* match = dynamic_cast<textconv::CMatchMaterialsDlg*>(w);
    auto* grid = match ? match->findChild<uilib::SGrid*>() : nullptr;
    if (!grid) return;
    for (int row = 0; row < grid->GetRowCount(); ++row)
      if (const auto offered = match->DropDownItems(row); offered.size() > 1) grid->SetCellText(1, row, offered[1].text, false);
    match->SendCommand(uilib::kIdOk);
  });
  census.SetOkFiles([&] { std::filesystem::remove(jobs.file("LINE.CNV")); },
                    [&] { return std::filesystem::exists(jobs.file("LINE.CNV")) ? talvtest::read_file(jobs.file("LINE.CNV")) : ""; });
  census.Reach("textconv", [&] {
    CTextconvDlg dlg({jobs.file("LINE.INP")});
    dlg.DoModal();
  }, [](QWidget* w, census::Census& c) {
    auto* dlg = dynamic_cast<CTextconvDlg*>(w);
    if (!dlg) return;
    c.Reach("About", [dlg] { dlg->OnAbout(); });
    c.Reach("Go", [dlg] { dlg->OnGo(); });
    c.Check(dlg, "after Go");
  });
  Finish(census);
}

}  // namespace
