/*
 * Drives the flange library dialog and its three new-entry dialogs against a system file, a user
 * file and the job's own fittings. The tree shows codes, nominal sizes and ratings from these
 * sources. Edits go to a local catalogue when the selection moves or a store is asked for, and OK
 * puts that catalogue into the job. Promotion is different: it writes to the user file at once,
 * behind a password. Without an open job the local entries are left out.
 */
#include <QAbstractButton>

#include "lib_fixture.hpp"
#include "libdlg/fitting_dlg.hpp"
#include "libfiles/fitting_list.hpp"

using namespace libdlg;
using namespace libdlg_test;
using libfiles::CFitting;

namespace {

class Fittings : public LibraryTest {
 protected:
  // One system code and one user code, each with a single rating, so a test can tell from the user
  // file's size or bytes whether a promotion wrote to it.
  void WriteLibraryFiles() override {
    libfiles::FittingCatalogue sys, usr;
    libfiles::AddFittingToCatalogue(sys, Fitting("F", "SYSF", "6IN", "150", 2));
    libfiles::AddFittingToCatalogue(usr, Fitting("F", "USRF", "6IN", "300", 1));
    libfiles::WriteFittingFile(File("sysflg.dat"), sys);
    libfiles::WriteFittingFile(File("usrflg.dat"), usr);
  }
  // LOC exists only in the job, with two ratings under one size. USRF repeats the user file's
  // code, size and rating, so it appears twice in the tree and its promotion must be refused.
  void SetUp() override {
    LibraryTest::SetUp();
    Doc().AddJobFitting(Fitting("F", "LOC", "4IN", "PN10", 2));
    Doc().AddJobFitting(Fitting("F", "LOC", "4IN", "PN16", 2));
    Doc().AddJobFitting(Fitting("F", "USRF", "6IN", "300", 2));  // a local copy of a user rating
  }
  static std::string ItemText(CFittingDlg& d, uilib::CTreeCtrl::Item i) { return d.TreeCtrl()->GetItemText(i); }
};

std::size_t FileSize(const std::filesystem::path& p) { return std::filesystem::file_size(p); }

}  // namespace

TEST_F(Fittings, TreeShowsLibraryCodesThenLocalOnes) {
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Flanges Library");
  auto* tree = dlg.TreeCtrl();
  const auto codes = tree->Children(dlg.RootItem());
  // Code entries have kind 1 when they come from the system file, 2 from the user file and 3 from
  // the job.
  std::vector<std::pair<std::string, int>> got;
  for (auto* c : codes) got.emplace_back(tree->GetItemText(c), CFittingDlg::Record(c).kind);
  const auto sys_codes = std::count_if(got.begin(), got.end(), [](const auto& g) { return g.second == 1; });
  EXPECT_GE(sys_codes, 1);
  // The checks below index back from an unsigned size, so with fewer than three codes the
  // subtraction would wrap around.
  ASSERT_GE(got.size(), 3u);
  // user code, then the local copy held by the library, then the local-only code
  EXPECT_EQ(got[got.size() - 3], (std::pair<std::string, int>{"USRF : Desc USRF", 2}));
  EXPECT_EQ(got[got.size() - 2], (std::pair<std::string, int>{"USRF : Desc USRF", 3}));
  EXPECT_EQ(got[got.size() - 1], (std::pair<std::string, int>{"LOC : Desc LOC", 3}));
  tree->SelectItem(dlg.RootItem());
  EXPECT_EQ(dlg.GetText(CFittingDlg::kAdd), "Add Local Code");
  EXPECT_TRUE(dlg.Button(CFittingDlg::kAdd)->isEnabled());
}

TEST_F(Fittings, WithoutJobOnlyLibraryEntriesAndNoAdd) {
  // Set before the dialog is built. The fittings added in SetUp are still in the document, so
  // their absence from the tree comes from this flag alone.
  job_open = false;
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (auto* c : dlg.TreeCtrl()->Children(dlg.RootItem())) EXPECT_NE(CFittingDlg::Record(c).kind, 3);
  EXPECT_FALSE(dlg.Button(CFittingDlg::kAdd)->isEnabled());
}

