// The main frame's further commands on the sample job: labels, the stepping, vertical, branch
// and viewing-direction dialogs, view settings, the report entry points and tiling on fake screens.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QToolBar>
#include <QTreeWidget>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <map>

#include "frame_dialogs.hpp"
#include "label_commands.hpp"
#include "main_frame.hpp"
#include "oxel/families/statics.hpp"
#include <QScrollBar>
#include <QHeaderView>
#include <QStyle>
#include <QTextBrowser>
#include <QPointer>
#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "oxel/framework/result_window.hpp"
#include "oxel/reports/check_reports.hpp"
#include "oxel/reports/output_warnings.hpp"
#include "oxel/reports/setup_dialogs.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/list_box.hpp"
#include "report/report_window.hpp"
#include "results/results.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "centre_line_view.hpp"
#include "result_view.hpp"
#include "oxel_fixture.hpp"
#include "talvtest/pdf_pages.hpp"
#include "tiling.hpp"
#include "word_export.hpp"
#include "oxel/reports/word_document.hpp"
#include "talvtest/temp_dir.hpp"
#include "plat/folders.hpp"
#include "uigraphics/colour_maps.hpp"
#include "uigraphics/print_view.hpp"
#include "uigraphics/print_view_dialog.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using uilib::CTableDialog;

class OxelCommands : public oxeltest::OxelJobTest {
 protected:
  void SetUp() override {
    OxelJobTest::SetUp();
    frame_ = std::make_unique<oxel::CMainFrame>();
    frame_->OpenResultsFile(dir_->file("SAMPLE.SV1"), false);
    ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
  }
  // Bitmaps and word-processor pictures of the view alone, without the title block that the
  // bitmap's copy of the print options gives them by default.
  static void PicturesWithoutTitleBlock() {
    uilib::PrintViewSettings pictures;
    pictures.Load("OXEL", false);
    pictures.show_border = false;
    pictures.Save("OXEL");
  }
  void TearDown() override {
    frame_.reset();
    OxelJobTest::TearDown();
  }
  // Runs the next dialog with the script instead of modally.
  // Print all with the settings dialog answered OK, printed into a PDF file of the test folder.
  std::string PrintAllToPdf(const std::string& name) {
    Script([](CTableDialog& dlg) { dlg.SendCommand(uilib::kIdOk); });
    const std::string pdf = dir_->file(name);
    const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    });
    frame_->RunCommand(oxel::kCmdPrintAll);
    uilib::CGfxView::SetPrinterChooser(previous);
    return pdf;
  }
  // Print view with the options into a PDF file of the test folder; its path, empty on failure.
  std::string PrintViewToPdf(const uilib::PrintViewSettings& options, const std::string& name) {
    const std::string pdf = dir_->file(name);
    const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    });
    const bool printed = frame_->PrintView(options);
    uilib::CGfxView::SetPrinterChooser(previous);
    return printed ? pdf : std::string();
  }
  void Script(std::function<void(CTableDialog&)> script) {
    frame_->runDialog = [script](CTableDialog& dlg) {
      dlg.Open();
      script(dlg);
      return dlg.ResultCode();
    };
  }
  oxfw::GfxInterface& gfx() { return oxfw::GetGfxInterface(); }
  // The point of the sample's label of that text.
  static int LabelPoint(const std::string& text) {
    for (const results::ResultLabel& l : oxfw::Data::Job.GetResultModel().labels)
      if (l.text == text) return l.point;
    return -1;
  }
  // The centre-line view at `size`, the model fitted to it.
  oxel::CChildView* CentreLineView(QSize size) {
    frame_->SwitchView(oxel::kCmdCentreLine);
    auto* view = dynamic_cast<oxel::CChildView*>(frame_->View());
    if (!view) return nullptr;
    view->Widget()->resize(size);
    uilib::SetViewportSize(size.width(), size.height());
    gfx().FitToView();
    return view;
  }

  // The B31.3 high table (its set-up dialog answered OK) with its "Colour Model" on.
  oxfw::CHighManager* ColourModelOfB313Table() {
    oxfam::SetTableDialog([](oxfw::CHighTable&, const oxfam::TableDialogSpec&) { return true; });
    oxfw::CHighManager* high = frame_->ResultManager()->highManager();
    high->SetActive(3);
    oxfam::SetTableDialog({});
    if (high->form()) high->form()->OnCommand(oxfw::kCmdColourModel);
    return high->form() ? high : nullptr;
  }

  std::unique_ptr<oxel::CMainFrame> frame_;
};

TEST_F(OxelCommands, AddToCurrentPointAddsRenamesAndRemovesTheUserLabel) {
  auto& labels = oxfw::Data::UserLabels;
  labels.clear();
  std::string typed;
  Script([&typed](CTableDialog& dlg) {
    dlg.SetText(1058, typed);
    dlg.SendCommand(uilib::kIdOk);
  });
  typed = "";  // none there and an empty text: nothing changes
  frame_->RunCommand(oxel::kCmdAddUserLabel);
  EXPECT_TRUE(labels.empty());
  typed = "NEW";
  frame_->RunCommand(oxel::kCmdAddUserLabel);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "NEW");
  EXPECT_EQ(labels[0].point, gfx().GetCurrentPoint());
  EXPECT_EQ(labels[0].dx, 20);
  EXPECT_EQ(labels[0].dy, 20);
  EXPECT_TRUE(labels[0].shown);
  typed = "RENAMED";
  frame_->RunCommand(oxel::kCmdAddUserLabel);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "RENAMED");
  typed = "";
  frame_->RunCommand(oxel::kCmdAddUserLabel);
  EXPECT_TRUE(labels.empty());
}

// Two labels whose points coincide in the view (here one point) and whose offsets are equal are
// written one line apart, not over each other; the hit test finds each at its own line.
TEST_F(OxelCommands, LabelsOfCoincidingPointsDoNotOverprint) {
  auto& user = oxfw::Data::UserLabels;
  const std::vector<oxfw::ExtraLabel> kept = user;
  const int point = gfx().GetCurrentPoint();
  user = {{"FIRST", true, false, 20, 20, point}, {"SECOND", true, false, 20, 20, point}};
  const QFont font("Arial", 10);
  const QFontMetrics fm(font);
  std::map<std::string, QRect> rects;
  oxel::ForEachDrawnLabel(Qt::red, [&](const oxel::DrawnLabel& l) {
    if (l.id >= oxfw::kUserLabelBase) rects[l.text] = oxel::LabelTextRect(l, fm, 1.0);
  });
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FALSE(rects["FIRST"].intersects(rects["SECOND"]));
  EXPECT_EQ(rects["SECOND"].top(), rects["FIRST"].top() + fm.height());
  int id = -1;
  QRect hit;
  ASSERT_TRUE(oxel::GetLabelAt(font, rects["SECOND"].center().x(), rects["SECOND"].center().y(), id, hit));
  EXPECT_EQ(id, oxfw::kUserLabelBase + 1);
  user = kept;
}

TEST_F(OxelCommands, HidingAndRestoringLabels) {
  auto& user = oxfw::Data::UserLabels;
  const int point = gfx().GetCurrentPoint();
  user = {{"A", true, false, 5, 6, point}, {"B", true, false, 7, 8, point + 1}};
  oxfw::Data::HighRankLabels = {{"R", true, false, 1, 2, point}};
  frame_->RunCommand(oxel::kCmdHideLabels);
  EXPECT_FALSE(user[0].shown);
  EXPECT_TRUE(user[1].shown);
  EXPECT_FALSE(oxfw::Data::HighRankLabels[0].shown);
  const int label = gfx().FindLabelIndex(point);
  if (label >= 0) {
    EXPECT_FALSE(oxfw::Data::LabelShown[static_cast<std::size_t>(label)]);
  }
  if (!oxfw::Data::LabelOffsets.empty()) oxfw::Data::LabelOffsets[0] = {-5, 9};
  frame_->RunCommand(oxel::kCmdRestoreLabelPositions);
  for (const auto& o : oxfw::Data::LabelOffsets) EXPECT_TRUE(o.dx == 30 && o.dy == 0);
  for (const auto& e : user) EXPECT_TRUE(e.dx == 20 && e.dy == 20);
  EXPECT_EQ(oxfw::Data::HighRankLabels[0].dx, 20);
  user.clear();
  oxfw::Data::HighRankLabels.clear();
}

TEST_F(OxelCommands, TheSteppingModeDialog) {
  EXPECT_EQ(oxel::SteppingModePrompt(4),
            "Select the class of items over which the Jump command will move the selection.\n"
            "The current mode is Branch end labels");
  EXPECT_EQ(oxel::SteppingModePrompt(9).substr(oxel::SteppingModePrompt(9).size() - 5), "ERROR");
  gfx().SetSteppingMode(4);
  std::string prompt;
  int codeWithoutChoice = -1;
  Script([&](CTableDialog& dlg) {
    prompt = dlg.GetText(1093);
    dlg.SendCommand(uilib::kIdOk);  // nothing chosen: the dialog stays open
    codeWithoutChoice = dlg.ResultCode();
    QListWidget* list = dlg.List(1042);
    ASSERT_EQ(list->count(), 8);
    QListWidgetItem* anchors = list->item(5);
    list->setCurrentItem(anchors);
    Q_EMIT list->itemDoubleClicked(anchors);
  });
  frame_->RunCommand(oxel::kCmdSteppingMode);
  EXPECT_EQ(prompt, oxel::SteppingModePrompt(4));
  EXPECT_EQ(codeWithoutChoice, 0);
  EXPECT_EQ(gfx().GetSteppingMode(), 5);
  gfx().SetSteppingMode(0);
}

TEST_F(OxelCommands, TheVerticalDirectionDialogStartsAtTheAxis) {
  frame_->SetVerticalAxis("Z");
  bool thirdChecked = false;
  Script([&](CTableDialog& dlg) {
    thirdChecked = dlg.IsChecked(1036);
    dlg.SetChecked(1034, true);
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdVerticalDirection);
  EXPECT_TRUE(thirdChecked);
  EXPECT_EQ(gfx().GetVerticalAxis(), "X");
  frame_->SetVerticalAxis("Q");  // not an axis: Y
  EXPECT_EQ(gfx().GetVerticalAxis(), "Y");
}

TEST(OxelLeadingInteger, TheNumberAtTheStart) {
  const std::pair<const char*, int> cases[] = {{"3", 3}, {"3a", 3}, {"  12", 12}, {"abc", -1}, {"", -1}, {"-4", -4}};
  for (const auto& [text, value] : cases) EXPECT_EQ(oxel::LeadingInteger(text), value) << text;
}

TEST_F(OxelCommands, MoveToBranchSelectsByNumberAndMovesToTheBranchStart) {
  const auto& branches = oxfw::Data::Job.GetResultModel().branches;
  ASSERT_GE(branches.size(), 2u);
  oxel::CMoveToBranchDlg dlg(frame_.get());
  dlg.Open();
  EXPECT_EQ(dlg.Rows()->topLevelItemCount(), static_cast<int>(branches.size()));
  // Each column heading whole in its column, in the font the list has ("Number" in 50 pixels is
  // cut with some faces), with the header's margins on both sides of the text.
  const QHeaderView* header = dlg.Rows()->header();
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int c = 0; c < 3; ++c) {
    const QString text = dlg.Rows()->headerItem()->text(c);
    EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text) + 2 * margin) << text.toStdString();
  }
  EXPECT_FALSE(dlg.Button(uilib::kIdOk)->isEnabled());
  dlg.SetText(1102, "2");
  EXPECT_TRUE(dlg.Button(uilib::kIdOk)->isEnabled());
  EXPECT_EQ(dlg.Rows()->currentItem()->text(0), "2");
  dlg.SetText(1102, "30");
  EXPECT_FALSE(dlg.Button(uilib::kIdOk)->isEnabled());
  dlg.SetText(1102, "x");
  EXPECT_FALSE(dlg.Button(uilib::kIdOk)->isEnabled());
  // "2b" points at branch 2 while it is typed, but OK takes a whole number alone.
  dlg.SetText(1102, "2b");
  EXPECT_TRUE(dlg.Button(uilib::kIdOk)->isEnabled());
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  dlg.SetText(1102, "2");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  int first = -1;
  for (int slot : branches[1].slots)
    if (slot >= 0) {
      first = slot;
      break;
    }
  results::ResultPipe pipe;
  ASSERT_TRUE(gfx().GetPipe(first, pipe));
  EXPECT_EQ(gfx().GetCurrentPipe(), first);
  EXPECT_EQ(gfx().GetCurrentPoint(), pipe.point1);
}

