// The fitting library dialogs: the merged tree of system and user codes, what each kind of item
// shows, the pending-edit question, Apply, Delete, the three add dialogs with OK, Cancel and
// Escape, the write of the user file when the dialog ends and the reports.
#include <QTest>

#include "uilibdlg/fitting_add.hpp"
#include "fitting_dlg.hpp"
#include "test_util.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit::test {
namespace {

using libfiles::CFitting;
using libfiles::UnsetValue;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;
using FittingD = CFittingDlg;

CFitting Fitting(const char* code, const char* description, int user, const char* nominal, const char* rating,
                 int units, double length, double weight, double inertia) {
  CFitting f;
  f.kind = "V";
  f.code = code;
  f.description = description;
  f.user = user;
  f.nominal = nominal;
  f.rating = rating;
  f.units = units;
  f.length = length;
  f.weight = weight;
  f.inertia = inertia;
  return f;
}

class FittingsTest : public LibeditTest {
 protected:
  void WriteFile(const char* name, const std::vector<CFitting>& records) {
    libfiles::FittingCatalogue cat;
    for (const auto& f : records) libfiles::AddFittingToCatalogue(cat, f);
    libfiles::WriteFittingFile(FilePath(name), cat);
  }
  void WriteSystem() {
    WriteFile("sysval.dat", {Fitting("GLV", "Globe valve", 2, "4IN", "150", 0, 11.5, 100.0, 0.6),
                             Fitting("GLV", "Globe valve", 2, "4IN", "300", 0, 12.5, 140.0, 0.8)});
  }
  void WriteUser() {
    WriteFile("usrval.dat", {Fitting("GV", "Gate valve", 1, "4IN", "150", 0, 9.0, 85.0, 0.5),
                             Fitting("GV", "Gate valve", 1, "4IN", "300", 0, 11.5, 120.0, UnsetValue),
                             Fitting("GV", "Gate valve", 1, "6IN", "150", 0, UnsetValue, UnsetValue, UnsetValue),
                             Fitting("BV", "Ball valve", 1, "100MM", "PN16", 1, 230.0, 40.0, 0.1),
                             Fitting("BV", "Ball valve", 1, "2IN", "150", 0, 7.0, 20.0, 0.1)});
  }
  template <class Dlg = CValveDlg>
  std::unique_ptr<Dlg> Open() {
    auto dlg = std::make_unique<Dlg>(frame_.get());
    ShowDialog(*dlg);
    return dlg;
  }
  uilib::CTreeCtrl::Item Select(FittingD& dlg, const std::vector<std::string>& path) {
    auto item = FindItem(dlg.TreeCtrl(), path);
    EXPECT_NE(item, nullptr);
    dlg.TreeCtrl()->SelectItem(item);
    return item;
  }
  std::vector<CFitting> UserFile(const char* name = "usrval.dat") {
    const std::string bytes = FileBytes(name);
    std::vector<CFitting> out;
    for (std::size_t at = 0; at + libfiles::kFittingRecordSize <= bytes.size(); at += libfiles::kFittingRecordSize)
      out.push_back(libfiles::DecodeFitting(bytes.data() + at));
    return out;
  }
};

TEST_F(FittingsTest, TheTreeMergesBothCatalogues) {
  WriteSystem();
  WriteUser();
  auto dlg = Open();
  EXPECT_EQ(dlg->windowTitle(), "Valves Library");
  auto* tree = dlg->TreeCtrl();
  EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Valves"}));
  // User codes (flag 1) before system codes (flag 2); nominal sizes in inches before millimetres.
  EXPECT_EQ(Texts(tree, dlg->RootItem()),
            (std::vector<std::string>{"BV : Ball valve", "GV : Gate valve", "GLV : Globe valve"}));
  EXPECT_EQ(Texts(tree, FindItem(tree, {"Valves", "BV : Ball valve"})), (std::vector<std::string>{"2IN", "100MM"}));
  EXPECT_EQ(Texts(tree, FindItem(tree, {"Valves", "GV : Gate valve", "4IN"})),
            (std::vector<std::string>{"150", "300"}));
  EXPECT_EQ(tree->GetItemImage(FindItem(tree, {"Valves", "GLV : Globe valve"}), false), 1);
  EXPECT_EQ(tree->GetItemImage(FindItem(tree, {"Valves", "GV : Gate valve"}), true), 8);
  EXPECT_EQ(tree->GetItemImage(FindItem(tree, {"Valves", "GV : Gate valve", "4IN", "150"}), false), 11);
  // The root is selected and shown.
  EXPECT_EQ(dlg->GetText(FittingD::kAdd), "Add code");
  EXPECT_FALSE(dlg->IsShown(FittingD::kDescription));
}

TEST_F(FittingsTest, EachKindOfItemShowsItsGroupsAndButtons) {
  WriteSystem();
  WriteUser();
  auto dlg = Open();
  Select(*dlg, {"Valves", "GLV : Globe valve", "4IN", "300"});
  EXPECT_TRUE(dlg->IsShown(FittingD::kDescription));
  EXPECT_TRUE(dlg->IsShown(FittingD::kLength));
  EXPECT_FALSE(dlg->IsShown(FittingD::kMetric));  // units only through the labels
  EXPECT_FALSE(dlg->IsShown(FittingD::kApplyRating));
  EXPECT_TRUE(dlg->FloatEdit(FittingD::kLength)->IsReadOnly());
  EXPECT_EQ(dlg->GetText(FittingD::kLengthLabel), "Length (in):");
  EXPECT_EQ(dlg->GetText(FittingD::kInertiaLabel), "Rotary inertia (lbft2):");
  EXPECT_EQ(dlg->GetText(FittingD::kLength), "12.5");
  EXPECT_EQ(dlg->GetText(FittingD::kDescription), "Globe valve");
  EXPECT_EQ(dlg->GetText(FittingD::kDelete), "Delete");
  EXPECT_FALSE(dlg->Button(FittingD::kDelete)->isEnabled());
  EXPECT_FALSE(dlg->Button(FittingD::kAdd)->isEnabled());

  Select(*dlg, {"Valves", "BV : Ball valve", "100MM", "PN16"});
  EXPECT_TRUE(dlg->IsShown(FittingD::kMetric));
  EXPECT_TRUE(dlg->IsChecked(FittingD::kMetric));
  EXPECT_EQ(dlg->GetText(FittingD::kWeightLabel), "Weight (kg):");
  EXPECT_FALSE(dlg->FloatEdit(FittingD::kLength)->IsReadOnly());
  EXPECT_FALSE(dlg->Button(FittingD::kApplyRating)->isEnabled());
  EXPECT_EQ(dlg->GetText(FittingD::kDelete), "Delete rating");
  EXPECT_FALSE(dlg->EditChanged());

  Select(*dlg, {"Valves", "GV : Gate valve", "6IN", "150"});
  EXPECT_EQ(dlg->GetText(FittingD::kLength), "");  // never given
  Select(*dlg, {"Valves", "GV : Gate valve", "6IN"});
  EXPECT_EQ(dlg->GetText(FittingD::kAdd), "Add rating");
  EXPECT_EQ(dlg->GetText(FittingD::kDelete), "Delete nominal");
  Select(*dlg, {"Valves", "GLV : Globe valve", "4IN"});
  EXPECT_EQ(dlg->GetText(FittingD::kDelete), "Delete");
  EXPECT_FALSE(dlg->Button(FittingD::kDelete)->isEnabled());
  Select(*dlg, {"Valves", "GV : Gate valve"});
  EXPECT_EQ(dlg->GetText(FittingD::kAdd), "Add nominal");
  EXPECT_EQ(dlg->GetText(FittingD::kDelete), "Delete code");
  EXPECT_TRUE(dlg->IsShown(FittingD::kApplyCode));
  EXPECT_FALSE(dlg->IsShown(FittingD::kLength));
}

TEST_F(FittingsTest, APendingEditIsAskedAboutWhenTheSelectionMoves) {
  WriteUser();
  auto dlg = Open();
  Select(*dlg, {"Valves", "GV : Gate valve", "4IN", "150"});
  Type(*dlg, FittingD::kLength, "5", true);
  EXPECT_TRUE(dlg->EditChanged());
  EXPECT_TRUE(dlg->Button(FittingD::kApplyRating)->isEnabled());
  const auto other = FindItem(dlg->TreeCtrl(), {"Valves", "GV : Gate valve", "4IN", "300"});
  env_.ui.QueueAnswer(plat::IDCANCEL);
  EXPECT_FALSE(dlg->TreeCtrl()->SelectItem(other));
  EXPECT_EQ(env_.ui.shown().back().text,
            "You have changed data for fitting GV/4IN/150. Do you wish to save these changes?");
  EXPECT_EQ(env_.ui.shown().back().caption, "Valves");
  EXPECT_EQ(dlg->GetText(FittingD::kLength), "5");
  env_.ui.QueueAnswer(plat::IDNO);
  EXPECT_TRUE(dlg->TreeCtrl()->SelectItem(other));
  EXPECT_FALSE(dlg->Modified());
  // Yes with an empty box: message 16, the selection moves and the typed values are lost.
  Select(*dlg, {"Valves", "GV : Gate valve", "4IN", "150"});
  dlg->SetText(FittingD::kWeight, "");
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(dlg->TreeCtrl()->SelectItem(other));
  EXPECT_EQ(env_.ui.shown().back().text, LibMessage(16));
  EXPECT_EQ(dlg->UserCatalogue().at("GV").nominals.at("4IN").ratings.at("150").weight, 85.0);
  // The Close button with a pending edit: Cancel keeps the dialog open.
  Type(*dlg, FittingD::kLength, "7", true);
  env_.ui.QueueAnswer(plat::IDCANCEL);
  Click(*dlg, FittingD::kClose);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(FittingsTest, ApplyStoresTheTypedValuesAndDeleteRemovesUserEntries) {
  WriteSystem();
  WriteUser();
  {
    auto dlg = Open();
    Select(*dlg, {"Valves", "GV : Gate valve", "4IN", "300"});
    Click(*dlg, FittingD::kImperial);  // already imperial: still an edit
    Click(*dlg, FittingD::kMetric);
    EXPECT_EQ(dlg->GetText(FittingD::kLengthLabel), "Length (mm):");
    Type(*dlg, FittingD::kInertia, "0.9", true);
    ASSERT_TRUE(Click(*dlg, FittingD::kApplyRating));
    const auto& r = dlg->UserCatalogue().at("GV").nominals.at("4IN").ratings.at("300");
    EXPECT_EQ(r.units, 1);
    EXPECT_EQ(r.length, 11.5);  // numbers are not converted
    EXPECT_EQ(r.inertia, 0.9);
    EXPECT_FALSE(dlg->EditChanged());

    auto code = Select(*dlg, {"Valves", "BV : Ball valve"});
    Type(*dlg, FittingD::kDescription, "Ball valve, full bore", true);
    ASSERT_TRUE(Click(*dlg, FittingD::kApplyCode));
    EXPECT_EQ(dlg->TreeCtrl()->GetItemText(code), "BV : Ball valve, full bore");
    dlg->SetText(FittingD::kDescription, "");
    Click(*dlg, FittingD::kApplyCode);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(14));
    EXPECT_TRUE(dlg->EditChanged());
    ASSERT_TRUE(Click(*dlg, FittingD::kResetCode));
    EXPECT_EQ(dlg->GetText(FittingD::kDescription), "Ball valve, full bore");

    Select(*dlg, {"Valves", "GV : Gate valve", "6IN", "150"});
    env_.ui.QueueAnswer(plat::IDYES);
    Click(*dlg, FittingD::kDelete);
    EXPECT_EQ(env_.ui.shown().back().text, "Are you sure?");
    EXPECT_EQ(env_.ui.shown().back().caption, "Delete Rating");
    EXPECT_EQ(Texts(dlg->TreeCtrl(), FindItem(dlg->TreeCtrl(), {"Valves", "GV : Gate valve", "6IN"})).size(), 0u);
    Select(*dlg, {"Valves", "BV : Ball valve, full bore"});
    env_.ui.QueueAnswer(plat::IDNO);
    Click(*dlg, FittingD::kDelete);
    EXPECT_NE(FindItem(dlg->TreeCtrl(), {"Valves", "BV : Ball valve, full bore"}), nullptr);
    env_.ui.QueueAnswer(plat::IDYES);
    Click(*dlg, FittingD::kDelete);
    EXPECT_EQ(env_.ui.shown().back().text, "This will delete all fittings under this code. Proceed?");
    EXPECT_EQ(FindItem(dlg->TreeCtrl(), {"Valves", "BV : Ball valve, full bore"}), nullptr);
    EXPECT_EQ(password_asked_, 1);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);  // ends without a question; the file is still written
    EXPECT_FALSE(dlg->isVisible());
  }
  const auto file = UserFile();
  ASSERT_EQ(file.size(), 2u);  // 6IN lost its only rating and is gone
  EXPECT_EQ(file[0].rating.str(), "150");
  EXPECT_EQ(file[1].units, 1);
  EXPECT_EQ(file[1].inertia, 0.9);
}

