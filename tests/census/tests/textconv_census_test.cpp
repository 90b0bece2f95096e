// The free-format converter's windows: its main dialog with a job to convert, the about box and
// the material matching dialog that a conversion opens, on the system library.
#include <QApplication>
#include <filesystem>

#include "plat/folders.hpp"
#include "program_census.hpp"
#include "textconv/textconv_dialog.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;
using textconv::CTextconvDlg;

// A line of 168.3 x 7.11 pipe whose 40 kg/m of weight gives a density no material has, for the matching.
constexpr char kInput[] = "1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,40\n";

TEST_F(WindowCensus, Textconv) {
  talvtest::TempDir data("census_textconv");
  talvtest::ScopedEnv data_env("TALV_DATA_DIR", data.path());
  std::filesystem::copy(CENSUS_LIBRARY_DIR, plat::GetDataFolder(), std::filesystem::copy_options::recursive);
  talvtest::TempDir jobs("census_textconv_job");
  jobs.write("LINE.INP", kInput);
  talvtest::CurrentFolder here(jobs.path());

  census::Census census("textconv");
  census.SetJobState([&] { return talvtest::read_file(jobs.file("LINE.INP")); });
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
