// The data generation run's windows: its dialog in each of its modes (Run analysis, Run hanger
// selection, BATCH) on the sample job as `vormtool sample` saves it, the analysis run through the
// programs of the build with the dialog checked at its end, and the analysis options dialog.
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "editops/editops.hpp"
#include "program_census.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdatagenui/options_dialog.hpp"
#include "vormdoc/job_reader.hpp"

namespace {

using WindowCensus = censustest::ProgramCensus;
using vormdatagenui::TDatagenDlg;

TEST_F(WindowCensus, Datagen) {
  talvtest::TempDir jobs("census_datagen");
  const talvtest::RunResult made =
      talvtest::run({std::string(TALV_BIN_DIR) + "/vormtool", "sample", jobs.file("SAMPLE.VWB")},
                    {jobs.path(), jobs.file("vormtool.out")});
  ASSERT_TRUE(made.exited && made.status == 0) << made.out;
  vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
  std::string error;
  ASSERT_TRUE(vormdoc::LoadJobFile(jobs.file("SAMPLE.VWB"), LIBFILES_SHARE_DIR, doc, &error)) << error;
  editops::SetCurrentDocument(&doc);
  talvtest::CurrentFolder here(jobs.path());

  census::Census census("datagen");
  struct Mode {
    const char* name;
    bool hangers, batch, run;
  };
  for (const Mode& m : {Mode{"Run analysis", false, false, true}, Mode{"Run hanger selection", true, false, false},
                        Mode{"BATCH", false, true, false}}) {
    const auto open = [&] {
      TDatagenDlg dlg(nullptr, doc, m.hangers, m.batch);
      dlg.Run().SetJobPath(jobs.file("SAMPLE"));
      dlg.Run().program_folder = TALV_BIN_DIR;
      dlg.program_starter = [](const std::vector<std::string>&, bool) {};
      dlg.beep = [] {};
      dlg.DoModal();
    };
    if (m.batch) {
      // BATCH runs at once, refuses to close while a child runs and closes itself at the end:
      // it is checked while its child runs.
      bool seen = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<TDatagenDlg*>(QApplication::activeModalWidget());
        if (!d || seen || !d->ChildRunning()) return;
        seen = true;
        census.Check(d, "running");
      });
      poll.start(5);
      open();
      if (!seen) census.Add({m.name, "", "the batch run's window did not show a running child"});
      census.NotReached("BATCH at the end of its run", "the batch run closes its window itself; Escape is refused while a child runs");
      continue;
    }
    census.Reach(m.name, open, [&](QWidget* w, census::Census& c) {
      auto* dlg = dynamic_cast<TDatagenDlg*>(w);
      if (!dlg || !m.run) return;
      // Every question of the run answered Yes; the dialog checked again with the run's lines
      // and output files.
      for (int i = 0; i < 10; ++i) env_.ui.QueueAnswer(plat::IDYES);
      dlg->OnRun();
      if (!censustest::WaitFor([dlg] { return !dlg->ChildRunning(); }, 100000))
        c.Add({census::WindowName(w), "", "the run did not end"});
      c.Check(dlg, "after the run");
    });
  }
  census.NotReached("the hanger selection parameters dialog", "the editor's own dialog, which the editor's census opens");
  census.Reach("Analysis Options", [] {
    vormdatagenui::TDatagenOptionsDlg dlg(nullptr);
    dlg.DoModal();
  });
  editops::SetCurrentDocument(nullptr);
  Finish(census);
}

}  // namespace