TEST_F(FittingsTest, ARefusedPasswordStoresAndDeletesNothing) {
  WriteUser();
  password_answer_ = false;
  {
    auto dlg = Open();
    Select(*dlg, {"Valves", "GV : Gate valve", "4IN", "150"});
    Type(*dlg, FittingD::kLength, "1", true);
    Click(*dlg, FittingD::kApplyRating);
    Click(*dlg, FittingD::kDelete);
    env_.ui.QueueFile(std::nullopt);
    dlg->MenuCommand(FittingD::kImport)->trigger();
    EXPECT_EQ(dlg->UserCatalogue().at("GV").nominals.at("4IN").ratings.at("150").length, 9.0);
    EXPECT_NE(FindItem(dlg->TreeCtrl(), {"Valves", "GV : Gate valve", "4IN", "150"}), nullptr);
    EXPECT_FALSE(dlg->Modified());
    EXPECT_TRUE(env_.ui.shown().empty());
    EXPECT_EQ(password_asked_, 3);
  }
}

TEST_F(FittingsTest, AddingACodeANominalSizeAndARatingWritesOneUserRecord) {
  {
    auto dlg = Open();
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Fitting Code");
      Type(d, CNewFittingCodeDlg::kCode, "gv");
      Type(d, CNewFittingCodeDlg::kDescription, "Gate valve");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(FittingD::kAdd);
    EXPECT_EQ(dlg->TreeCtrl()->GetItemText(dlg->TreeCtrl()->GetSelectedItem()), "GV : Gate valve");
    EXPECT_EQ(dlg->GetText(FittingD::kAdd), "Add nominal");
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Fitting Nominal Size");
      Type(d, CNewFittingNominalDlg::kNominal, "4in");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(FittingD::kAdd);
    EXPECT_EQ(dlg->GetText(FittingD::kAdd), "Add rating");
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Fitting Rating");
      EXPECT_EQ(d.GetText(CNewRatingDlg::kLengthLabel), "Length: (mm)");
      Click(d, CNewRatingDlg::kImperial);
      EXPECT_EQ(d.GetText(CNewRatingDlg::kInertiaLabel), "Rotary inertia: (lbft2)");
      Type(d, CNewRatingDlg::kRating, "150");
      Type(d, CNewRatingDlg::kLength, "9");
      Type(d, CNewRatingDlg::kWeight, "85");
      Type(d, CNewRatingDlg::kInertia, "0.5");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(FittingD::kAdd);
    EXPECT_EQ(dlg->GetText(FittingD::kDelete), "Delete rating");
    EXPECT_EQ(dlg->GetText(FittingD::kWeight), "85");
    EXPECT_FALSE(FileExists("usrval.dat"));  // written when the dialog ends
  }
  ASSERT_EQ(FileBytes("usrval.dat").size(), 116u);
  const CFitting f = UserFile()[0];
  EXPECT_EQ(f.kind.str(), "V");
  EXPECT_EQ(f.code.str(), "GV");
  EXPECT_EQ(f.description.str(), "Gate valve");
  EXPECT_EQ(f.user, 1);
  EXPECT_EQ(f.nominal.str(), "4IN");
  EXPECT_EQ(f.rating.str(), "150");
  EXPECT_EQ(f.units, 0);
  EXPECT_EQ(f.length, 9.0);
  EXPECT_EQ(f.weight, 85.0);
  EXPECT_EQ(f.inertia, 0.5);
}