TEST_F(Fittings, PromotionAppendsOneRecordAndAsksThePasswordOnce) {
  const std::size_t before = FileSize(File("usrflg.dat"));
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (const char* rating : {"PN10", "PN16"}) {
    // Looked up again by its texts in each round, so no item pointer is kept across a promotion.
    // The first password unlocks the dialog, and the second promotion asks for none.
    auto* item = dlg.FindRatingItem("LOC : Desc LOC", "4IN", rating);
    ASSERT_TRUE(item) << rating;
    ASSERT_TRUE(dlg.TreeCtrl()->SelectItem(item));
    EXPECT_TRUE(dlg.Button(CFittingDlg::kSystem)->isEnabled());
    ASSERT_TRUE(dt::Click(dlg, CFittingDlg::kSystem));
  }
  EXPECT_EQ(passwords, 1);
  EXPECT_TRUE(Shown().empty());
  // Two records join the one already there: 1 + 2 gives the 3 that ReadFittingFile returns below.
  EXPECT_EQ(FileSize(File("usrflg.dat")), before + 2 * libfiles::kFittingRecordSize);
  libfiles::FittingCatalogue back;
  EXPECT_EQ(libfiles::ReadFittingFile(File("usrflg.dat"), back), 3);
  CFitting f;
  ASSERT_TRUE(libfiles::FindCatalogueFitting(back, "LOC", "4IN", "PN10", f));
  EXPECT_EQ(f.user, 1);
  EXPECT_DOUBLE_EQ(f.length, 100.0);
  // listed now as a user rating and again as a local one
  EXPECT_TRUE(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10"));
  EXPECT_EQ(CFittingDlg::Record(dlg.TreeCtrl()->GetSelectedItem()).kind, 0);
}

TEST_F(Fittings, PromotingARatingTheLibraryHoldsIsRefused) {
  const auto before = libfiles::ReadFileBytes(File("usrflg.dat"));
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  auto* codes = dlg.TreeCtrl();
  auto* item = dlg.FindRatingItem("USRF : Desc USRF", "6IN", "300");  // the last match: the local copy
  ASSERT_TRUE(item);
  EXPECT_EQ(CFittingDlg::Record(item).kind, 7);
  codes->SelectItem(item);
  ASSERT_TRUE(dt::Click(dlg, CFittingDlg::kSystem));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(137)}));
  // The bytes are compared, not just the size, because a refused promotion must not rewrite the
  // file.
  EXPECT_EQ(libfiles::ReadFileBytes(File("usrflg.dat")), before);
}