// "To label": a text that no label of the job has is refused in so many words and the dialog
// stays open; Cancel and Escape move nothing. The sample with its far anchor named "c60" in lower
// case: the list shows it as "C60", and both the listed text and the label's own move to it.
TEST_F(OxelCommands, ToLabelRefusesALabelThatIsNotThereAndFindsOneInLowerCase) {
  talvtest::TempDir lower("oxel_lower_label");
  std::string input = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  for (std::size_t at; (at = input.find("C60")) != std::string::npos;) input.replace(at, 3, "c60");
  ASSERT_TRUE(oxeltest::RunJob(lower, "SAMPLE", input, {"free", "statics", "DSGC13"}));
  frame_->OpenResultsFile(lower.file("SAMPLE.SV1"), false);
  ASSERT_GE(LabelPoint("c60"), 0);
  ASSERT_GE(LabelPoint("A10"), 0);
  const auto run = [&](int command, const std::string& typed, int button) {
    bool open = false;
    uilib::dlgtest::WhenModal(145, [&](CTableDialog& dlg) {
      uilib::dlgtest::Type(dlg, 1042, typed, true);
      if (button == uilib::kIdCancel) {
        uilib::dlgtest::Click(dlg, uilib::kIdCancel);
      } else if (button == 0) {
        QTest::keyClick(dlg.Control(1042), Qt::Key_Escape);
      } else {
        uilib::dlgtest::Click(dlg, uilib::kIdOk);
      }
      open = dlg.isVisible();
      if (open) dlg.EndDialog(uilib::kIdCancel);
    });
    frame_->runDialog = [](CTableDialog& dlg) { return dlg.DoModal(); };
    frame_->RunCommand(command);
    return open;
  };
  for (const int command : {static_cast<int>(oxel::kCmdToLabel), static_cast<int>(oxel::kCmdJumpTo)}) {
    gfx().MoveToPoint(LabelPoint("A10"));
    for (const char* typed : {"ZZZ", "2b", "abc"}) {
      ui.Clear();
      EXPECT_TRUE(run(command, typed, uilib::kIdOk)) << typed;
      ASSERT_EQ(ui.shown().size(), 1u) << typed;
      EXPECT_EQ(ui.shown()[0].text, std::string("The job has no label \"") + typed + "\". Choose one of the labels in the list.");
      EXPECT_EQ(ui.shown()[0].caption, "Select Label");
      EXPECT_EQ(gfx().GetCurrentPoint(), LabelPoint("A10")) << typed;
    }
    ui.Clear();
    EXPECT_FALSE(run(command, "C60", uilib::kIdCancel));
    EXPECT_FALSE(run(command, "C60", 0));
    EXPECT_EQ(gfx().GetCurrentPoint(), LabelPoint("A10"));
    EXPECT_TRUE(ui.shown().empty());
    for (const char* typed : {"C60", "c60", " c60 "}) {
      gfx().MoveToPoint(LabelPoint("A10"));
      EXPECT_FALSE(run(command, typed, uilib::kIdOk)) << typed;
      EXPECT_EQ(gfx().GetCurrentPoint(), LabelPoint("c60")) << typed;
    }
    EXPECT_TRUE(ui.shown().empty());
  }
}

TEST_F(OxelCommands, BranchesDisplayed) {
  EXPECT_EQ(oxel::BranchEntryText(2, "A10 ", "B20"), "3:  A10 to B20");
  auto& shown = oxfw::Data::BranchShown;
  const std::vector<bool> before = shown;
  Script([](CTableDialog& dlg) {
    dlg.SendCommand(1003);  // All, then Cancel
    dlg.SendCommand(uilib::kIdCancel);
  });
  frame_->RunCommand(oxel::kCmdBranchesDisplayed);
  EXPECT_EQ(shown, before);
  Script([](CTableDialog& dlg) {
    dlg.SendCommand(1004);
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdBranchesDisplayed);
  for (bool s : shown) EXPECT_FALSE(s);
  for (bool h : oxfw::Data::LabelOnHiddenBranch) EXPECT_TRUE(h);
  // Showing the first branch again brings back the labels named by its ends.
  std::vector<bool> first(shown.size(), false);
  first[0] = true;
  oxel::ApplyBranchesShown(first);
  const auto& model = oxfw::Data::Job.GetResultModel();
  for (std::size_t k = 0; k < model.labels.size(); ++k)
    EXPECT_EQ(oxfw::Data::LabelOnHiddenBranch[k],
              model.labels[k].text != model.branches[0].label1 && model.labels[k].text != model.branches[0].label2);
  oxel::ApplyBranchesShown(std::vector<bool>(shown.size(), true));
}

TEST_F(OxelCommands, ViewingDirectionsAndThePlanViewKeepTheCurrentPoint) {
  frame_->View()->Widget()->resize(800, 600);
  uilib::SetViewportSize(800, 600);
  uilib::Vector3D p;
  ASSERT_TRUE(gfx().CurrentPointCoordinates(p));
  const uilib::ScreenPoint before = uilib::WorldToScreen(p);
  frame_->RunCommand(oxel::kCmdViewAlongMinusY);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 0.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), 90.0);
  const uilib::ScreenPoint after = uilib::WorldToScreen(p);
  EXPECT_NEAR(after.x, before.x, 1);
  EXPECT_NEAR(after.y, before.y, 1);
  frame_->RunCommand(oxel::kCmdViewAlongPlusZ);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 270.0);
  // The dialog's row 0 through the frame's commands.
  Script([](CTableDialog& dlg) {
    dlg.List(1035)->setCurrentRow(0);
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdSelectView);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 45.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), 30.0);
}

TEST_F(OxelCommands, BackgroundColourIsStoredForTheNextStartAndCancelKeepsIt) {
  oxfw::COxelReg("Background").SetInt("Colour", 0x102030);
  frame_->chooseColour = [](uilib::ColourRef&) { return false; };
  frame_->RunCommand(oxel::kCmdBackgroundColour);
  EXPECT_EQ(oxfw::COxelReg("Background").GetInt("Colour", 0), 0x102030);
  EXPECT_EQ(uilib::ViewBackgroundColour, 0x102030u);
  frame_->chooseColour = [](uilib::ColourRef& c) {
    c = 0x00FF00;
    return true;
  };
  frame_->RunCommand(oxel::kCmdBackgroundColour);
  EXPECT_EQ(oxfw::COxelReg("Background").GetInt("Colour", 0), 0x00FF00);
  EXPECT_EQ(uilib::ViewBackgroundColour, 0x00FF00u);
  // The program started again draws on the colour chosen.
  uilib::ViewBackgroundColour = 0;
  {
    oxel::CMainFrame again;
    EXPECT_EQ(uilib::ViewBackgroundColour, 0x00FF00u);
  }
  uilib::ViewBackgroundColour = 0;
}

TEST_F(OxelCommands, LabelFontHeights) {
  EXPECT_EQ(oxel::LabelFontPixelHeight(90, 96), -12);
  EXPECT_EQ(oxel::LabelFontTenths(-12, 96, 0), 90);  // 720 x 12 / 96
  EXPECT_EQ(oxel::LabelFontTenths(-12, 0, 77), 77);
  const uilib::DisplaySettings before = gfx().GetDisplaySettings();
  frame_->chooseFont = [](QFont& f) {
    f.setFamily("Courier");
    f.setPixelSize(24);
    f.setItalic(true);
    return true;
  };
  frame_->RunCommand(oxel::kCmdLabelFont);
  const auto& ds = gfx().GetDisplaySettings();
  EXPECT_EQ(ds.label_face_name, "Courier");
  EXPECT_TRUE(ds.label_italics);
  EXPECT_GT(ds.label_size, 90);
  gfx().CopyDisplaySettings(before);  // the label font of the program's settings for the later tests
}

TEST_F(OxelCommands, ReportsRunTheirInstalledHandlers) {
  oxel::CMainFrame::SetReportHandler(oxel::kCmdAnchorReport, nullptr);
  frame_->UpdateCommandStates();
  EXPECT_FALSE(frame_->Action(oxel::kCmdAnchorReport)->isEnabled());
  int ran = 0;
  oxel::CMainFrame::SetReportHandler(oxel::kCmdAnchorReport, [&](oxel::CMainFrame&, int command) {
    EXPECT_EQ(command, oxel::kCmdAnchorReport);
    ++ran;
  });
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->Action(oxel::kCmdAnchorReport)->isEnabled());
  frame_->RunCommand(oxel::kCmdAnchorReport);
  EXPECT_EQ(ran, 1);
  oxel::RegisterReports();
}

// "Reports, Anchor..." on the sample job: the set-up first, then the report in its window.
TEST_F(OxelCommands, AnchorReportOpensTheSetUpThenTheReportWindow) {
  std::string caption;
  oxrep::InstallSetupDialog([&caption](uilib::CTableDialog& d) {
    uilib::dlgtest::ShowDialog(d);
    caption = d.windowTitle().toStdString();
    d.SendCommand(uilib::kIdOk);
    return d.ResultCode();
  });
  auto previous = rep::SetReportBackend(std::make_unique<rep::WindowBackend>());
  auto& windows = dynamic_cast<rep::WindowBackend&>(rep::CurrentBackend());
  frame_->UpdateCommandStates();
  ASSERT_TRUE(frame_->Action(oxel::kCmdAnchorReport)->isEnabled());
  frame_->RunCommand(oxel::kCmdAnchorReport);
  EXPECT_EQ(caption, "Anchor Report Setup");
  rep::ReportWindow* w = windows.last_window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->document().header[0], "TALV Results System");
  EXPECT_NE(w->document().file_name.find("Anchor Report"), std::string::npos);
  bool anchorRow = false;
  for (const rep::Block& b : w->document().blocks)
    for (const rep::Row& r : b.rows)
      if (!r.cells.empty() && !r.cells[0].text.empty() && r.cells[0].text != " " && r.cells[0].text != "Label")
        anchorRow = true;
  EXPECT_TRUE(anchorRow);
  w->close();
  rep::SetReportBackend(std::move(previous));
  oxrep::InstallSetupDialog();
}