TEST_F(FittingsTest, TheAddDialogsRefuseEmptyAndExistingEntries) {
  WriteSystem();
  auto dlg = Open();
  WhenModal([this](uilib::CTableDialog& d) {
    Click(d, uilib::kIdOk);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(23));
    EXPECT_EQ(env_.ui.shown().back().caption, "New Fitting Code");
    Type(d, CNewFittingCodeDlg::kCode, "GLV");
    Click(d, uilib::kIdOk);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(14));
    Type(d, CNewFittingCodeDlg::kDescription, "Mine");
    Click(d, uilib::kIdOk);  // only in the system catalogue, refused all the same
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(24));
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  dlg->SendCommand(FittingD::kAdd);
  Select(*dlg, {"Valves", "GLV : Globe valve"});
  WhenModal([this](uilib::CTableDialog& d) {
    Type(d, CNewFittingNominalDlg::kNominal, "4IN");
    Click(d, uilib::kIdOk);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(26));
    Click(d, uilib::kIdCancel);
  });
  dlg->SendCommand(FittingD::kAdd);
  Select(*dlg, {"Valves", "GLV : Globe valve", "4IN"});
  WhenModal([this](uilib::CTableDialog& d) {
    Type(d, CNewRatingDlg::kRating, "150");
    Type(d, CNewRatingDlg::kLength, "1");
    Click(d, uilib::kIdOk);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(16));
    Type(d, CNewRatingDlg::kWeight, "1");
    Click(d, uilib::kIdOk);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(17));
    Type(d, CNewRatingDlg::kInertia, "1");
    Click(d, uilib::kIdOk);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(31));
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  dlg->SendCommand(FittingD::kAdd);
  EXPECT_TRUE(dlg->UserCatalogue().empty());
  // The nominal size and rating dialogs set the modified flag before their duplicate check.
  EXPECT_TRUE(dlg->Modified());
}

