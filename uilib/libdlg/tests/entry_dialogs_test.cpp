// The new-entry dialogs of fittings and pipe sizes over an owner that records what it is
// handed: the order of the checks, the owner's message numbers, refusals that keep the dialog
// open, and what reaches the owner.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "uilibdlg/fitting_add.hpp"
#include "uilibdlg/pipe_add.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilibdlg;
namespace dt = uilib::dlgtest;

const uilib::DialogTemplate kOwnerTemplate{1, "Owner", {{uilib::kIdOk, uilib::Kind::DialogButton, "OK"}}};

// Messages are numbered 100 + their place in the owner's list (110 on for pipe sizes).
class FittingOwner : public CLibraryDlg, public FittingEntryOwner {
 public:
  FittingOwner() : CLibraryDlg(kOwnerTemplate, nullptr) {}
  const Messages& EntryMessages() const override { return messages; }
  void ShowEntryMessage(uilib::CTableDialog&, int number) override { shown.push_back(number); }
  Added AddFittingCode(libfiles::CFitting f) override { return Take(f); }
  Added AddFittingNominal(const std::string& nominal) override {
    libfiles::CFitting f;
    f.nominal = nominal;
    return Take(f);
  }
  Added AddFittingRating(libfiles::CFitting f) override { return Take(f); }
  std::pair<std::string, std::string> SelectedNominal() const override { return {"GATE", "8IN"}; }
  bool InertiaNeeded() const override { return inertia_needed; }

  bool inertia_needed = true;
  Messages messages{100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  Added answer = Added::kYes;
  std::vector<int> shown;
  std::vector<libfiles::CFitting> fittings;

 private:
  Added Take(const libfiles::CFitting& f) {
    if (answer == Added::kYes) fittings.push_back(f);
    return answer;
  }
};

class PipeOwner : public CLibraryDlg, public PipeEntryOwner {
 public:
  PipeOwner() : CLibraryDlg(kOwnerTemplate, nullptr) {}
  const Messages& EntryMessages() const override { return messages; }
  void ShowEntryMessage(uilib::CTableDialog&, int number) override { shown.push_back(number); }
  bool NominalExists(const std::string& nominal) const override { return names.count(nominal) != 0; }
  bool ScheduleExists(const std::string& nominal, const std::string& schedule) const override {
    return names.count(nominal + "/" + schedule) != 0;
  }
  libfiles::CPipeSize NominalRecord(const std::string& nominal, bool editable) const override {
    libfiles::CPipeSize p;
    p.units = 0;
    p.diameter = editable ? 2.0 : 1.0;
    looked_up.emplace_back(nominal, editable);
    return p;
  }
  void AddNominal(libfiles::CPipeSize p) override { pipes.push_back(p); }
  void AddSchedule(libfiles::CPipeSize p, bool editable) override {
    pipes.push_back(p);
    schedule_editable = editable;
  }

  Messages messages{110, 111, 112, 113, 114, 115, 116, 117, true, true};
  std::vector<int> shown;
  std::vector<libfiles::CPipeSize> pipes;
  std::set<std::string> names;
  mutable std::vector<std::pair<std::string, bool>> looked_up;
  bool schedule_editable = false;
};

class EntryDialogsTest : public ::testing::Test {
 protected:
  dt::DialogTestEnv env;
  FittingOwner owner;
};

TEST_F(EntryDialogsTest, ACodeNeedsBothBoxesAndAnExistingCodeKeepsTheDialogOpen) {
  CNewFittingCodeDlg dlg(&owner);
  dt::ShowDialog(dlg);
  dlg.SendCommand(uilib::kIdOk);
  dt::Type(dlg, CNewFittingCodeDlg::kCode, "gv");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(owner.shown, (std::vector<int>{100, 101}));
  EXPECT_EQ(QApplication::focusWidget(), dlg.Control(CNewFittingCodeDlg::kDescription));
  dt::Type(dlg, CNewFittingCodeDlg::kDescription, "Gate valve");
  owner.answer = FittingEntryOwner::Added::kExists;
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(owner.shown.back(), 102);
  EXPECT_TRUE(dlg.isVisible());
  owner.answer = FittingEntryOwner::Added::kYes;
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(owner.fittings.size(), 1u);
  EXPECT_EQ(owner.fittings[0].code.str(), "GV");  // the box types capitals
  EXPECT_EQ(owner.fittings[0].description.str(), "Gate valve");
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
}

TEST_F(EntryDialogsTest, ANominalSizeWithNoPlaceClosesWithoutAMessage) {
  CNewFittingNominalDlg dlg(&owner);
  dt::ShowDialog(dlg);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(owner.shown, (std::vector<int>{103}));
  dt::Type(dlg, CNewFittingNominalDlg::kNominal, "4in");
  owner.answer = FittingEntryOwner::Added::kNoPlace;
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(owner.shown.size(), 1u);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_TRUE(owner.fittings.empty());
}

TEST_F(EntryDialogsTest, ARatingIsCheckedBoxByBoxInItsOrder) {
  CNewRatingDlg dlg(&owner);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CNewRatingDlg::kLengthLabel), "Length: (mm)");
  dt::Click(dlg, CNewRatingDlg::kImperial);
  EXPECT_EQ(dlg.GetText(CNewRatingDlg::kWeightLabel), "Weight: (lb)");
  // Each empty box in turn: rating, length, weight, inertia.
  const std::pair<int, const char*> boxes[] = {{CNewRatingDlg::kRating, "150"},
                                               {CNewRatingDlg::kLength, "9"},
                                               {CNewRatingDlg::kWeight, "85"},
                                               {CNewRatingDlg::kInertia, "0.5"}};
  for (const auto& [id, text] : boxes) {
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(QApplication::focusWidget(), dlg.Control(id));
    dt::Type(dlg, id, text);
  }
  EXPECT_EQ(owner.shown, (std::vector<int>{105, 106, 107, 108}));
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(owner.fittings.size(), 1u);
  const auto& f = owner.fittings[0];
  EXPECT_EQ(f.rating.str(), "150");
  EXPECT_EQ(f.units, 0);
  EXPECT_DOUBLE_EQ(f.length, 9.0);
  EXPECT_DOUBLE_EQ(f.weight, 85.0);
  EXPECT_DOUBLE_EQ(f.inertia, 0.5);
}