// The support check, locations, dynamics, high table and output warnings commands on the
// sample job: each runs its dialog (scripted here) and shows its report.
TEST_F(OxelCommands, CheckReportsAndOutputWarningsRunFromTheirCommands) {
  auto previous = rep::SetReportBackend(std::make_unique<rep::DocumentBackend>());
  auto& backend = dynamic_cast<rep::DocumentBackend&>(rep::CurrentBackend());
  frame_->UpdateCommandStates();
  for (int c : {oxel::kCmdSupportCheckReport, oxel::kCmdLocationsReport, oxel::kCmdHighTableReport,
                oxel::kCmdOutputWarnings})
    EXPECT_TRUE(frame_->Action(c)->isEnabled()) << c;
  EXPECT_EQ(frame_->Action(oxel::kCmdAppendixHReport)->isEnabled(), oxfw::Data::HasAppHResults());

  oxrep::SupportCheck::SetDialogRunner([](oxfw::SupportCheckSetup&) { return true; });
  frame_->RunCommand(oxel::kCmdSupportCheckReport);
  ASSERT_FALSE(backend.last_shown().header.empty());
  EXPECT_EQ(backend.last_shown().header[3], oxfw::GetGfxInterface().GetModelName());
  EXPECT_NE(backend.last_shown().file_name.find("Supports Check"), std::string::npos);
  oxrep::SupportCheck::SetDialogRunner({});

  oxrep::LocationsReport::SetDialogRunner([](oxfw::LocationsReportSetup&) { return true; });
  frame_->RunCommand(oxel::kCmdLocationsReport);
  EXPECT_NE(backend.last_shown().file_name.find("Location of Significant Points"), std::string::npos);
  oxrep::LocationsReport::SetDialogRunner({});

  // With no high-table window open and no table chosen there is no report.
  backend.last_shown();
  const std::string before = backend.last_shown().file_name;
  oxfw::SetHighSelector([](oxfw::CHighManager&) { return false; });
  frame_->RunCommand(oxel::kCmdHighTableReport);
  EXPECT_EQ(backend.last_shown().file_name, before);

  // Output warnings: the scan of the sample job's listings fills the list.
  std::vector<std::string> lines;
  Script([&lines](CTableDialog& dlg) {
    auto& warnings = dynamic_cast<oxrep::COutputWarningsDlg&>(dlg);
    warnings.ScanListings();
    for (const auto& l : warnings.Lines().Lines()) lines.push_back(l.text);
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdOutputWarnings);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Validation output file (.TL1)");
  rep::SetReportBackend(std::move(previous));
}

// The results program's reports in their windows: a report longer than its window opens at its
// top, and its window is titled by the job and the report as it is named.
TEST_F(OxelCommands, AReportWindowOpensAtTheReportsTop) {
  auto previous = rep::SetReportBackend(std::make_unique<rep::WindowBackend>());
  auto& windows = dynamic_cast<rep::WindowBackend&>(rep::CurrentBackend());
  oxrep::LocationsReport::SetDialogRunner([](oxfw::LocationsReportSetup&) { return true; });
  frame_->show();
  frame_->RunCommand(oxel::kCmdLocationsReport);
  oxrep::LocationsReport::SetDialogRunner({});
  QPointer<rep::ReportWindow> w = windows.last_window();
  ASSERT_TRUE(w && w->isVisible());
  QTest::qWait(200);
  EXPECT_EQ(w->windowTitle().toStdString(), gfx().GetModelName() + " Location of Significant Points");
  QScrollBar* bar = w->view()->verticalScrollBar();
  // On a screen that holds the whole report the window is made smaller (the suite's screen does
  // not hold it).
  if (bar->maximum() == 0) {
    w->resize(400, 250);
    QTest::qWait(100);
  }
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  rep::SetReportBackend(std::move(previous));
}

TEST_F(OxelCommands, RestoreAllSettingsDeletesTheJobSettingsAndReopens) {
  frame_->SaveJobSettings();
  ASSERT_TRUE(std::filesystem::exists(dir_->file("SAMPLE.OXS")));
  frame_->RunCommand(oxel::kCmdRestoreAllSettings);
  EXPECT_FALSE(std::filesystem::exists(dir_->file("SAMPLE.OXS")));
  EXPECT_TRUE(gfx().IsJobLoaded());
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(OxelCommands, ResultWindowCommandsSetTheSteppingMode) {
  frame_->Tiling().autoTile = false;
  frame_->RunCommand(oxel::kCmdAnchorResults);
  EXPECT_EQ(gfx().GetSteppingMode(), 5);
  EXPECT_NE(frame_->ResultManager()->resultSet(1)->form(), nullptr);
  EXPECT_EQ(frame_->ResultManager()->resultSet(0)->form(), nullptr);  // one statics window at a time
  frame_->RunCommand(oxel::kCmdPipePointResults);
  EXPECT_EQ(gfx().GetSteppingMode(), 0);
  EXPECT_EQ(frame_->ResultManager()->resultSet(1)->form(), nullptr);
}

// Tiling on fake screens.
class OxelTiling : public OxelCommands {
 protected:
  void SetUp() override {
    OxelCommands::SetUp();
    previous_ = oxel::SetMonitorSource([this] { return screens_; });
  }
  void TearDown() override {
    oxel::SetMonitorSource(previous_);
    OxelCommands::TearDown();
  }
  std::vector<oxel::MonitorInfo> screens_{{{0, 0, 1600, 1000}, "A"}};
  oxel::MonitorSource previous_;
};

TEST_F(OxelTiling, OneScreenResultsBelowPutsTheFrameAboveTheWindows) {
  frame_->Tiling().SetMainMonitor(true);
  frame_->Tile();
  const QRect r = frame_->frameGeometry();
  EXPECT_EQ(r.left(), 0);
  EXPECT_EQ(r.top(), 0);
  EXPECT_EQ(r.width(), 1600);
  EXPECT_LT(r.height(), 1000);  // the default windows take the bottom
  EXPECT_GT(r.height(), 0);
  // No result window open: the frame fills the area.
  frame_->ResultManager()->DestroyAllForms();
  frame_->Tile();
  EXPECT_EQ(frame_->frameGeometry(), QRect(0, 0, 1600, 1000));
}

// A result window's frame comes after it is tiled: the tile is made again then, by its outer size.
TEST_F(OxelTiling, AutoTileTilesAgainOnceTheNewWindowsHaveTheirFrames) {
  frame_->Tiling().autoTile = true;
  frame_->Tiling().SetMainMonitor(true);
  frame_->RunCommand(oxel::kCmdPipePointResults);
  const QRect tiled = frame_->frameGeometry();
  frame_->setGeometry(300, 300, 200, 100);  // as a frame that grew would leave it
  QTest::qWait(oxel::CMainFrame::kRetileAfterMs + 100);
  EXPECT_EQ(frame_->frameGeometry(), tiled);
}

TEST_F(OxelTiling, TwoScreensGiveThePipeworkAWholeScreen) {
  screens_ = {{{0, 0, 1600, 1000}, "A"}, {{1600, 0, 3200, 1000}, "B"}};
  frame_->Tiling().SetTwoMonitors("B", "A");
  frame_->Tile();
  EXPECT_EQ(frame_->frameGeometry(), QRect(1600, 0, 1600, 1000));
  // A name that matches no screen falls back to the primary.
  frame_->Tiling().SetTwoMonitors("C", "A");
  frame_->ResultManager()->DestroyAllForms();
  frame_->Tiling().resultsBelow = false;
  frame_->Tile();
  EXPECT_EQ(frame_->frameGeometry(), QRect(0, 0, 1600, 1000));
}

TEST_F(OxelTiling, ThePreferencesDialogAndStore) {
  screens_ = {{{0, 0, 1600, 1000}, "A"}, {{-1600, 0, 0, 1000}, "B"}};
  EXPECT_EQ(oxel::MonitorLine(screens_[0]), "Main monitor (0,0 to 1600,1000)");
  EXPECT_EQ(oxel::MonitorLine(screens_[1]), "Secondary monitor (-1600,0 to 0,1000)");
  oxel::TilingPreferences& prefs = frame_->Tiling();
  Script([](CTableDialog& dlg) {
    dlg.SetChecked(1102, true);
    dlg.Combo(1107)->setCurrentIndex(1);
    dlg.Combo(1043)->setCurrentIndex(1);  // the same screen twice
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdTilingPreferences);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Monitor Configuration");
  EXPECT_FALSE(prefs.twoMonitors);
  Script([](CTableDialog& dlg) {
    dlg.SetChecked(1098, false);
    dlg.SetChecked(1102, true);
    dlg.Combo(1107)->setCurrentIndex(1);
    dlg.Combo(1043)->setCurrentIndex(0);
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdTilingPreferences);
  EXPECT_TRUE(prefs.twoMonitors);
  EXPECT_EQ(prefs.pipeworkMonitor, "B");
  EXPECT_EQ(prefs.resultsMonitor, "A");
  oxel::TilingPreferences read;
  read.Load();
  EXPECT_TRUE(read.twoMonitors);
  EXPECT_FALSE(read.autoTile);
  EXPECT_EQ(read.pipeworkMonitor, "B");
  oxfw::COxelReg("Tiling").SetInt("Auto", 2);  // only 1 is on
  read.Load();
  EXPECT_FALSE(read.IsAutoTile());
}
}  // namespace

namespace {

TEST_F(OxelCommands, ClosingStoresThePlacementTheViewAndTheToolbars) {
  frame_->setGeometry(50, 60, 700, 500);
  frame_->close();
  EXPECT_EQ(oxfw::COxelReg("Display").GetInt("Model View", -1), 1);  // the centre-line view
  const std::string pos = plat::CReg(oxel::kProfileSettingsKey).GetString("WindowPos", "");
  EXPECT_EQ(pos, "0,1,-1,-1,-1,-1,50,60,750,560");
  EXPECT_FALSE(plat::CReg(oxel::kProfileSettingsKey).GetString("ToolbarLayout", "").empty());
  oxel::CMainFrame again;
  EXPECT_EQ(again.geometry(), QRect(50, 60, 700, 500));
  // Nine numbers: the default place.
  plat::CReg(oxel::kProfileSettingsKey).SetString("WindowPos", "0,1,-1,-1,-1,-1,50,60,750");
  oxel::CMainFrame third;
  EXPECT_NE(third.geometry().topLeft(), QPoint(50, 60));
}
}  // namespace

namespace {

// The introduction page lists the frame's menus, each by its name, in the menu bar's order.
TEST_F(OxelCommands, TheIntroductionPageListsTheFramesMenus) {
  // The pages the build placed in the data folder beside the programs.
  const std::string page = talvtest::read_file(QCoreApplication::applicationDirPath().toStdString() +
                                               "/../share/TALV_608/oxel/html/introduction.htm");
  ASSERT_FALSE(page.empty());
  std::vector<std::string> listed;
  for (std::size_t p = 0; (p = page.find("<li><b>", p)) != std::string::npos;) {
    p += 7;
    listed.push_back(page.substr(p, page.find("</b>", p) - p));
  }
  std::vector<std::string> menus;
  for (QAction* a : frame_->menuBar()->actions()) menus.push_back(a->text().remove('&').toStdString());
  EXPECT_EQ(listed, menus);
}

TEST_F(OxelCommands, HelpContentsOpensTheIntroductionPageOfTheDataFolder) {
  const char* old = std::getenv("TALV_DATA_DIR");
  const std::string previous = old ? old : "";
  setenv("TALV_DATA_DIR", dir_->file("data").c_str(), 1);
  const std::string data = plat::GetDataFolder();
  std::filesystem::create_directories(data + "/oxel/html");
  talvtest::write_file(data + "/oxel/html/introduction.htm", "<html></html>");
  std::string opened;
  uilib::SetHelpViewer([&](QWidget*, const std::string& page) { opened = page; });
  frame_->RunCommand(oxel::kCmdHelpContents);
  EXPECT_EQ(opened, data + "/oxel/html/introduction.htm") << (ui.shown().empty() ? "" : ui.shown()[0].text);
  // Without a help file nothing opens and nothing is reported.
  opened.clear();
  uilib::SetHelpFile("");
  frame_->RunCommand(oxel::kCmdHelpContents);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(ui.shown().empty());
  uilib::SetHelpViewer(nullptr);
  if (old)
    setenv("TALV_DATA_DIR", previous.c_str(), 1);
  else
    unsetenv("TALV_DATA_DIR");
}
}  // namespace

namespace {

TEST_F(OxelCommands, PrintAllOutsideTheReactionModesShowsMessage12AndNoDialog) {
  gfx().SetSteppingMode(0);
  int dialogs = 0;
  frame_->runDialog = [&](CTableDialog&) { return ++dialogs, uilib::kIdCancel; };
  frame_->RunOutputCommand(oxel::kCmdPrintAll);
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, oxel::GetMessageText(12));
}

TEST_F(OxelCommands, PrintAllPrintsAPagePerAnchor) {
  const std::vector<int> anchors = oxel::CMainFrame::PrintAllPoints(5);
  ASSERT_FALSE(anchors.empty());
  frame_->show();
  // A frame as large as the screen, and a small one, whose labels would fill the page.
  for (const QSize size : {QSize(1280, 800), QSize(320, 240)}) {
    frame_->resize(size);
    QCoreApplication::processEvents();
    gfx().FitToView();
    gfx().SetSteppingMode(5);
    const std::string pdf = PrintAllToPdf("all.pdf");
    EXPECT_EQ(talvtest::PdfPageCount(pdf), static_cast<int>(anchors.size()));
    EXPECT_EQ(gfx().GetCurrentPoint(), anchors.back());  // the last anchor visited
    gfx().SetSteppingMode(0);
    // Each page as a reader sees it (pdftotext's boxes, points): the title block at the top of
    // the frame of the default margins (1 inch left, 0.75 inch elsewhere), every word inside
    // that frame, the labels of the model in the print's sizes (7 to 12 points) and spread over
    // the view: the sample's labels from A10 to C60 span at least a third of the frame's width
    // and a sixth of its height (the view takes at most half of it above the grids).
    // A word's box is its face's ascent plus descent, which differ between the faces that stand
    // in for "Arial" (1.164 of the size in DejaVu Sans, 1.374 in Nimbus Sans): the size is read
    // through the face the labels resolve to on this machine.
    constexpr double kLeastLabelPoints = 7.0, kMostLabelPoints = 12.0;   // the result view's print sizes
    QFont face = oxel::ResultLabelFont(gfx().GetDisplaySettings(), 1.0);
    face.setPixelSize(1000);
    const QFontMetricsF metrics(face);
    const double box_per_point = (metrics.ascent() + metrics.descent()) / 1000.0;
    const std::vector<talvtest::PdfPageWords> pages = talvtest::PdfWords(pdf);
    ASSERT_EQ(pages.size(), anchors.size());
    for (std::size_t n = 0; n < pages.size(); ++n) {
      const talvtest::PdfPageWords& page = pages[n];
      const double left = 72, right = page.width - 54, top = 54, bottom = page.height - 54;
      bool title = false;
      double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      for (const talvtest::PdfWord& w : page.words) {
        EXPECT_GE(w.x_min, left - 0.5) << "page " << n + 1 << ": " << w.text;
        EXPECT_LE(w.x_max, right + 0.5) << "page " << n + 1 << ": " << w.text;
        EXPECT_GE(w.y_min, top - 0.5) << "page " << n + 1 << ": " << w.text;
        EXPECT_LE(w.y_max, bottom + 0.5) << "page " << n + 1 << ": " << w.text;
        title = title || (w.text == "TALV" && w.y_max < top + 40);
        for (const char* label : {"A10", "B20", "T30", "S40", "L50", "C60", "D70"})
          if (w.text == label) {
            const double points = w.Height() / box_per_point;
            EXPECT_GE(points, kLeastLabelPoints - 0.05) << label << " " << size.width();
            EXPECT_LE(points, kMostLabelPoints + 0.05) << label << " " << size.width();
            x0 = std::min(x0, w.x_min), x1 = std::max(x1, w.x_max);
            y0 = std::min(y0, w.y_min), y1 = std::max(y1, w.y_max);
          }
      }
      EXPECT_TRUE(title) << "page " << n + 1 << " " << size.width();
      EXPECT_GE(x1 - x0, (right - left) / 3) << "page " << n + 1 << " " << size.width();
      EXPECT_GE(y1 - y0, (bottom - top) / 6) << "page " << n + 1 << " " << size.width();
    }
  }
}

TEST_F(OxelCommands, OpenResultWindowsPrintTheirGridsBelowTheView) {
  PicturesWithoutTitleBlock();
  frame_->Tiling().autoTile = false;
  frame_->View()->Widget()->resize(1000, 500);
  uilib::BitmapSettings options;
  options.width = 800;
  options.font_scale = 10;
  frame_->ResultManager()->DestroyAllForms();
  const QImage plain = frame_->BitmapOf(options);
  EXPECT_EQ(plain.height(), 401);
  frame_->RunCommand(oxel::kCmdAnchorResults);
  ASSERT_NE(frame_->ResultManager()->resultSet(1)->form(), nullptr);
  const QImage withGrid = frame_->BitmapOf(options);
  EXPECT_EQ(withGrid.width(), 801);
  ASSERT_GT(withGrid.height(), 401 + 40);
  int dark = 0;  // the grid's frame and texts below the view
  for (int y = 402; y < withGrid.height(); ++y)
    for (int x = 0; x < withGrid.width(); ++x)
      if (qGray(withGrid.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 100);

  // Printed, every anchor's page carries the grid under the view: one page each as long as it fits.
  gfx().SetSteppingMode(5);
  const std::string pdf = PrintAllToPdf("grids.pdf");
  EXPECT_GE(talvtest::PdfPageCount(pdf), static_cast<int>(oxel::CMainFrame::PrintAllPoints(5).size()));
  gfx().SetSteppingMode(0);
}

TEST_F(OxelCommands, ABitmapOnTheClipboard) {
  PicturesWithoutTitleBlock();
  frame_->View()->Widget()->resize(1000, 500);
  frame_->ResultManager()->DestroyAllForms();  // the view alone, no grids below it
  uilib::BitmapSettings options;
  options.copy_to_clipboard = 1;
  options.width = 800;
  ASSERT_TRUE(frame_->OutputBitmap(options));
  const QImage image = QGuiApplication::clipboard()->image();
  EXPECT_EQ(image.width(), 801);
  EXPECT_EQ(image.height(), 401);
  EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::white));  // no "Black": a white background
}
}  // namespace

namespace {

// The word processor's calls, as the export makes them.
struct RecordingWord : oxel::WordProcessor {
  struct Log {
    bool connects = true, opens = true, writes = true;
    int failAt = -1;  // the picture that cannot be added
    std::string opened;
    int pictures = 0;
    QSize size;
    QImage first;  // the first picture added
    std::vector<QImage> all;  // every picture added, in order
    bool finished = false, abandoned = false;
    std::vector<std::string> progress;
  };
  explicit RecordingWord(Log& log) : log_(log) {}
  bool Connect() override { return log_.connects; }
  bool Open(const std::string& path) override {
    log_.opened = path;
    return log_.opens;
  }
  bool AddPicture(const QImage& picture) override {
    if (log_.pictures == log_.failAt) return false;
    if (log_.pictures == 0) log_.first = picture;
    log_.all.push_back(picture);
    ++log_.pictures;
    log_.size = picture.size();
    return true;
  }
  bool Finish() override {
    log_.finished = true;
    return log_.writes;
  }
  void Abandon() override { log_.abandoned = true; }
  void ShowProgress(const std::string& text) override { log_.progress.push_back(text); }
  Log& log_;
};

TEST_F(OxelCommands, SaveAllToWordPutsOnePicturePerConstraintIntoTheDocument) {
  EXPECT_EQ(oxel::WordDocumentName("JOB", 5), "JOB_Anchors.docx");
  EXPECT_EQ(oxel::WordDocumentName("JOB", 0), "JOB_Constraints.docx");
  RecordingWord::Log log;
  const auto previous = oxel::SetWordProcessorFactory([&log] { return std::make_unique<RecordingWord>(log); });
  frame_->View()->Widget()->resize(1000, 500);
  gfx().SetSteppingMode(6);
  Script([](CTableDialog& dlg) { dlg.SendCommand(uilib::kIdOk); });
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->Action(oxel::kCmdSaveAllWord)->isEnabled());
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  const std::vector<int> constraints = oxel::CMainFrame::PrintAllPoints(6);
  EXPECT_EQ(log.pictures, static_cast<int>(constraints.size()));
  EXPECT_TRUE(log.finished);
  ASSERT_EQ(log.progress.size(), constraints.size() + 1);
  EXPECT_EQ(log.progress[0], "Initialising");
  EXPECT_EQ(log.progress[1].rfind("Label ", 0), 0u);
  EXPECT_NE(log.opened.find("_Constraints.docx"), std::string::npos);
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(9));
  // A word processor that cannot start: message 7 and no document.
  log = {};
  log.connects = false;
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(7));
  EXPECT_TRUE(log.opened.empty());
  // A document that cannot be opened: message 8 and no picture.
  log = {};
  log.opens = false;
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(8));
  EXPECT_EQ(log.pictures, 0);
  // A picture that cannot be added: message 8, nothing written, never message 9.
  log = {};
  log.failAt = 1;
  ui.Clear();
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  EXPECT_TRUE(log.abandoned);
  EXPECT_FALSE(log.finished);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(8));
  // A document that cannot be written: message 8.
  log = {};
  log.writes = false;
  ui.Clear();
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  EXPECT_TRUE(log.finished);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(8));
  oxel::SetWordProcessorFactory(previous);
  gfx().SetSteppingMode(0);
}