TEST_F(Fittings, CancelledPasswordLeavesLockedAndAsksAgain) {
  password_ok = false;
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.TreeCtrl()->SelectItem(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10"));
  const std::size_t before = FileSize(File("usrflg.dat"));
  // A cancelled password is not remembered: each click asks again, nothing is unlocked and the
  // file keeps its size.
  dt::Click(dlg, CFittingDlg::kSystem);
  dt::Click(dlg, CFittingDlg::kSystem);
  EXPECT_EQ(passwords, 2);
  EXPECT_FALSE(dlg.IsUnlocked());
  EXPECT_EQ(FileSize(File("usrflg.dat")), before);
}

TEST_F(Fittings, FailedFieldCheckKeepsSelectionAndOkStaysOpen) {
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  auto* item = dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10");
  dlg.TreeCtrl()->SelectItem(item);
  dlg.SetText(CFittingDlg::kInertia, "-1");
  // Moving the selection first stores the current rating. The negative inertia fails that step, so
  // SelectItem returns false and the selection stays on the item whose boxes hold the bad value.
  EXPECT_FALSE(dlg.TreeCtrl()->SelectItem(dlg.RootItem()));
  EXPECT_EQ(dlg.TreeCtrl()->GetSelectedItem(), item);
  EXPECT_EQ(Shown().back(), Msg(107));
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_TRUE(dlg.isVisible());  // OK stores first and stays open on a failed check
  EXPECT_EQ(GetUndoCount(), 0);
  dlg.SetText(CFittingDlg::kInertia, "1e-10");
  EXPECT_TRUE(dlg.StoreCurrentItem());
}

// A local rating of a static job needs no rotary inertia: an empty box stores it as not given.
// A dynamic job's analysis uses it, so there it must be given and positive.
TEST_F(Fittings, TheRotaryInertiaIsNeededOnlyByADynamicJob) {
  for (const bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "static");
    // The document outlives the rounds, so the flag is written each time, and the recorded
    // messages are cleared so that Shown() holds only this round's.
    vormdoc::TAnalysisParams a = Doc().GetAnalysisParams();
    a.dynamics = dynamic ? 1 : 0;
    Doc().SetAnalysisParams(a);
    env.ui.Clear();
    CFlangeDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.TreeCtrl()->SelectItem(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10"));
    dlg.SetText(CFittingDlg::kInertia, "");
    EXPECT_EQ(dlg.StoreCurrentItem(), !dynamic);
    EXPECT_EQ(Shown(), dynamic ? std::vector<std::string>{Msg(107)} : std::vector<std::string>{});
    if (dynamic) {
      dlg.SetText(CFittingDlg::kInertia, "0");
      EXPECT_FALSE(dlg.StoreCurrentItem());
      continue;
    }
    ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
    CFitting f;
    ASSERT_TRUE(libfiles::FindCatalogueFitting(Doc().JobFittings(), "LOC", "4IN", "PN10", f));
    EXPECT_TRUE(libfiles::IsUnset(f.inertia));
    EXPECT_DOUBLE_EQ(f.weight, 20.0);
  }
}

// A local rating's length and weight must be positive numbers; the refusal names the fitting.
// Metric digits stay as typed.
TEST_F(Fittings, ALocalRatingsLengthAndWeightArePositiveAndKeepTheirDigits) {
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.TreeCtrl()->SelectItem(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10"));
  const struct {
    int box;
    const char* text;
    const char* refusal;
  } cases[] = {
      {CFittingDlg::kLength, "0", "The length of LOC 4IN rating PN10 must be a positive number."},
      {CFittingDlg::kLength, "-111.3", "The length of LOC 4IN rating PN10 must be a positive number."},
      {CFittingDlg::kWeight, "0", "The weight of LOC 4IN rating PN10 must be a positive number."},
      {CFittingDlg::kWeight, "-", "The weight of LOC 4IN rating PN10 must be a positive number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both boxes first get valid values, so the one overwritten next is the only cause of the
    // refusal and the message must name that quantity.
    dlg.SetText(CFittingDlg::kLength, "111.3");
    dlg.SetText(CFittingDlg::kWeight, "31.37");
    dlg.SetText(c.box, c.text);
    EXPECT_FALSE(dlg.StoreCurrentItem());
    EXPECT_EQ(Shown().back(), c.refusal);
  }
  dlg.SetText(CFittingDlg::kLength, "111.3");
  dlg.SetText(CFittingDlg::kWeight, "31.37");
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  CFitting f;
  ASSERT_TRUE(libfiles::FindCatalogueFitting(Doc().JobFittings(), "LOC", "4IN", "PN10", f));
  // Exact equality on purpose: the typed digits must come back as the same double, with no
  // rounding on the way.
  EXPECT_EQ(f.length, 111.3);
  EXPECT_EQ(f.weight, 31.37);
}

TEST_F(Fittings, SmallLengthChangeDoesNotMarkChanged) {
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.TreeCtrl()->SelectItem(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10"));
  // A difference of 0.00001 from the stored 100 leaves Changed() false, while 0.001 marks the
  // dialog changed, so the tolerance lies between the two.
  dlg.SetText(CFittingDlg::kLength, "100.00001");
  ASSERT_TRUE(dlg.StoreCurrentItem());
  EXPECT_FALSE(dlg.Changed());
  dlg.SetText(CFittingDlg::kLength, "100.001");
  ASSERT_TRUE(dlg.StoreCurrentItem());
  EXPECT_TRUE(dlg.Changed());
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_EQ(GetLastUndoText(), "edit fitting library");
  CFitting f;
  ASSERT_TRUE(libfiles::FindCatalogueFitting(Doc().JobFittings(), "LOC", "4IN", "PN10", f));
  EXPECT_DOUBLE_EQ(f.length, 100.001);
}

// A value of more digits than six is shown whole, so that selecting its rating and moving on
// stores it as it was: 5511.5566 lb, not 5511.56.
TEST_F(Fittings, AValueOfManyDigitsIsShownAndStoredWhole) {
  CFitting f = Fitting("F", "LOC", "4IN", "PN25", 2, 111.3);
  f.weight = 5511.5566;
  f.inertia = 0.123456789;
  Doc().AddJobFitting(f);
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.TreeCtrl()->SelectItem(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN25"));
  EXPECT_EQ(dlg.GetText(CFittingDlg::kLength), "111.3");
  EXPECT_EQ(dlg.GetText(CFittingDlg::kWeight), "5511.5566");
  EXPECT_EQ(dlg.GetText(CFittingDlg::kInertia), "0.123456789");
  // Moving to the root stores the boxes again, so display and parsing must round-trip. The exact
  // comparisons below would catch a lost digit small enough for Changed() to ignore.
  ASSERT_TRUE(dlg.TreeCtrl()->SelectItem(dlg.RootItem()));
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_FALSE(dlg.Changed());
  CFitting back;
  ASSERT_TRUE(libfiles::FindCatalogueFitting(dlg.LocalCatalogue(), "LOC", "4IN", "PN25", back));
  EXPECT_EQ(back.weight, 5511.5566);
  EXPECT_EQ(back.inertia, 0.123456789);
}

TEST_F(Fittings, PickerSelectsTheCallersRatingAndReturnsIt) {
  // The caller names the fitting by its description, not its code. The dialog writes the choice
  // back through this pointer on OK, so pick must outlive it.
  FittingPick pick{"Desc LOC", "4IN", "PN16"};
  CFlangeDlg dlg(nullptr, &pick);
  dt::ShowDialog(dlg);
  auto r = CFittingDlg::Record(dlg.TreeCtrl()->GetSelectedItem());
  EXPECT_EQ(r.kind, 7);
  EXPECT_EQ(r.name, "PN16");
  dlg.TreeCtrl()->SelectItem(dlg.FindRatingItem("LOC : Desc LOC", "4IN", "PN10"));
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_EQ(pick.rating, "PN10");
  EXPECT_EQ(pick.name, "Desc LOC");
  // a user library rating returns nothing
  FittingPick user{"Desc USRF", "6IN", "300"};
  CFlangeDlg dlg2(nullptr, &user);
  dt::ShowDialog(dlg2);
  // The job's copy of USRF has the same texts, so the user file's rating is reached by walking
  // from the kind 2 code to its first size and that size's first rating.
  auto* usr_item = [&]() -> uilib::CTreeCtrl::Item {
    for (auto* c : dlg2.TreeCtrl()->Children(dlg2.RootItem()))
      if (CFittingDlg::Record(c).kind == 2)
        return dlg2.TreeCtrl()->Children(dlg2.TreeCtrl()->Children(c)[0])[0];
    return nullptr;
  }();
  ASSERT_TRUE(usr_item);
  dlg2.TreeCtrl()->SelectItem(usr_item);
  // The caller's text was already "300", the same as the selected rating, so a marker is needed to
  // show that OK wrote nothing.
  user.rating = "unchanged";
  ASSERT_TRUE(dt::Click(dlg2, uilib::kIdOk));
  EXPECT_EQ(user.rating, "unchanged");
}

TEST_F(Fittings, NewEntryDialogsAddCodeNominalAndRating) {
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  // Each new entry becomes the selected item and the next dialog adds below it: root, then code
  // NEW, then size 8IN. The order of the three blocks therefore matters.
  dlg.TreeCtrl()->SelectItem(dlg.RootItem());
  {
    CNewFittingCodeDlg add(&dlg);
    dt::ShowDialog(add);
    dt::Type(add, CNewFittingCodeDlg::kCode, "LOC");
    dt::Type(add, CNewFittingCodeDlg::kDescription, "Other");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(Shown().back(), Msg(191));  // held locally with a description
    add.SetText(CNewFittingCodeDlg::kCode, "NEW");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(add.ResultCode(), uilib::kIdOk);
  }
  EXPECT_EQ(CFittingDlg::Record(dlg.SelectedItem()).name, "NEW");
  {
    CNewFittingNominalDlg add(&dlg);
    dt::ShowDialog(add);
    dt::Type(add, CNewFittingNominalDlg::kNominal, "8IN");
    dt::Click(add, uilib::kIdOk);
  }
  EXPECT_EQ(CFittingDlg::Record(dlg.SelectedItem()).kind, 4);
  {
    CNewRatingDlg add(&dlg);
    dt::ShowDialog(add);
    dt::Click(add, CNewRatingDlg::kImperial);
    EXPECT_EQ(add.GetText(CNewRatingDlg::kInertiaLabel), "Rotary inertia: (lbft2)");
    dt::Type(add, CNewRatingDlg::kRating, "600");
    dt::Type(add, CNewRatingDlg::kLength, "0");
    dt::Type(add, CNewRatingDlg::kWeight, "-1");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(Shown().back(), "The length of NEW 8IN rating 600 must be a positive number.");
    add.SetText(CNewRatingDlg::kLength, "5.5");
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(Shown().back(), "The weight of NEW 8IN rating 600 must be a positive number.");
    add.SetText(CNewRatingDlg::kWeight, "120");
    // A static job: no rotary inertia needed.
    dt::Click(add, uilib::kIdOk);
    EXPECT_EQ(add.ResultCode(), uilib::kIdOk);
  }
  CFitting f;
  ASSERT_TRUE(dlg.FindFitting(f, "NEW", "8IN", "600", true));
  // Units 0 comes from the imperial button, and the description typed with the code is carried
  // down to the rating.
  EXPECT_EQ(f.units, 0);
  EXPECT_EQ(f.length, 5.5);
  EXPECT_EQ(f.weight, 120.0);
  EXPECT_TRUE(libfiles::IsUnset(f.inertia));
  EXPECT_EQ(f.description.str(), "Other");
  EXPECT_TRUE(dlg.Changed());
}

TEST_F(Fittings, ListingHoldsTheLocalEntriesOnly) {
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  const std::string text = LocalFittingsText("F", dlg.CollectFittings(), "JOB1");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Local Flanges : Job JOB1");
  EXPECT_EQ(text.find("SYSF"), std::string::npos);
  EXPECT_NE(text.find("\r\nLOC  Desc LOC\r\n"), std::string::npos);
  EXPECT_NE(text.find("USRF  Desc USRF"), std::string::npos);
  // the second rating of a nominal size leaves the size blank
  EXPECT_NE(text.find("\r\n           PN16"), std::string::npos);
  job_open = false;
  CFlangeDlg none(nullptr);
  dt::ShowDialog(none);
  // Without a job only the heading is left, even though a job name is passed in.
  EXPECT_EQ(LocalFittingsText("F", none.CollectFittings(), "JOB1"), "Local Flanges : Job JOB1\r\n");
}

TEST_F(Fittings, CodeTextsOfTheTreeAreReadAsWindows1252) {
  // Byte C9 is an accented capital E in Windows-1252, which UTF-8 writes as C3 89. The lookup
  // below uses the UTF-8 form, so it succeeds only if the stored byte was converted.
  CFitting f = Fitting("F", "CAF\xC9", "2IN", "150", 2);
  Doc().AddJobFitting(f);
  CFlangeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.FindCodeItem("CAF\xC3\x89 : Desc CAF\xC3\x89"));
}