TEST_F(FittingsTest, ARatingAddedBelowASystemCodeGoesUnderACopyOfIt) {
  WriteSystem();
  auto dlg = Open();
  Select(*dlg, {"Valves", "GLV : Globe valve", "4IN"});
  WhenModal([](uilib::CTableDialog& d) {
    Type(d, CNewRatingDlg::kRating, "600");
    for (int id : {CNewRatingDlg::kLength, CNewRatingDlg::kWeight, CNewRatingDlg::kInertia}) Type(d, id, "2");
    Click(d, uilib::kIdOk);
  });
  dlg->SendCommand(FittingD::kAdd);
  const auto& code = dlg->UserCatalogue().at("GLV");
  EXPECT_EQ(code.description.str(), "Globe valve");
  EXPECT_EQ(code.user, 2);
  EXPECT_EQ(code.nominals.at("4IN").ratings.at("600").units, 1);
  EXPECT_EQ(dlg->TreeCtrl()->GetItemImage(dlg->TreeCtrl()->GetSelectedItem(), false), 11);
}

TEST_F(FittingsTest, TheRigidPartDialogHasNoSystemLibrary) {
  WriteFile("sysrig.dat", {Fitting("RP", "Rigid", 2, "4IN", "A", 1, 1, 1, 1)});
  auto dlg = Open<CRigidLibDlg>();
  EXPECT_EQ(dlg->windowTitle(), "Rigid Parts Library");
  EXPECT_EQ(Texts(dlg->TreeCtrl()), (std::vector<std::string>{"Rigid Parts"}));
  EXPECT_TRUE(Texts(dlg->TreeCtrl(), dlg->RootItem()).empty());
  env_.ui.QueueFile(temp_.file("rigid.txt"));
  dlg->MenuCommand(FittingD::kReportStandard)->trigger();
  EXPECT_EQ(temp_.read("rigid.txt"), "TALV System Rigid Parts Library: Standard Rigid Parts\r\n");
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "Standard Rigid Parts.txt");
  dlg->MenuCommand(FittingD::kExit)->trigger();
  EXPECT_FALSE(dlg->isVisible());
  dlg.reset();
  EXPECT_FALSE(FileExists("usrrig.dat"));
}

