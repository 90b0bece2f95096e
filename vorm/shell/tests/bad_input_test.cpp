// Bad input met through the real windows, offscreen: a file that is not a job, a job whose
// material the library does not hold, a design code without combinations, letters in a number
// cell, a negative allowance and a negative reducer length. Each gets a message that says what is wrong and where, and the
// job's file and data stay as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "fittingdlgs/reducer_dlg.hpp"
#include "grid/sgrid.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdatagenui/datagen_dialog.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/record_io.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"
#include "real_frame.hpp"

namespace {

namespace dt = uilib::dlgtest;

// Acts on the first modal table dialog of the template id that comes up (polled).
class WhenModal {
 public:
  WhenModal(int template_id, std::function<void(uilib::CTableDialog&)> act) : id_(template_id), act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
      if (!d || d->TemplateId() != id_ || done_) return;
      done_ = true;
      timer_.stop();
      act_(*d);
    });
    timer_.start(20);
  }
  bool Done() const { return done_; }

 private:
  int id_;
  std::function<void(uilib::CTableDialog&)> act_;
  QTimer timer_;
  bool done_ = false;
};

struct Outcome {
  std::string messages;  // the boxes shown and the Run dialog's lines
  std::string job_bytes_before, job_bytes_after;
};

class BadInput : public vormshell_test::RealFrameTest {
 public:
  BadInput() : RealFrameTest("vorm_bad_input") {}
  // The sample job saved under the name, with the material and, unless kept, no combinations.
  std::string SaveSample(const std::string& name, const std::string& material, bool combinations = true) {
    vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
    vormtool::BuildSampleJob(doc, name, material, 20.0);
    if (!combinations) {
      const vormdoc::TLoadcaseCombinations none;
      const std::vector<char> bytes = vormdoc::EncodeRecord(none);
      const auto ap = doc.GetAnalysisParams();
      doc.SetCodeData(ap.design_code, ap.code_year, bytes.data(), bytes.size(), true);
    }
    const std::string path = dir_.file(name + ".VWB");
    EXPECT_TRUE(vormdoc::SaveJobFile(doc, path, true));
    return path;
  }
  // Run analysis with the programs of this build; the Run dialog's lines.
  std::string RunAnalysis() {
    std::string lines;
    WhenModal run(14, [&lines](uilib::CTableDialog& d) {
      auto& dlg = static_cast<vormdatagenui::TDatagenDlg&>(d);
      vormshell_test::RunWithTheBuildsPrograms(dlg);
      lines = dlg.Run().Messages().Text();
      dt::Click(d, vormdatagenui::kCloseId);
    });
    for (int i = 0; i < 6; ++i) ui_.QueueAnswer(6);  // proceed to validation and analysis
    frame_->UpdateCommandStates();
    frame_->Action(105)->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(run.Done());
    return lines;
  }
  std::string Boxes() const {
    std::string all;
    for (const auto& s : ui_.shown()) all += s.caption + ": " + s.instruction + " " + s.text + "\n";
    return all;
  }
};