// The pixels of a picture in each slot colour of a map, by slot (slots sharing a colour with the
// background are left out).
std::map<int, int> SlotPixels(const QImage& image, const uilib::ColourMapList::SlotMap& map, QRgb background) {
  std::map<QRgb, int> slot_of;
  for (const auto& [slot, colour] : map)
    if (oxel::ToQColor(colour).rgb() != background) slot_of.emplace(oxel::ToQColor(colour).rgb(), slot);
  std::map<int, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (auto it = slot_of.find(image.pixel(x, y) | 0xFF000000u); it != slot_of.end()) ++counts[it->second];
  return counts;
}

// Slots of the map with at least 20 pixels in the picture.
int SlotsShown(const QImage& image, const uilib::ColourMapList::SlotMap& map, QRgb background) {
  int n = 0;
  for (const auto& [slot, pixels] : SlotPixels(image, map, background)) n += pixels >= 20;
  return n;
}

// Bitmaps, printed pages and the word processor's pictures of the sample are drawn in the map
// "Print" on white: its pipe colour and at least two label colours besides, and not one pixel of
// the screen's light colours; a bitmap that keeps the black background is drawn in "Screen".
TEST_F(OxelCommands, PicturesOnWhiteAreDrawnInThePrintMap) {
  PicturesWithoutTitleBlock();
  const uilib::ColourMapList maps;  // what the frame read: the user's copy or the shipped file
  const auto* print = maps.GetMap(uilib::kPrintMap);
  const auto* screen = maps.GetMap(uilib::kScreenMap);
  ASSERT_NE(print, nullptr);
  ASSERT_NE(screen, nullptr);
  // The screen's coloured slots (a grey could also be an edge of black text on white).
  uilib::ColourMapList::SlotMap coloured;
  for (const auto& [slot, c] : *screen)
    if (!((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF))) coloured[slot] = c;
  const QRgb white = QColor(Qt::white).rgb(), black = oxel::ToQColor(uilib::ViewBackgroundColour).rgb();
  frame_->View()->Widget()->resize(1000, 500);
  frame_->ResultManager()->DestroyAllForms();
  uilib::BitmapSettings options;
  options.width = 1000;
  const QImage bitmap = frame_->BitmapOf(options);
  EXPECT_EQ(QColor(bitmap.pixel(0, 0)), QColor(Qt::white));
  EXPECT_GE(SlotsShown(bitmap, *print, white), 3);
  EXPECT_GT(SlotPixels(bitmap, *print, white)[7], 100);  // the pipe centre-lines
  EXPECT_TRUE(SlotPixels(bitmap, coloured, white).empty());
  // The view on screen is back in "Screen" afterwards.
  EXPECT_EQ(gfx().GetColour(7), screen->at(7));

  options.black_background = 1;
  const QImage dark = frame_->BitmapOf(options);
  EXPECT_GE(SlotsShown(dark, *screen, black), 3);

  // A printed page: the view drawn through the print layout of the settings (map "Print"),
  // onto a white page.
  uilib::PrintViewSettings settings;
  ASSERT_EQ(settings.colour_map, "Print");
  settings.show_border = false;
  uilib::PrintLayout layout(settings);
  QImage page(1100, 850, QImage::Format_RGB32);
  page.fill(Qt::white);
  const uilib::ColourRef screenBackground = uilib::ViewBackgroundColour;
  uilib::ViewBackgroundColour = 0xFFFFFF;  // as printing sets it for the page
  layout.device = &page;
  layout.page_width = page.width();
  layout.page_height = page.height();
  layout.ComputePrintArea();
  {
    QPainter painter(&page);
    oxel::CResultView& view = *frame_->View();
    view.outputDC = &painter;
    view.printLayout = &layout;
    view.PrepareOutput(0);
    EXPECT_EQ(gfx().GetColour(7), print->at(7));
    view.DrawForOutput(painter);
    view.RestoreScreenView();
    view.outputDC = nullptr;
    view.printLayout = nullptr;
  }
  uilib::ViewBackgroundColour = screenBackground;
  EXPECT_EQ(gfx().GetColour(7), screen->at(7));
  EXPECT_GE(SlotsShown(page, *print, white), 3);
  EXPECT_TRUE(SlotPixels(page, coloured, white).empty());

  // The word processor's pictures.
  RecordingWord::Log log;
  const auto previous = oxel::SetWordProcessorFactory([&log] { return std::make_unique<RecordingWord>(log); });
  gfx().SetSteppingMode(5);
  Script([](CTableDialog& dlg) { dlg.SendCommand(uilib::kIdOk); });
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  oxel::SetWordProcessorFactory(previous);
  gfx().SetSteppingMode(0);
  ASSERT_GT(log.pictures, 0);
  EXPECT_GE(SlotsShown(log.first, *print, white), 3);
  EXPECT_TRUE(SlotPixels(log.first, coloured, white).empty());
}

// "Save all to Word" in stepping mode 5 with the dialog's width and font scale, into a recording
// word processor.
class OxelWordPictures : public OxelCommands {
 protected:
  RecordingWord::Log WordPicturesOfAnchors(int width, int fontScale) {
    RecordingWord::Log log;
    const auto previous = oxel::SetWordProcessorFactory([&log] { return std::make_unique<RecordingWord>(log); });
    gfx().SetSteppingMode(5);
    Script([width, fontScale](CTableDialog& dlg) {
      dlg.SetText(1276, std::to_string(width));
      dlg.SetText(3004, std::to_string(fontScale));
      dlg.SendCommand(uilib::kIdOk);
    });
    frame_->RunCommand(oxel::kCmdSaveAllWord);
    oxel::SetWordProcessorFactory(previous);
    gfx().SetSteppingMode(0);
    return log;
  }
};

// Dark pixels in the upper left corner of a picture, where the legends are written.
int DarkPixelsTopLeft(const QImage& image) {
  int n = 0;
  for (int y = 0; y < std::min(image.height(), 90); ++y)
    for (int x = 0; x < std::min(image.width(), 260); ++x) n += qGray(image.pixel(x, y)) < 100;
  return n;
}

// The displaced-shape legend of a bitmap and of a word-processor picture on white is written in
// black: its title and the shape's name add dark text to the corner.
TEST_F(OxelWordPictures, TheDisplacedShapeLegendOfAPictureOnWhiteIsBlack) {
  PicturesWithoutTitleBlock();
  frame_->SwitchView(oxel::kCmdCentreLine);
  auto* view = dynamic_cast<oxel::CChildView*>(frame_->View());
  ASSERT_NE(view, nullptr);
  view->Widget()->resize(1000, 500);
  frame_->ResultManager()->DestroyAllForms();
  auto& params = *oxfw::Data::ShapesParams;
  const bool display = params.display, animate = params.animate;
  const std::vector<bool> shown = params.loadcaseShown;
  uilib::BitmapSettings options;
  options.width = 1000;
  params.display = false;
  view->BuildShapes();
  const int without = DarkPixelsTopLeft(frame_->BitmapOf(options));
  oxeltest::ShowOneStillShape(params, 0);
  view->BuildShapes();
  ASSERT_EQ(view->Shapes().size(), 1u);
  const QImage with = frame_->BitmapOf(options);
  EXPECT_GT(DarkPixelsTopLeft(with), without + 40);
  // Not one pixel of the shape's screen colour in the legend's name line.
  const QColor shape = oxel::ToQColor(view->Shapes()[0].colour);
  int coloured = 0;
  for (int y = 18; y < 60; ++y)
    for (int x = 0; x < 40; ++x) coloured += QColor(with.pixel(x, y)) == shape;
  EXPECT_EQ(coloured, 0);
  // Beside the name a short line in the shape's colour says which line is which.
  int sample = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 260; ++x) sample += QColor(with.pixel(x, y)) == shape;
  EXPECT_GT(sample, 20);

  const RecordingWord::Log log = WordPicturesOfAnchors(1000, 28);
  ASSERT_GT(log.pictures, 0);
  EXPECT_GT(DarkPixelsTopLeft(log.first), without + 40);
  params.display = display;
  params.animate = animate;
  params.loadcaseShown = shown;
  view->BuildShapes();
}