// A length or weight of zero, below zero or no number is refused naming the fitting; nothing
// reaches the owner and the focus goes to the box.
TEST_F(EntryDialogsTest, ARatingsLengthAndWeightMustBePositiveNumbers) {
  const struct {
    int box;
    const char* text;
    const char* refusal;
  } cases[] = {
      {CNewRatingDlg::kLength, "0", "The length of GATE 8IN rating 300 must be a positive number."},
      // A text that is no number is refused by the field, which keeps what was typed before.
      {CNewRatingDlg::kLength, "-", "\"-\" is not a number. Numbers are written as 12, -0.5 or 2e11 (1.2e-5, 2e+11). "
                                    "The field keeps 419.1."},
      {CNewRatingDlg::kWeight, "-194", "The weight of GATE 8IN rating 300 must be a positive number."},
      {CNewRatingDlg::kWeight, ".", "\".\" is not a number. Numbers are written as 12, -0.5 or 2e11 (1.2e-5, 2e+11). "
                                    "The field keeps 194."},
      {CNewRatingDlg::kWeight, "0.0", "The weight of GATE 8IN rating 300 must be a positive number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CNewRatingDlg dlg(&owner);
    dt::ShowDialog(dlg);
    dt::Type(dlg, CNewRatingDlg::kRating, "300");
    dt::Type(dlg, CNewRatingDlg::kLength, "419.1");
    dt::Type(dlg, CNewRatingDlg::kWeight, "194");
    dt::Type(dlg, CNewRatingDlg::kInertia, "1.5");
    dt::Type(dlg, c.box, c.text, true);
    const std::size_t before = env.ui.shown().size();
    dlg.SendCommand(uilib::kIdOk);
    ASSERT_EQ(env.ui.shown().size(), before + 1);
    EXPECT_EQ(env.ui.shown().back().text, c.refusal);
    EXPECT_TRUE(owner.fittings.empty());
    EXPECT_TRUE(owner.shown.empty());
    EXPECT_EQ(QApplication::focusWidget(), dlg.Control(c.box));
  }
}

// Where the owner needs no rotary inertia (a static job), an empty box leaves it not given; a
// typed one must not be negative. Where it needs one, an empty box and 0 are refused.
TEST_F(EntryDialogsTest, TheRotaryInertiaIsAskedForOnlyWhereItIsNeeded) {
  const struct {
    bool needed;
    const char* inertia;
    bool added;
    double stored;
  } cases[] = {
      {false, "", true, libfiles::UnsetValue},
      {false, "0", true, 0.0},
      {false, "2.25", true, 2.25},
      {false, "-1", false, 0},
      {true, "", false, 0},
      {true, "0", false, 0},
      {true, "2.25", true, 2.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.needed ? "needed " : "not needed ") + c.inertia);
    owner.inertia_needed = c.needed;
    owner.fittings.clear();
    owner.shown.clear();
    CNewRatingDlg dlg(&owner);
    dt::ShowDialog(dlg);
    dt::Type(dlg, CNewRatingDlg::kRating, "300");
    // Metric digits as typed: 111.3 mm stays 111.3.
    dt::Type(dlg, CNewRatingDlg::kLength, "111.3");
    dt::Type(dlg, CNewRatingDlg::kWeight, "31.3");
    dt::Type(dlg, CNewRatingDlg::kInertia, c.inertia);
    dlg.SendCommand(uilib::kIdOk);
    if (!c.added) {
      EXPECT_TRUE(owner.fittings.empty());
      EXPECT_EQ(owner.shown, (std::vector<int>{108}));
      continue;
    }
    ASSERT_EQ(owner.fittings.size(), 1u);
    EXPECT_EQ(owner.fittings[0].length, 111.3);
    EXPECT_EQ(owner.fittings[0].weight, 31.3);
    EXPECT_EQ(owner.fittings[0].inertia, c.stored);
  }
}