TEST_F(FittingsTest, BothReportsEqualTheirGoldenFiles) {
  WriteSystem();
  WriteUser();
  auto dlg = Open();
  env_.ui.QueueFile(temp_.file("standard.txt"));
  dlg->MenuCommand(FittingD::kReportStandard)->trigger();
  EXPECT_EQ(temp_.read("standard.txt"), Golden("valves_standard.txt"));
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "Standard Valves.txt");
  env_.ui.QueueFile(temp_.file("user.txt"));
  dlg->MenuCommand(FittingD::kReportUser)->trigger();
  EXPECT_EQ(temp_.read("user.txt"), Golden("valves_user.txt"));
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "User Valves.txt");
  EXPECT_FALSE(dlg->Modified());
}

TEST_F(FittingsTest, AUserFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(FilePath("usrflg.dat"));
  {
    auto dlg = Open<CFlangeDlg>();
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CNewFittingCodeDlg::kCode, "WN");
      Type(d, CNewFittingCodeDlg::kDescription, "Weld neck");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(FittingD::kAdd);
    EXPECT_EQ(dlg->UserCatalogue().at("WN").kind.str(), "F");
  }
  ASSERT_FALSE(env_.ui.shown().empty());
  EXPECT_NE(env_.ui.shown().back().text.find("have not been saved"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(FilePath("usrflg.dat")));
}

}  // namespace
}  // namespace libedit::test