// The grids below a word-processor picture keep their text size on the page: a picture three
// times the page's width gets grids about three times as high (their spacing between the grids
// stays), not grids that shrink to a third on the page.
TEST_F(OxelWordPictures, TheGridsOfAWordPictureKeepTheirSizeOnThePage) {
  frame_->Tiling().autoTile = false;
  frame_->View()->Widget()->resize(1000, 500);
  frame_->ResultManager()->DestroyAllForms();
  frame_->RunCommand(oxel::kCmdAnchorResults);
  ASSERT_TRUE(oxfw::HasPrintedForms(*frame_->ResultManager()));
  const int page = oxrep::PicturePageWidthPixels();
  // The grids' share of a picture of the width, as the page shows it.
  const auto gridShare = [](const QImage& image) {
    const int view = (image.width() - 1) * 500 / 1000 + 1;
    return static_cast<double>(image.height() - view) / image.width();
  };
  uilib::BitmapSettings options;
  options.font_scale = 10;
  options.width = page - 1;
  const double atPageSize = gridShare(frame_->BitmapOf(options, page));
  ASSERT_GT(atPageSize, 0.05);
  options.width = 3 * page - 1;
  EXPECT_GT(gridShare(frame_->BitmapOf(options, page)), 0.6 * atPageSize);

  const RecordingWord::Log log = WordPicturesOfAnchors(3 * page - 1, 10);
  ASSERT_GT(log.pictures, 0);
  EXPECT_EQ(log.first.width(), 3 * page);
  EXPECT_GT(gridShare(log.first), 0.6 * atPageSize);
}

// The pixels of a picture in one of the high table's ranked band colours (on white: the bands'
// own colours; "Not ranked" left out, its grey that of the texts' edges).
bool InRankedBand(const QColor& c) {
  for (const oxfw::ColourBand& b : oxfw::HighColoursLegend.bands) {
    if (b.colour == oxfw::kUnrankedColour) continue;
    const QColor band = oxel::ToQColor(b.colour);
    if (std::abs(c.red() - band.red()) + std::abs(c.green() - band.green()) + std::abs(c.blue() - band.blue()) < 60)
      return true;
  }
  return false;
}

// The median length, in points on the page, of the runs along the rows of pixels in a ranked
// band's colour within `area` of a picture whose pixels are `points` points on the page.
double MedianBandRun(const QImage& image, QRect area, double points) {
  std::vector<int> runs;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int run = 0;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
      if (x <= area.right() && InRankedBand(image.pixelColor(x, y))) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
  }
  if (runs.empty()) return 0.0;
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2] * points;
}

// Rows of the top of a picture dark across nine tenths of its width or more (the title block's
// rules), counted once for each run of such rows.
int TitleRules(const QImage& image) {
  int rules = 0;
  bool inRule = false;
  for (int y = 0; y < std::min(image.height(), 900); ++y) {
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    const bool rule = dark >= 0.9 * image.width();
    rules += rule && !inRule;
    inRule = rule;
  }
  return rules;
}

// "Save all to Word" in the high table's colours draws its pictures as the printed view is:
// their coloured pipes as wide on the page as on the printed page ("Line thickness" 3 on both:
// 2.25 points), the model fitted clear of the legend, which is as large on the page as the
// window's; and every picture, those that carry on an anchor's grids too, under its title block
// and location line.
TEST_F(OxelWordPictures, WordPicturesAreDrawnAsPrintedTitledAndClearOfTheLegend) {
  auto* view = CentreLineView(QSize(1000, 500));
  ASSERT_NE(view, nullptr);
  frame_->Tiling().autoTile = false;
  frame_->ResultManager()->DestroyAllForms();
  ASSERT_NE(ColourModelOfB313Table(), nullptr);
  uilib::PrintViewSettings print, pictures;
  print.Load("OXEL", true);
  print.line_thickness = 3;
  print.Save("OXEL");
  pictures.Load("OXEL", false);
  pictures.line_thickness = 3;
  pictures.show_border = false;
  pictures.Save("OXEL");
  const std::string pdf = PrintViewToPdf(print, "printed.pdf");
  ASSERT_FALSE(pdf.empty());
  const QImage page(QString::fromStdString(talvtest::PdfPagePicture(pdf, 1, 288)));  // 4 pixels a point
  ASSERT_FALSE(page.isNull());
  const double printed = MedianBandRun(page, page.rect(), 0.25);
  ASSERT_GT(printed, 1.0);

  const RecordingWord::Log log = WordPicturesOfAnchors(2500, 28);
  ASSERT_GT(log.pictures, 0);
  const QImage& picture = log.first;
  long long cx = 0, cy = 0;
  oxrep::PictureExtent(picture.width(), picture.height(), cx, cy);
  const double points = cx / 12700.0 / picture.width();  // 12700 EMU a point
  const QRect viewArea(0, 0, picture.width(), picture.width() * 500 / 1000);
  EXPECT_GE(MedianBandRun(picture, viewArea, points), 0.9 * printed);
  // The legend, laid out as the picture's texts are drawn (their size kept on the page), covers
  // no coloured pipe.
  const double fontScale = uilib::ViewFontScale;
  uilib::ViewFontScale = std::max(2.8, static_cast<double>(picture.width()) / oxrep::PicturePageWidthPixels());
  const oxel::ColourLegendLayout l =
      oxel::LayOutColourLegend(oxel::ResultLabelFont(gfx().GetDisplaySettings(), 1.0), &picture, viewArea.size());
  uilib::ViewFontScale = fontScale;
  int covered = 0;
  for (int y = l.area.top(); y <= l.area.bottom(); ++y)
    for (int x = l.area.left() + l.line; x <= l.area.right(); ++x) covered += InRankedBand(picture.pixelColor(x, y));
  EXPECT_EQ(covered, 0);

  // With the title block and the anchors' grids, which go on in further pictures.
  pictures.show_border = pictures.show_header = pictures.show_location = true;
  pictures.Save("OXEL");
  frame_->RunCommand(oxel::kCmdAnchorResults);
  frame_->RunCommand(oxel::kCmdPipePointResults);
  const RecordingWord::Log titled = WordPicturesOfAnchors(2500, 28);
  ASSERT_GT(titled.all.size(), oxel::CMainFrame::PrintAllPoints(5).size());
  for (std::size_t k = 0; k < titled.all.size(); ++k) EXPECT_GE(TitleRules(titled.all[k]), 3) << k;
}

// A high table of 60 positions of which the sample fills fewer prints its filled rows only: the
// rank numbers in the row headings (left of the "Branch" heading) run from 1 to the number of
// filled positions. On paper every word is at least 5 points high.
TEST_F(OxelCommands, APrintedHighTableLeavesOutItsEmptyPositions) {
  frame_->ResultManager()->DestroyAllForms();
  oxfam::SetTableDialog([](oxfw::CHighTable& table, const oxfam::TableDialogSpec&) {
    table.entryCount = 60;
    return true;
  });
  oxfw::CHighManager* high = frame_->ResultManager()->highManager();
  ASSERT_NE(high, nullptr);
  high->SetActive(3);
  oxfam::SetTableDialog({});
  ASSERT_NE(high->form(), nullptr);
  int filled = 0;
  while (filled < 60 && high->activeTable()->entries[static_cast<std::size_t>(filled)].point != -1) ++filled;
  ASSERT_GT(filled, 0);
  ASSERT_LT(filled, 60);
  const std::string pdf = dir_->file("high.pdf");
  ASSERT_TRUE(oxfw::PrintFormsToPdf(*frame_->ResultManager(), pdf));
  int ranks = 0, largest = 0;
  for (const talvtest::PdfPageWords& page : talvtest::PdfWords(pdf)) {
    double branch = -1;
    for (const talvtest::PdfWord& w : page.words) {
      EXPECT_GE(w.Height(), 5.0) << w.text;
      if (w.text == "Branch") branch = w.x_min;
    }
    for (const talvtest::PdfWord& w : page.words)
      if (branch > 0 && w.x_max < branch && !w.text.empty() &&
          w.text.find_first_not_of("0123456789") == std::string::npos) {
        ++ranks;
        largest = std::max(largest, std::stoi(w.text));
      }
  }
  EXPECT_EQ(ranks, filled);
  EXPECT_EQ(largest, filled);
  high->CloseForm();
}

// The high table's "Colour Model": the centre-line view draws each pipe in the colours of its
// ends' ranks, the top-ranked end in the top colour, with the legend's swatches at the upper
// right; a bitmap on white writes the legend's texts in black; closing the table ends it.
TEST_F(OxelCommands, TheModelInTheHighTablesColoursWithItsLegend) {
  auto* view = CentreLineView(QSize(1000, 600));
  ASSERT_NE(view, nullptr);
  oxfam::SetTableDialog([](oxfw::CHighTable&, const oxfam::TableDialogSpec&) { return true; });
  oxfw::CHighManager* high = frame_->ResultManager()->highManager();
  ASSERT_NE(high, nullptr);
  ASSERT_NE(high->table(3), nullptr);
  high->SetActive(3);
  oxfam::SetTableDialog({});
  ASSERT_NE(high->form(), nullptr);
  const oxfw::HighTableEntry top = high->activeTable()->entries[0];
  ASSERT_GE(top.pipe, 0);
  const QImage plain = view->RenderImage(QSize(1000, 600));
  high->form()->OnCommand(oxfw::kCmdColourModel);
  ASSERT_TRUE(oxfw::HighColoursShown);
  const QImage coloured = view->RenderImage(QSize(1000, 600));
  // Near the top entry's point the line is in (or close to) the top colour.
  const uilib::ScreenPoint at = uilib::WorldToScreen(gfx().GetPointCoordinates(top.point));
  const QColor topColour = oxel::ToQColor(oxfw::RankedColour(1.0));
  int near = 0;
  for (int y = at.y - 6; y <= at.y + 6; ++y)
    for (int x = at.x - 6; x <= at.x + 6; ++x) {
      if (!coloured.rect().contains(x, y)) continue;
      const QColor c = coloured.pixelColor(x, y);
      near += std::abs(c.red() - topColour.red()) < 30 && std::abs(c.green() - topColour.green()) < 30 &&
              std::abs(c.blue() - topColour.blue()) < 30;
    }
  EXPECT_GT(near, 0);
  // Every band's swatch in the upper half, and none of them before.
  const auto has = [](const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height() / 2; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
  };
  ASSERT_GE(oxfw::HighColoursLegend.bands.size(), 2u);
  for (const oxfw::ColourBand& b : oxfw::HighColoursLegend.bands) {
    EXPECT_TRUE(has(coloured, oxel::ToQColor(b.colour))) << b.text;
    EXPECT_FALSE(has(plain, oxel::ToQColor(b.colour))) << b.text;
  }
  // A bitmap on white: the swatches and black texts beside them.
  uilib::BitmapSettings options;
  options.width = 999;
  frame_->ResultManager()->DestroyAllForms();
  high->SetActive(3);
  high->form()->OnCommand(oxfw::kCmdColourModel);
  frame_->Tiling().autoTile = false;
  const QImage bitmap = frame_->BitmapOf(options);
  EXPECT_TRUE(has(bitmap, oxel::ToQColor(oxfw::HighColoursLegend.bands[0].colour)));
  int dark = 0;  // the legend's title and texts right of the swatches
  for (int y = 0; y < 150; ++y)
    for (int x = bitmap.width() - 300; x < bitmap.width(); ++x) dark += qGray(bitmap.pixel(x, y)) < 80;
  EXPECT_GT(dark, 100);
  high->CloseForm();
  EXPECT_FALSE(oxfw::HighColoursShown);
}