TEST_F(EntryDialogsTest, WithoutAnOwnerTheDialogsCloseAndAddNothing) {
  CNewFittingCodeDlg code(nullptr);
  dt::ShowDialog(code);
  code.SendCommand(uilib::kIdOk);
  EXPECT_EQ(code.ResultCode(), uilib::kIdOk);
  CNewScheduleDlg schedule(nullptr, "4IN", true);
  dt::ShowDialog(schedule);
  schedule.SendCommand(uilib::kIdOk);
  EXPECT_EQ(schedule.ResultCode(), uilib::kIdOk);
}

// The duplicate test of a nominal size stands before or after its numbers, as the owner says.
TEST_F(EntryDialogsTest, TheNominalSizesDuplicateTestStandsWhereTheOwnerPutsIt) {
  for (const bool first : {true, false}) {
    PipeOwner pipes;
    pipes.messages.nominal_exists_first = first;
    pipes.names = {"4IN"};
    CNewNominalDlg dlg(&pipes);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CNewNominalDlg::kDiameterLabel), "Outer diameter (mm):");
    dt::Type(dlg, CNewNominalDlg::kNominal, "4in");
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(pipes.shown, (std::vector<int>{first ? 111 : 112})) << first;
    pipes.shown.clear();
    dt::Type(dlg, CNewNominalDlg::kDiameter, "114.3");
    dt::Type(dlg, CNewNominalDlg::kLongRadius, "-1");  // not above 0
    dt::Type(dlg, CNewNominalDlg::kShortRadius, "101.6");
    dt::Type(dlg, CNewNominalDlg::kNominal, "X", true);
    dt::Click(dlg, CNewNominalDlg::kInches);
    dt::Click(dlg, CNewNominalDlg::kInnerDiameter);
    EXPECT_EQ(dlg.GetText(CNewNominalDlg::kDiameterLabel), "Inner diameter (in):");
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(pipes.shown, (std::vector<int>{113}));
    dt::Type(dlg, CNewNominalDlg::kLongRadius, "152.4", true);
    dlg.SendCommand(uilib::kIdOk);
    ASSERT_EQ(pipes.pipes.size(), 1u);
    const auto& p = pipes.pipes[0];
    EXPECT_EQ(p.nominal.str(), "X");
    EXPECT_EQ(p.units, 0);
    EXPECT_EQ(p.od_flag, 0);
    EXPECT_DOUBLE_EQ(p.diameter, 114.3);
    EXPECT_DOUBLE_EQ(p.long_radius, 152.4);
    EXPECT_DOUBLE_EQ(p.short_radius, 101.6);
  }
}

TEST_F(EntryDialogsTest, AScheduleStartsFromItsNominalSizesRecord) {
  for (const bool first : {true, false}) {
    PipeOwner pipes;
    pipes.messages.schedule_exists_first = first;
    pipes.names = {"4IN/40"};
    CNewScheduleDlg dlg(&pipes, "4IN", true);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CNewScheduleDlg::kNominal), "4IN");
    EXPECT_EQ(dlg.GetText(CNewScheduleDlg::kWallLabel), "Wall thickness (in):");
    dlg.SendCommand(uilib::kIdOk);
    dt::Type(dlg, CNewScheduleDlg::kSchedule, "40");
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(pipes.shown, (std::vector<int>{115, first ? 117 : 116})) << first;
    dt::Type(dlg, CNewScheduleDlg::kSchedule, "40s", true);
    dt::Type(dlg, CNewScheduleDlg::kWall, "0");  // the sign of a wall is not checked
    dlg.SendCommand(uilib::kIdOk);
    ASSERT_EQ(pipes.pipes.size(), 1u);
    EXPECT_EQ(pipes.pipes[0].nominal.str(), "4IN");
    EXPECT_EQ(pipes.pipes[0].schedule.str(), "40S");
    EXPECT_DOUBLE_EQ(pipes.pipes[0].diameter, 2.0);  // the editable table's record
    EXPECT_EQ(pipes.pipes[0].schedule_user, 1);
    EXPECT_TRUE(pipes.schedule_editable);
    EXPECT_EQ(pipes.looked_up.front(), (std::pair<std::string, bool>{"4IN", true}));
  }
}

}  // namespace