// Types text into a cell as a user pastes it: a click on the cell, Ctrl+V, Tab.
void PasteIntoCell(uilib::SGrid& grid, int column, int row, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  const uilib::GridRect g = grid.GetCellRect(column, row, grid.HorizontalPosition(), grid.VerticalPosition());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
  QTest::keyClick(grid.Editor(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(grid.Editor(), Qt::Key_Tab);
}

TEST_F(BadInput, EachIsNamedAndTheJobStaysAsItWas) {
  struct Case {
    const char* what;
    std::string job;                                  // the job opened first
    std::function<void(BadInput&, Outcome&)> act;     // what the user does
    std::vector<std::string> said;                    // texts the messages hold
  };
  const std::string bad = dir_.file("NOTAJOB.VWB");
  talvtest::write_file(bad, "PIPE,1,2,3\nnot a job of this suite\n");
  const std::vector<Case> cases = {
      {"a file that is not a job", SaveSample("GOOD", "A106B"),
       [bad](BadInput& t, Outcome&) { t.frame_->OpenJob(bad); },
       {bad, "not a job file of this suite"}},
      {"a material the library does not hold", SaveSample("NOMAT", "NOSUCH"),
       [](BadInput& t, Outcome& o) { o.messages += t.RunAnalysis(); },
       {"Branch 1, unknown material code NOSUCH"}},
      {"a design code without combinations", SaveSample("NOCOMB", "A106B", false),
       [](BadInput& t, Outcome& o) { o.messages += t.RunAnalysis(); },
       {"NO COMBINATIONS SPECIFIED FOR THE ASME B31.3 2018 CODE", "Stress analysis failed"}},
      {"letters in a number cell", SaveSample("LETTERS", "A106B"),
       [](BadInput& t, Outcome& o) {
         const vormdoc::CLoadcaseData before = editops::GetCurrentLoadcaseData();
         // Loadcase > Data: the cell refuses the pasted text, and Cancel takes back the rest.
         WhenModal data(284, [](uilib::CTableDialog& d) {
           auto* grid = d.findChild<uilib::SGrid*>();
           if (grid) PasteIntoCell(*grid, 2, 0, "1O");  // a letter O
           dt::Click(d, uilib::kIdCancel);
         });
         t.frame_->UpdateCommandStates();
         t.frame_->Action(702)->trigger();
         QTest::qWait(50);
         if (!data.Done()) o.messages += "no Loadcase Data window\n";
         if (!(editops::GetCurrentLoadcaseData().items == before.items)) o.messages += "loadcase data changed\n";
       },
       {"\"1O\" is not a number."}},
      {"a negative corrosion allowance", SaveSample("NEGATIVE", "A106B"),
       [](BadInput& t, Outcome& o) {
         const int records = t.frame_->Document().PipeDataRecords().Count();
         WhenModal pipe(26, [](uilib::CTableDialog& d) {
           d.SetText(401, "-1");
           dt::Click(d, uilib::kIdOk);
           dt::Click(d, uilib::kIdCancel);  // the refusal keeps the window open
         });
         t.frame_->UpdateCommandStates();
         t.frame_->Action(500)->trigger();
         QTest::qWait(50);
         if (t.frame_->Document().PipeDataRecords().Count() != records) o.messages += "pipe data changed\n";
       },
       {"Internal corrosion (mm) cannot be negative."}},
      {"a negative reducer length", SaveSample("SHORTRED", "A106B"),
       [](BadInput& t, Outcome& o) {
         const vormdoc::TDoc before = t.frame_->Document();
         WhenModal reducer(33, [](uilib::CTableDialog& d) {
           auto& dlg = static_cast<fittingdlgs::TReducerDlg&>(d);
           dlg.ChooseNominal(2, dlg.Nominal(2).itemText(0).toStdString());
           dlg.ChooseSchedule(2, dlg.Schedule(2).itemText(0).toStdString());
           d.SetText(fittingdlgs::TReducerDlg::kLength, "-140");
           dt::Click(d, uilib::kIdOk);
           dt::Click(d, uilib::kIdCancel);  // the refusal keeps the window open
         });
         t.frame_->UpdateCommandStates();
         t.frame_->Action(506)->trigger();
         QTest::qWait(50);
         if (!reducer.Done()) o.messages += "no reducer window\n";
         if (t.frame_->Document().Reducers().Count() != before.Reducers().Count() ||
             t.frame_->Document().GetPipeCount() != before.GetPipeCount())
           o.messages += "pipes changed\n";
       },
       {"Length (mm) must be greater than zero."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.Clear();
    Outcome o;
    o.job_bytes_before = talvtest::read_file(c.job);
    const std::string bad_before = talvtest::read_file(bad);
    ASSERT_TRUE(frame_->OpenJob(c.job)) << Boxes();
    frame_->Document().SetModified(false);
    c.act(*this, o);
    o.messages += Boxes();
    for (const std::string& s : c.said) EXPECT_NE(o.messages.find(s), std::string::npos) << s << "\n" << o.messages;
    EXPECT_EQ(o.messages.find("changed\n"), std::string::npos) << o.messages;
    // The files stay as they were.
    EXPECT_EQ(talvtest::read_file(c.job), o.job_bytes_before);
    EXPECT_EQ(talvtest::read_file(bad), bad_before);
  }
}

}  // namespace