// The pixels a quarter of the way along each straight pipe from a point, by the pipe's index.
std::map<int, QColor> ColoursNearPoint(const QImage& image, int point) {
  auto& gfx = oxfw::GetGfxInterface();
  std::map<int, QColor> out;
  for (int i = 0; i < gfx.GetPipeCount(); ++i) {
    results::ResultPipe pipe;
    if (!gfx.GetPipe(i, pipe) || pipe.type != 1 || (pipe.point1 != point && pipe.point2 != point)) continue;
    const uilib::Vector3D at = gfx.GetPointCoordinates(point);
    const uilib::Vector3D far = gfx.GetPointCoordinates(pipe.point1 == point ? pipe.point2 : pipe.point1);
    const uilib::ScreenPoint s = uilib::WorldToScreen(at + (far - at) * 0.25);
    if (image.rect().contains(s.x, s.y)) out[i] = image.pixelColor(s.x, s.y);
  }
  return out;
}

// In the high table's colours each pipe end at the tee T30 is drawn in the band of its own
// entry (or unranked, when the table holds none of it), not in the colour of the point's
// highest entry: the drain's end there ranks far below the run's.
TEST_F(OxelCommands, EachPipeEndAtATeeIsDrawnInItsOwnBand) {
  auto* view = CentreLineView(QSize(1000, 600));
  ASSERT_NE(view, nullptr);
  oxfw::CHighManager* high = ColourModelOfB313Table();
  ASSERT_NE(high, nullptr);
  const int tee = LabelPoint("T30");
  ASSERT_GE(tee, 0);
  const oxfw::CHighTable& table = *high->activeTable();
  const int n = table.entryCount;
  double largest = -9e20;
  for (int k = 0; k < n; ++k) largest = std::max(largest, table.entries[static_cast<std::size_t>(k)].value);
  // The band of a pipe's own first entry at the tee, and of the tee's highest entry.
  const auto own = [&](int pipe) {
    for (int k = 0; k < n; ++k) {
      const oxfw::HighTableEntry& e = table.entries[static_cast<std::size_t>(k)];
      if (e.point == tee && e.pipe == pipe) return oxel::ToQColor(oxfw::BandColour(e.value, largest, 1.0));
    }
    return oxel::ToQColor(oxfw::kUnrankedColour);
  };
  QColor highest = oxel::ToQColor(oxfw::kUnrankedColour);
  for (int k = n - 1; k >= 0; --k)
    if (table.entries[static_cast<std::size_t>(k)].point == tee)
      highest = oxel::ToQColor(oxfw::BandColour(table.entries[static_cast<std::size_t>(k)].value, largest, 1.0));
  const std::map<int, QColor> drawn = ColoursNearPoint(view->RenderImage(QSize(1000, 600)), tee);
  ASSERT_GE(drawn.size(), 2u);
  int apart = 0;
  for (const auto& [pipe, colour] : drawn) {
    EXPECT_EQ(colour, own(pipe)) << pipe;
    apart += own(pipe) != highest;
  }
  EXPECT_GT(apart, 0);
  high->CloseForm();
}

// The window position of the middle of the first few straight pipes that are not the current
// one, inside a picture of `size`.
std::vector<QPoint> StraightPipeMiddles(QSize size, int most = 6) {
  auto& gfx = oxfw::GetGfxInterface();
  int point = -1, current = -1;
  gfx.GetCurrentPosition(point, current);
  std::vector<QPoint> middles;
  for (int i = 0; i < gfx.GetPipeCount() && static_cast<int>(middles.size()) < most; ++i) {
    results::ResultPipe pipe;
    if (i == current || !gfx.GetPipe(i, pipe) || pipe.type != 1) continue;
    const uilib::Vector3D a = gfx.GetPointCoordinates(pipe.point1), b = gfx.GetPointCoordinates(pipe.point2);
    const uilib::ScreenPoint m = uilib::WorldToScreen((a + b) * 0.5);
    if (m.x < 10 || m.y < 10 || m.x >= size.width() - 10 || m.y >= size.height() - 10) continue;
    middles.emplace_back(m.x, m.y);
  }
  return middles;
}

// The darkest pixel within `reach` pixels of p (its grey level).
int DarkestNear(const QImage& image, QPoint p, int reach = 2) {
  int darkest = 255;
  for (int y = p.y() - reach; y <= p.y() + reach; ++y)
    for (int x = p.x() - reach; x <= p.x() + reach; ++x)
      if (image.rect().contains(x, y)) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// The pixel within `reach` of p that stands out most from the background (the background itself
// when none does).
QColor InkNear(const QImage& image, QPoint p, const QColor& background, int reach = 1) {
  QColor best = background;
  double most = 1.0;
  for (int y = p.y() - reach; y <= p.y() + reach; ++y)
    for (int x = p.x() - reach; x <= p.x() + reach; ++x) {
      if (!image.rect().contains(x, y)) continue;
      const QColor c = image.pixelColor(x, y);
      if (const double k = uilib::Contrast(c, background); k > most) most = k, best = c;
    }
  return best;
}

// The current pipe: the window positions a quarter along it and a pixel square to it there.
struct CurrentPipePlace {
  QPoint quarter;
  QPointF across;  // unit, square to the pipe on the screen
  int pipe = -1;
};
bool PlaceOfCurrentPipe(CurrentPipePlace& out) {
  auto& gfx = oxfw::GetGfxInterface();
  int point = -1;
  gfx.GetCurrentPosition(point, out.pipe);
  results::ResultPipe pipe;
  if (!gfx.GetPipe(out.pipe, pipe) || pipe.type != 1) return false;
  const uilib::ScreenPoint a = uilib::WorldToScreen(gfx.GetPointCoordinates(pipe.point1));
  const uilib::ScreenPoint b = uilib::WorldToScreen(gfx.GetPointCoordinates(pipe.point2));
  out.quarter = QPoint((3 * a.x + b.x) / 4, (3 * a.y + b.y) / 4);
  const QPointF d(b.x - a.x, b.y - a.y);
  const double length = std::hypot(d.x(), d.y());
  if (length < 40) return false;
  out.across = QPointF(-d.y() / length, d.x() / length);
  return true;
}

// On any background (a light grey, a mid grey, black, white) the current pipe is told apart:
// drawn plain, in a colour that reads there and that no other pipe takes; in the high table's
// colours, outlined in the text colour of the background with its own band kept inside, and the
// pipes the table does not rank ("Not ranked") in a colour that reads there.
TEST_F(OxelCommands, TheCurrentPipeAndTheUnrankedPipesShowOnAnyBackground) {
  const QSize size(1000, 600);
  auto* view = CentreLineView(size);
  ASSERT_NE(view, nullptr);
  frame_->Tiling().autoTile = false;
  gfx().MoveToPoint(LabelPoint("A10"));  // on the pipe from A10 to B20
  CurrentPipePlace current;
  ASSERT_TRUE(PlaceOfCurrentPipe(current));
  const std::vector<QPoint> others = StraightPipeMiddles(size);
  ASSERT_FALSE(others.empty());
  const uilib::ColourRef screen = uilib::ViewBackgroundColour;
  for (const uilib::ColourRef background : {uilib::MakeRgb(0xd3, 0xd3, 0xd3), uilib::MakeRgb(0x80, 0x80, 0x80),
                                            uilib::MakeRgb(0, 0, 0), uilib::MakeRgb(255, 255, 255)}) {
    uilib::ViewBackgroundColour = background;
    const QColor back = oxel::ToQColor(background);
    SCOPED_TRACE(back.name().toStdString());
    const QImage plain = view->RenderImage(size);
    const QColor mark = InkNear(plain, current.quarter, back);
    EXPECT_GE(uilib::Contrast(mark, back), uilib::kLeastReadableContrast);
    for (QPoint m : others) EXPECT_NE(InkNear(plain, m, back), mark) << m.x() << "," << m.y();

    oxfw::CHighManager* high = ColourModelOfB313Table();
    ASSERT_NE(high, nullptr);
    const QImage coloured = view->RenderImage(size);
    const QColor band = oxel::BandColourOnView(oxfw::HighPipeStartColours[static_cast<std::size_t>(current.pipe)]);
    EXPECT_EQ(coloured.pixelColor(current.quarter), band);
    // Out from the pipe's middle on either side, the outline before the background.
    for (const double side : {1.0, -1.0}) {
      bool outlined = false;
      for (int k = 1; k <= 6 && !outlined; ++k)
        outlined = coloured.pixelColor((QPointF(current.quarter) + side * k * current.across).toPoint()) ==
                   oxel::ModelColoursHighlight();
      EXPECT_TRUE(outlined) << side;
    }
    // The unranked pipes read on the background.
    int unranked = 0;
    for (int i = 0; i < gfx().GetPipeCount(); ++i) {
      results::ResultPipe pipe;
      if (i == current.pipe || !gfx().GetPipe(i, pipe) || pipe.type != 1 ||
          oxfw::HighPipeStartColours[static_cast<std::size_t>(i)] != oxfw::kUnrankedColour)
        continue;
      const uilib::ScreenPoint a = uilib::WorldToScreen(gfx().GetPointCoordinates(pipe.point1));
      const uilib::ScreenPoint b = uilib::WorldToScreen(gfx().GetPointCoordinates(pipe.point2));
      const QPoint q((3 * a.x + b.x) / 4, (3 * a.y + b.y) / 4);
      EXPECT_GE(uilib::Contrast(InkNear(coloured, q, back), back), uilib::kLeastReadableContrast) << i;
      ++unranked;
    }
    EXPECT_GT(unranked, 0);
    high->CloseForm();
  }
  uilib::ViewBackgroundColour = screen;
}

// Options > Background colour... white with the shipped screen map (made for black: its pipes
// and labels white): the pipes and the labels take black, and the legend of the high table's
// colours writes its texts in black too, on the screen and in a bitmap that keeps the background.
TEST_F(OxelCommands, OnAWhiteBackgroundThePipesAndTextsRead) {
  auto* view = CentreLineView(QSize(1000, 600));
  ASSERT_NE(view, nullptr);
  uilib::ViewBackgroundColour = 0xFFFFFF;
  ASSERT_EQ(gfx().GetColour(7), 0x000000u);  // the screen map's white pipes, black on white
  const QImage image = view->RenderImage(QSize(1000, 600));
  const std::vector<QPoint> middles = StraightPipeMiddles(image.size());
  ASSERT_FALSE(middles.empty());
  for (QPoint m : middles) EXPECT_LT(DarkestNear(image, m), 80) << m.x() << "," << m.y();
  // The labels' texts: dark pixels right of and below a label's point, where its text stands.
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 80;
  EXPECT_GT(dark, 500);
  // The legend of the colours in black on white, on the screen and in a bitmap keeping it.
  oxfw::CHighManager* high = ColourModelOfB313Table();
  ASSERT_NE(high, nullptr);
  frame_->Tiling().autoTile = false;
  uilib::BitmapSettings keep;
  keep.width = 999;
  keep.black_background = 1;
  PicturesWithoutTitleBlock();
  for (const QImage& picture : {view->RenderImage(QSize(1000, 600)), frame_->BitmapOf(keep)}) {
    // The first band's swatch: a block of 6 x 6 pixels of its colour near the top (a pipe in
    // that colour is 3 pixels wide); its outline, left of it, and its text, right of it, are
    // in the text colour, black.
    const QColor band = oxel::ToQColor(oxfw::HighColoursLegend.bands[0].colour);
    const auto block = [&](int x0, int y0) {
      for (int y = y0; y < y0 + 6; ++y)
        for (int x = x0; x < x0 + 6; ++x)
          if (!picture.rect().contains(x, y) || picture.pixelColor(x, y) != band) return false;
      return true;
    };
    QPoint swatch(-1, -1);
    for (int y = 0; y < 400 && swatch.x() < 0; ++y)
      for (int x = 0; x < picture.width() && swatch.x() < 0; ++x)
        if (block(x, y)) swatch = QPoint(x, y);
    ASSERT_GE(swatch.x(), 0) << band.red() << " " << band.green() << " " << band.blue();
    EXPECT_LT(qGray(picture.pixel(swatch.x() - 1, swatch.y() + 3)), 80);
    int textDark = 0;
    for (int y = swatch.y() - 4; y < swatch.y() + 10; ++y)
      for (int x = swatch.x() + 12; x < std::min(picture.width(), swatch.x() + 120); ++x)
        textDark += qGray(picture.pixel(x, y)) < 80;
    EXPECT_GT(textDark, 15);
  }
  high->CloseForm();
  uilib::ViewBackgroundColour = 0;
}

// The legend of the colours stands clear of the pipes it describes: turning the colours on
// refits the model beside the legend where the legend would cover a pipe, and Fit keeps the
// strip free; where the legend covers nothing the camera stays as the user left it.
TEST_F(OxelCommands, TheColourLegendStandsClearOfThePipes) {
  const QSize size(450, 600);
  auto* view = CentreLineView(size);
  ASSERT_NE(view, nullptr);
  frame_->Tiling().autoTile = false;
  // Pixels of a colour (not a grey) in the legend's area, its swatches' column left out: on the
  // black background the legend's texts are white and grey, the ranked pipes coloured.
  const auto covered = [&] {
    const QImage image = view->RenderImage(size);
    const oxel::ColourLegendLayout l =
        oxel::LayOutColourLegend(oxel::ResultLabelFont(gfx().GetDisplaySettings(), 1.0), &image, size);
    int n = 0;
    for (int y = l.area.top(); y <= l.area.bottom(); ++y)
      for (int x = l.area.left() + l.line; x <= l.area.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
      }
    return n;
  };
  // Moves the model so that the tee T30, where three ranked pipes meet, stands at the middle of the
  // legend's area: its pipes then run under the legend whatever the size the label font gives it.
  const auto teeUnderTheLegend = [&] {
    const QImage image = view->RenderImage(size);
    const QRect area =
        oxel::LayOutColourLegend(oxel::ResultLabelFont(gfx().GetDisplaySettings(), 1.0), &image, size).area;
    int tee = -1;
    for (int i = 0; i < gfx().GetLabelCount(); ++i) {
      results::ResultLabel label;
      if (gfx().GetLabel(i, label) && label.text == "T30") tee = label.point;
    }
    ASSERT_GE(tee, 0);
    const uilib::Vector3D at = gfx().GetPointCoordinates(tee);
    uilib::Viewport& vp = uilib::ViewCamera().viewport;
    const double perUnit = vp.GetScale() / uilib::ViewUnits * vp.GetZoom();
    const uilib::ScreenPoint seen = uilib::WorldToScreen(at);
    vp.Pan(-(area.center().x() - seen.x) / perUnit, (area.center().y() - seen.y) / perUnit);
    const uilib::ScreenPoint moved = uilib::WorldToScreen(at);
    ASSERT_LE(std::abs(moved.x - area.center().x()) + std::abs(moved.y - area.center().y()), 2);
  };
  oxfw::CHighManager* high = ColourModelOfB313Table();
  ASSERT_NE(high, nullptr);
  teeUnderTheLegend();
  ASSERT_GT(covered(), 20);
  view->PrepareCamera();
  EXPECT_EQ(covered(), 0);
  // Moved under the legend again by the user, the colours unchanged: Fit places it clear.
  teeUnderTheLegend();
  view->PrepareCamera();
  ASSERT_GT(covered(), 20);
  frame_->RunCommand(oxel::kCmdFit);
  EXPECT_EQ(covered(), 0);
  // Seen small in the window's middle, the model is left where it is when the colours change.
  high->form()->OnCommand(oxfw::kCmdColourModel);
  for (int k = 0; k < 3; ++k) gfx().ZoomOut();
  view->PrepareCamera();
  const uilib::Viewport before = uilib::ViewCamera().viewport;
  high->form()->OnCommand(oxfw::kCmdColourModel);
  view->PrepareCamera();
  EXPECT_EQ(uilib::ViewCamera().viewport.GetZoom(), before.GetZoom());
  EXPECT_EQ(uilib::ViewCamera().viewport.GetCentre().x, before.GetCentre().x);
  EXPECT_EQ(covered(), 0);
  high->CloseForm();
}

// Fit to Screen in a narrow window keeps every label whole: seen along the axes, the sample's
// labels at its right-hand points (A10 and B20 along -X and -Y) are written right of them, beyond
// the pipes' box, and stay inside the window however narrow it is, in the face the machine gives.
TEST_F(OxelCommands, FitToScreenInANarrowWindowKeepsEveryLabelWhole) {
  for (const int view : {oxel::kCmdViewIsometric, oxel::kCmdViewAlongMinusX, oxel::kCmdViewAlongMinusY})
    for (const QSize size : {QSize(330, 200), QSize(400, 450), QSize(500, 800), QSize(600, 450)}) {
      SCOPED_TRACE(testing::Message() << view << " " << size.width() << " x " << size.height());
      frame_->RunCommand(view);
      ASSERT_NE(CentreLineView(size), nullptr);
      frame_->RunCommand(oxel::kCmdFit);
      const QFontMetrics fm(oxel::ResultLabelFont(gfx().GetDisplaySettings(), 1.0));
      int labels = 0;
      oxel::ForEachDrawnLabel(QColor(), [&](const oxel::DrawnLabel& l) {
        const QRect r = oxel::LabelTextRect(l, fm, 1.0);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(r)) << l.text << " " << r.left() << ".." << r.right();
        ++labels;
      });
      EXPECT_EQ(labels, 7);
    }
}

// A page shows all that the window shows: a tall window printed over the result windows' forms
// (its view then half the page's height and wider than it is tall) has the picture made smaller
// to fit, every label written inside the view's area above the forms, none cut off under them.
// The sample, fitted to 450 x 600 and then seen at 0.8 of that zoom and 100 pixels lower, spans
// about 230 to 590 pixels down the window; a page showing the window's 450 pixels of width as
// it is would show only its 75th to 525th pixel rows.
TEST_F(OxelCommands, APrintedViewOfATallWindowHoldsTheWholePicture) {
  const QSize size(450, 600);
  ASSERT_NE(CentreLineView(size), nullptr);
  frame_->Tiling().autoTile = false;
  uilib::Viewport& vp = uilib::ViewCamera().viewport;
  vp.SetZoom(vp.GetZoom() * 0.8);
  vp.SetCentre(vp.GetCentre().x, vp.GetCentre().y + 100.0 / (vp.GetScale() / uilib::ViewUnits * vp.GetZoom()));
  const double zoom = vp.GetZoom();
  const std::string pdf = dir_->file("tall.pdf");
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  ASSERT_TRUE(frame_->PrintView(uilib::PrintViewSettings()));
  uilib::CGfxView::SetPrinterChooser(previous);
  EXPECT_EQ(uilib::ViewCamera().viewport.GetZoom(), zoom);  // the window as it was
  const std::vector<talvtest::PdfPageWords> pages = talvtest::PdfWords(pdf);
  ASSERT_FALSE(pages.empty());
  double formsTop = pages[0].height;
  for (const talvtest::PdfWord& w : pages[0].words)
    if (w.text.rfind("Pipe/Point", 0) == 0) formsTop = std::min(formsTop, w.y_min);
  ASSERT_LT(formsTop, pages[0].height);
  for (const char* label : {"A10", "B20", "T30", "S40", "L50", "C60", "D70"}) {
    const auto w = std::find_if(pages[0].words.begin(), pages[0].words.end(),
                                [&](const talvtest::PdfWord& x) { return x.text == label; });
    ASSERT_NE(w, pages[0].words.end()) << label;
    EXPECT_LT(w->y_max, formsTop) << label;
  }
}

// On a screen of pixel ratio 2 the window's picture is drawn at twice its pixels each way: the
// same picture, its pipes, labels, axes indicator and legend where the plain picture has them.
TEST_F(OxelCommands, TheCentreLineViewDrawsAtTheScreensPixelRatio) {
  const QSize size(600, 450);
  auto* view = CentreLineView(size);
  ASSERT_NE(view, nullptr);
  oxfw::CHighManager* high = ColourModelOfB313Table();
  ASSERT_NE(high, nullptr);
  const QImage plain = view->RenderImage(size, 1.0), sharp = view->RenderImage(size, 2.0);
  ASSERT_EQ(sharp.size(), size * 2);
  // The box of what is drawn (every pixel off the black background).
  const auto drawn = [](const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect a = drawn(plain), b = drawn(sharp);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NEAR(b.left(), 2 * a.left(), 4);
  EXPECT_NEAR(b.top(), 2 * a.top(), 4);
  EXPECT_NEAR(b.right(), 2 * a.right(), 4);
  EXPECT_NEAR(b.bottom(), 2 * a.bottom(), 4);
  high->CloseForm();
}

// A short view keeps the whole legend of the colours inside it: every band's swatch painted
// within the picture, in columns or a smaller font where the height asks for it.
TEST_F(OxelCommands, TheColourLegendStaysWholeInAShortView) {
  auto* view = CentreLineView(QSize(1000, 600));
  ASSERT_NE(view, nullptr);
  oxfw::CHighManager* high = ColourModelOfB313Table();
  ASSERT_NE(high, nullptr);
  ASSERT_GE(oxfw::HighColoursLegend.bands.size(), 2u);
  for (QSize size : {QSize(1000, 600), QSize(1000, 140), QSize(500, 90), QSize(260, 70)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    view->Widget()->resize(size);
    uilib::SetViewportSize(size.width(), size.height());
    const QImage image = view->RenderImage(size);
    const oxel::ColourLegendLayout l =
        oxel::LayOutColourLegend(oxel::ResultLabelFont(gfx().GetDisplaySettings(), 1.0), &image, size);
    EXPECT_TRUE(image.rect().contains(l.area)) << l.area.bottom();
    // Each band's swatch: a filled square of its colour, wholly inside the picture.
    for (const oxfw::ColourBand& b : oxfw::HighColoursLegend.bands) {
      const QColor colour = oxel::ToQColor(b.colour);
      int most = 0;
      for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
          run = image.pixelColor(x, y) == colour ? run + 1 : 0;
          most = std::max(most, run);
        }
      }
      EXPECT_GE(most, 3) << b.text;
    }
  }
  high->CloseForm();
}

// "Line thickness (pixels)" 3 on paper is 3/96 inch, 2.25 points, at the printer's resolution:
// the printed page of the centre-line view, painted at 288 per inch (4 pixels a point), has its
// pipes 9 pixels thick (a hairline of the 1200 per inch printer would be 1 pixel).
TEST_F(OxelCommands, ALineThicknessInPixelsIsAsWideOnPaper) {
  ASSERT_NE(CentreLineView(QSize(1000, 600)), nullptr);
  uilib::PrintViewSettings options;
  options.line_thickness = 3;
  options.show_border = false;
  const std::string pdf = PrintViewToPdf(options, "thick.pdf");
  ASSERT_FALSE(pdf.empty());
  const std::string png = talvtest::PdfPagePicture(pdf, 1, 288);
  ASSERT_FALSE(png.empty());
  const QImage page(QString::fromStdString(png));
  ASSERT_FALSE(page.isNull());
  // The vertical pipe (T30 to D70): the widest group of neighbouring columns each dark over 100
  // rows on end (the grids' lines and the texts are a pixel or two wide, or shorter).
  int widest = 0, group = 0;
  for (int x = 0; x < page.width(); ++x) {
    int run = 0, longest = 0;
    for (int y = 0; y < page.height(); ++y) {
      run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    group = longest > 100 ? group + 1 : 0;
    widest = std::max(widest, group);
  }
  EXPECT_NEAR(widest, 9, 1);
}

// How much ink (0 to 1: the darkest channel's distance from white) the pixels of a page picture
// hold along a line from (x0, y0) to (x1, y1), one pixel a step.
double InkAlong(const QImage& page, int x0, int y0, int x1, int y1) {
  double ink = 0;
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int k = 0; k <= steps; ++k) {
    const int x = x0 + (x1 - x0) * k / std::max(1, steps), y = y0 + (y1 - y0) * k / std::max(1, steps);
    if (!page.rect().contains(x, y)) continue;
    const QColor c = page.pixelColor(x, y);
    ink += (255 - std::min({c.red(), c.green(), c.blue()})) / 255.0;
  }
  return ink;
}

// On paper the labels' leader lines, the axes indicator's lines and the borders of the colour
// legend's swatches are a screen pixel wide, 1/96 inch (0.75 points), as the view's other lines
// are measured, not a printer's dot (0.06 points at 1200 per inch): across each, the page painted
// at 288 per inch (4 pixels a point) holds some 3 pixels' worth of ink.
TEST_F(OxelCommands, LeaderLinesTheAxesAndTheLegendsBordersPrintAPixelWide) {
  ASSERT_NE(CentreLineView(QSize(1000, 600)), nullptr);
  frame_->Tiling().autoTile = false;
  frame_->ResultManager()->DestroyAllForms();
  gfx().MoveToPoint(LabelPoint("A10"));  // the current point's marks away from the labels measured
  oxfw::CHighManager* high = ColourModelOfB313Table();
  ASSERT_NE(high, nullptr);
  uilib::PrintViewSettings options;
  options.show_border = false;
  const std::string pdf = PrintViewToPdf(options, "thin.pdf");
  ASSERT_FALSE(pdf.empty());
  const std::vector<talvtest::PdfPageWords> words = talvtest::PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  const QImage page(QString::fromStdString(talvtest::PdfPagePicture(pdf, 1, 288)));
  ASSERT_FALSE(page.isNull());
  const auto word = [&](const std::string& text) {
    for (const talvtest::PdfWord& w : words[0].words)
      if (w.text == text) return w;
    ADD_FAILURE() << text << " not printed";
    return talvtest::PdfWord{};
  };
  const auto px = [](double points) { return static_cast<int>(std::lround(points * 4)); };
  // The Y axis runs up to its letter: across it 2 points below the letter.
  const talvtest::PdfWord y = word("Y");
  const double axis = InkAlong(page, px(y.x_min - 4), px(y.y_max + 2), px(y.x_max + 4), px(y.y_max + 2));
  EXPECT_GT(axis, 1.8);
  EXPECT_LT(axis, 6.0);
  // L50's leader line from the left end of its text, in the text's colour: the most pixels of
  // that colour on end down a column 1 to 3 points left of the text.
  const talvtest::PdfWord l50 = word("L50");
  QColor text(Qt::white);
  for (int yy = px(l50.y_min); yy <= px(l50.y_max); ++yy)
    for (int xx = px(l50.x_min); xx <= px(l50.x_max); ++xx)
      if (qGray(page.pixel(xx, yy)) < qGray(text.rgb())) text = page.pixelColor(xx, yy);
  int leader = 0;
  for (int xx = px(l50.x_min - 3); xx <= px(l50.x_min - 1); ++xx) {
    int run = 0;
    for (int yy = px(l50.y_min); yy <= px(l50.y_max); ++yy) {
      const QColor c = page.pixelColor(xx, yy);
      run = std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) + std::abs(c.blue() - text.blue()) < 90
                ? run + 1
                : 0;
      leader = std::max(leader, run);
    }
  }
  EXPECT_GE(leader, 2);
  EXPECT_LE(leader, 5);
  // "Not ranked"'s swatch, left of its text: its top and bottom borders in the text colour,
  // black, across its middle column (its grey inside is lighter).
  const talvtest::PdfWord ranked = word("Not");
  const int column = px(ranked.x_min - 1.1 * (ranked.y_max - ranked.y_min));
  int black = 0;
  for (int row = px(ranked.y_min - 3); row <= px(ranked.y_max + 3); ++row)
    black += page.rect().contains(column, row) && qGray(page.pixel(column, row)) < 60;
  EXPECT_GE(black, 5);
  high->CloseForm();
}

// The sample's lengths are millimetres: Print View shows and takes its margins in millimetres,
// as the job's other fields, and keeps inches in the settings (the default 1 inch left margin is
// 25.4 mm; 19.05 typed is 0.75 inch).
TEST_F(OxelCommands, PrintMarginsAreInTheJobsLengthUnit) {
  std::string header, left;
  Script([&](CTableDialog& dlg) {
    header = dlg.GetText(3046);
    left = dlg.GetText(1158);
    dlg.SetText(1158, "19.05");
    dlg.SendCommand(uilib::kIdCancel);
  });
  frame_->RunCommand(oxel::kCmdPrintView);
  EXPECT_EQ(header, "Margins (mm)");
  EXPECT_EQ(left, "25.4");
  uilib::PrintViewSettings options;
  uilib::CPrintViewDlg dlg(nullptr, &options, false);
  dlg.SetMarginsInMillimetres(true);
  dlg.Open();
  dlg.SetText(1158, "19.05");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_NEAR(options.left_margin, 0.75, 1e-9);
  EXPECT_NEAR(options.right_margin, 0.75, 1e-9);  // shown as 19.05 and taken back
  EXPECT_TRUE(uilib::IsMetricLengthUnit("(mm)"));
  EXPECT_FALSE(uilib::IsMetricLengthUnit("(in)"));
}

// A bitmap and a word-processor picture carry the title block of the print options' bitmap copy,
// its location line naming the label the picture shows.
TEST_F(OxelCommands, BitmapsCarryTheTitleBlockAndTheLocation) {
  frame_->SwitchView(oxel::kCmdCentreLine);
  frame_->View()->Widget()->resize(1000, 600);
  frame_->Tiling().autoTile = false;
  frame_->ResultManager()->DestroyAllForms();
  uilib::BitmapSettings options;
  options.width = 799;
  uilib::PrintViewSettings frame;
  frame.Load("OXEL", false);
  frame.show_border = false;
  frame.Save("OXEL");
  const QImage bare = frame_->BitmapOf(options);
  EXPECT_EQ(bare.size(), QSize(800, 480));
  frame.show_border = frame.show_header = frame.show_location = true;
  frame.Save("OXEL");
  const QImage titled = frame_->BitmapOf(options);
  EXPECT_EQ(titled.width(), 800);
  // Four lines of text and their padding above the view, the view below them as before.
  EXPECT_GT(titled.height(), bare.height() + 40);
  EXPECT_EQ(titled.copy(2, titled.height() - 200, 796, 150).convertToFormat(QImage::Format_RGB32),
            bare.copy(2, bare.height() - 200, 796, 150).convertToFormat(QImage::Format_RGB32));
  // The title block's rules and texts in black across the top.
  int dark = 0;
  for (int y = 0; y < titled.height() - bare.height(); ++y)
    for (int x = 0; x < 800; ++x) dark += qGray(titled.pixel(x, y)) < 80;
  EXPECT_GT(dark, 800);
  EXPECT_NE(frame_->View()->GetTitleText(5).find("Branch"), std::string::npos);
}

TEST_F(OxelCommands, SaveAllToWordWritesADocumentWithOnePagePerAnchor) {
  // The program's own document writer: one picture a page, one page per anchor (the view alone,
  // no result window's grids to go on in further pictures).
  ASSERT_TRUE(oxel::HasWordProcessor());
  frame_->ResultManager()->DestroyAllForms();
  talvtest::TempDir out("word");
  const std::string doc = out.file("SAMPLE_Anchors.docx");
  frame_->View()->Widget()->resize(400, 200);
  gfx().SetSteppingMode(5);
  const std::vector<int> anchors = oxel::CMainFrame::PrintAllPoints(5);
  ASSERT_FALSE(anchors.empty());
  Script([doc](CTableDialog& dlg) {
    dlg.SetText(1262, doc);
    dlg.SetText(1276, "300");
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(9));
  const std::string package = talvtest::read_file(doc);
  std::vector<oxrep::WordPicture> pictures;
  std::string reason;
  ASSERT_TRUE(oxrep::ReadWordPackage(package, pictures, reason)) << reason;
  EXPECT_EQ(pictures.size(), anchors.size());
  EXPECT_EQ(pictures[0].width, 301);  // the asked width and one pixel more
  // A second run appended on Yes holds twice the pages.
  ui.Clear();
  ui.QueueAnswer(plat::IDYES);
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  ASSERT_TRUE(oxrep::ReadWordPackage(talvtest::read_file(doc), pictures, reason)) << reason;
  EXPECT_EQ(pictures.size(), 2 * anchors.size());
  EXPECT_EQ(ui.shown().back().text, oxel::GetMessageText(9));
  // A word processor holds the document (its lock file lies beside it): message 8, file kept.
  const std::string kept = talvtest::read_file(doc);
  out.write(".~lock.SAMPLE_Anchors.docx#", "user");
  ui.Clear();
  frame_->RunCommand(oxel::kCmdSaveAllWord);
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[0].text, "This document is already open.\nPlease close it and try again.");
  EXPECT_EQ(ui.shown()[1].text, oxel::GetMessageText(8));
  EXPECT_EQ(talvtest::read_file(doc), kept);
  gfx().SetSteppingMode(0);
}
}  // namespace

namespace {

TEST_F(OxelCommands, TheHighTableMenuListsTheJobsTables) {
  oxfw::CHighManager* high = frame_->ResultManager()->highManager();
  ASSERT_NE(high, nullptr);
  int available = 0;
  for (const auto& [number, table] : high->tables())
    if (table->IsAvailable()) {
      ++available;
      ASSERT_NE(frame_->Action(oxel::kCmdHighTable0 + number), nullptr) << number;
      EXPECT_EQ(frame_->Action(oxel::kCmdHighTable0 + number)->text().toStdString(), table->GetName());
    }
  EXPECT_GT(available, 0);
}

// The sample job analysed without its B31.3 check: its file names the code and holds the
// combinations but no code-check results. It opens with the pipe/point window alone, offers the
// statics tables only, and "Stress results" says why it shows nothing.
TEST_F(OxelCommands, AJobWithoutCodeCheckResultsOffersNoStressWindowsAndSaysWhy) {
  talvtest::TempDir statics("oxel_no_code_check");
  ASSERT_TRUE(oxeltest::RunJob(statics, "SAMPLE", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"),
                               {"free", "statics"}));
  frame_->Tiling().autoTile = false;
  frame_->OpenResultsFile(statics.file("SAMPLE.SV1"), false);
  ASSERT_TRUE(gfx().IsJobLoaded());
  ASSERT_EQ(oxfw::Data::JobParameters->design_code, results::kB313);
  oxfw::CResManager& manager = *frame_->ResultManager();
  EXPECT_NE(manager.resultSet(0)->form(), nullptr);
  for (int n = 3; n <= 16; ++n) EXPECT_EQ(manager.resultSet(n)->form(), nullptr) << n;
  for (const auto& [number, table] : manager.highManager()->tables())
    EXPECT_EQ(table->IsAvailable(), number <= 2) << number;
  ui.Clear();
  frame_->RunCommand(oxel::kCmdStressResults);
  for (int n = 3; n <= 16; ++n) EXPECT_EQ(manager.resultSet(n)->form(), nullptr) << n;
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Stress results");
  EXPECT_EQ(ui.shown()[0].text,
            "SAMPLE.SV1 holds no B31.3 code-check results: the job was analysed without its B31.3 check, so there "
            "are no stress results to show.");
  // The job with its check says nothing.
  frame_->OpenResultsFile(Sample(), false);
  ui.Clear();
  frame_->RunCommand(oxel::kCmdStressResults);
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_NE(frame_->ResultManager()->resultSet(3)->form(), nullptr);
}


// A B31.4 job (the sample with its code card changed, checked by its own program): the results
// program has no B31.4 stress windows, so "Stress results" opens none and says where the code
// check's stresses are, instead of doing nothing without a word.
TEST_F(OxelCommands, StressResultsOfACodeWithoutWindowsNameTheListing) {
  talvtest::TempDir b314("oxel_b314");
  std::string input = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  const std::string card = "1,Y,31.3,2018,";
  ASSERT_NE(input.find(card), std::string::npos);
  input.replace(input.find(card), card.size(), "1,Y,31.4,1979,");
  const std::string sifs = "S,SUS,,,1,1,,0.75";  // B31.4 takes no multiplier of the sustained factors
  ASSERT_NE(input.find(sifs), std::string::npos);
  input.replace(input.find(sifs), sifs.size(), "S,SUS,,,1,1");
  ASSERT_TRUE(oxeltest::RunJob(b314, "SAMPLE", input, {"free", "statics", "DSGC14"}));
  frame_->OpenResultsFile(b314.file("SAMPLE.SV1"), false);
  ASSERT_EQ(oxfw::Data::JobParameters->design_code, results::kB314);
  ASSERT_TRUE(oxfw::Data::HasCodeResults(results::kB314));
  ui.Clear();
  frame_->RunCommand(oxel::kCmdStressResults);
  for (int n = 3; n <= 16; ++n) EXPECT_EQ(frame_->ResultManager()->resultSet(n)->form(), nullptr) << n;
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Stress results");
  EXPECT_EQ(ui.shown()[0].text,
            "SAMPLE.SV1 holds B31.4 code-check results, but the results program has no stress windows for B31.4: the "
            "stresses and their ratios are in the code check's listing SAMPLE.TL3.");
}


// The B31.3 window with all 32 columns chosen in its set-up (the user's road: "All", OK) is wider
// than the screen: the window stays within the screen's work area, and the grid scrolls sideways
// to its last column with every row still in sight, instead of the window running off the screen.
TEST_F(OxelCommands, AResultWindowWiderThanTheScreenStaysOnItAndScrolls) {
  frame_->RunCommand(oxel::kCmdStressResults);
  oxfw::CResSet* set = frame_->ResultManager()->resultSet(3);
  ASSERT_NE(set->form(), nullptr);
  auto* window = dynamic_cast<oxfw::ResultWindow*>(set->form()->Window());
  ASSERT_NE(window, nullptr);
  uilib::SGrid& grid = *window->dialog()->grid();
  const int viewportHeight = grid.viewport()->height();
  uilib::dlgtest::WhenModal(133, [](CTableDialog& dlg) {
    ASSERT_TRUE(uilib::dlgtest::Click(dlg, 1005));  // All columns
    ASSERT_TRUE(uilib::dlgtest::Click(dlg, uilib::kIdOk));
  });
  window->dialog()->RunCommand(oxfw::kCmdConfigure);
  QApplication::processEvents();
  ASSERT_EQ(set->form()->Grid().GetColumnCount(), 32);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  // 32 columns of 66 pixels and the row headings: far wider than the screen.
  ASSERT_GT(32 * 66, work.width());
  const QRect frame = window->dialog()->frameGeometry();
  EXPECT_LE(frame.width(), work.width());
  EXPECT_TRUE(work.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
  EXPECT_GE(grid.viewport()->height(), viewportHeight);  // the bar takes no row's room
}

}  // namespace
