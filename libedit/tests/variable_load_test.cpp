// The variable-load support library dialog, its add dialogs and its reports.
#include <QTest>
#include <cstring>

#include "add_dialogs.hpp"
#include "test_util.hpp"
#include "variable_load.hpp"

namespace libedit::test {
namespace {

using libfiles::CVLSManufac;
using libfiles::CVLSSizeCode;
using libfiles::CVLSSupportCode;
using libfiles::UnsetValue;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;
using VariableD = CVariableLoadDlg;

CVLSManufac Manufacturer(const char* name, unsigned char user, std::vector<CVLSSizeCode> sizes,
                         std::vector<CVLSSupportCode> supports) {
  CVLSManufac m(name, user);
  m.size_codes = std::move(sizes);
  m.support_codes = std::move(supports);
  return m;
}

class VariableLoadTest : public LibeditTest {
 protected:
  // The system catalogue of the golden report, out of order in its file.
  void WriteSystem() {
    libfiles::WriteVLSFile(FilePath("sysvls.dat"),
                           {Manufacturer("SPRINGCO", 0, {{"S2", 0, 2000, 4000}, {"S1", 0, 1000, 2000}},
                                         {{"P200", 0, 200}, {"P100", 0, 100}}),
                            Manufacturer("ACME", 0, {}, {})});
  }
  void WriteUser(std::vector<CVLSManufac> list) { libfiles::WriteVLSFile(FilePath("usrvls.dat"), list); }
  std::unique_ptr<VariableD> Open() {
    auto dlg = std::make_unique<VariableD>(frame_.get());
    ShowDialog(*dlg);
    return dlg;
  }
  static bool Select(VariableD& dlg, int tree, const std::string& text, int nth = 0) {
    for (auto* item : dlg.Tree(tree)->Children()) {
      if (dlg.Tree(tree)->GetItemText(item) == text && nth-- == 0) return dlg.Tree(tree)->SelectItem(item);
    }
    return false;
  }
};

TEST_F(VariableLoadTest, TheTreesShowSystemThenUserManufacturersAndTheCodesOfTheSelectedOne) {
  WriteSystem();
  WriteUser({Manufacturer("MINE", 1, {}, {}), Manufacturer("MINE", 1, {{"X", 1, 1, 2}}, {})});
  auto dlg = Open();
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kManufacturerTree)), (std::vector<std::string>{"ACME", "SPRINGCO", "MINE", "MINE"}));
  EXPECT_FALSE(dlg->IsShown(VariableD::kSizeCodeTree));  // nothing chosen yet
  ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "SPRINGCO"));
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kSupportCodeTree)), (std::vector<std::string>{"P100", "P200"}));
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kSizeCodeTree)), (std::vector<std::string>{"S1", "S2"}));
  EXPECT_FALSE(dlg->Control(VariableD::kAddSizeCode)->isEnabled());
  EXPECT_FALSE(dlg->Control(VariableD::kDeleteManufacturer)->isEnabled());
  EXPECT_FALSE(dlg->IsShown(VariableD::kMaximumLoad));
  ASSERT_TRUE(Select(*dlg, VariableD::kSizeCodeTree, "S2"));
  EXPECT_EQ(dlg->GetText(VariableD::kMinimumLoad), "2000");
  EXPECT_EQ(dlg->GetText(VariableD::kMaximumLoad), "4000");
  EXPECT_FALSE(dlg->Control(VariableD::kMaximumLoad)->isEnabled());
  EXPECT_FALSE(dlg->SizeDataChanged());
  // Both same-named user manufacturers show; either shows the codes of the first of the name.
  ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "MINE", 1));
  EXPECT_TRUE(Texts(dlg->Tree(VariableD::kSizeCodeTree)).empty());
  EXPECT_TRUE(dlg->Control(VariableD::kAddSizeCode)->isEnabled());
}

TEST_F(VariableLoadTest, AddingAManufacturerWithTwoSizeCodesAndASupportCodeWritesA168ByteFile) {
  {
    auto dlg = Open();
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CAddManufacDlg::kName, "NEW SPRINGS");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(VariableD::kAddManufacturer);
    EXPECT_EQ(dlg->SelectedManufacturer(), "NEW SPRINGS");
    EXPECT_TRUE(dlg->Control(VariableD::kAddSizeCode)->isEnabled());
    for (const char* code : {"S1", "S2"}) {
      WhenModal([code](uilib::CTableDialog& d) {
        EXPECT_EQ(d.windowTitle(), "New Size Code");
        Type(d, CAddVLSSizeCodeDlg::kCode, code);
        Type(d, CAddVLSSizeCodeDlg::kMinimumLoad, "1000");
        Type(d, CAddVLSSizeCodeDlg::kMaximumLoad, "2000");
        Click(d, uilib::kIdOk);
      });
      dlg->SendCommand(VariableD::kAddSizeCode);
    }
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CAddVLSSupportCodeDlg::kCode, "P1");
      Type(d, CAddVLSSupportCodeDlg::kMaximumTravel, "50");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(VariableD::kAddSupportCode);
    EXPECT_EQ(Texts(dlg->Tree(VariableD::kSizeCodeTree)), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Texts(dlg->Tree(VariableD::kSupportCodeTree)), (std::vector<std::string>{"P1"}));
    EXPECT_EQ(dlg->GetText(VariableD::kMaximumTravel), "50");
    EXPECT_EQ(password_asked_, 1);
  }
  const std::string f = FileBytes("usrvls.dat");
  ASSERT_EQ(f.size(), 168u);  // 73 + 2 x 33 + 29
  EXPECT_EQ(std::string(f.c_str()), "NEW SPRINGS");
  EXPECT_EQ(f[64], 1);
  EXPECT_EQ(f.substr(65, 4), std::string("\2\0\0\0", 4));
  double min_load = 0, max_load = 0;
  std::memcpy(&min_load, f.data() + 69 + 16, 8);
  std::memcpy(&max_load, f.data() + 69 + 24, 8);
  EXPECT_EQ(min_load, 1000.0);
  EXPECT_EQ(max_load, 2000.0);
  EXPECT_EQ(f.substr(135, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(std::string(f.c_str() + 139 + 4), "P1");
  EXPECT_EQ(f[167], 1);
}

TEST_F(VariableLoadTest, AddDialogsRefuseEmptyAndDuplicateEntries) {
  WriteSystem();
  WriteUser({Manufacturer("SPRINGCO", 1, {}, {})});
  auto dlg = Open();
  ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "SPRINGCO", 1));
  CAddVLSSizeCodeDlg add(dlg.get());
  ShowDialog(add);
  Type(add, CAddVLSSizeCodeDlg::kCode, "NEW");
  Click(add, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "Please enter the minimum load.");  // the minimum first
  Type(add, CAddVLSSizeCodeDlg::kMinimumLoad, "500");
  Click(add, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "Please enter the maximum load.");
  Type(add, CAddVLSSizeCodeDlg::kCode, "S1", true);  // the system namesake has it
  Type(add, CAddVLSSizeCodeDlg::kMaximumLoad, "100");
  Click(add, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "This size code already exists. Please enter a unique code.");
  Type(add, CAddVLSSizeCodeDlg::kCode, "S7", true);
  Click(add, uilib::kIdOk);
  EXPECT_FALSE(add.isVisible());
  // Stored as typed, the minimum above the maximum.
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].min_load, 500.0);
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].max_load, 100.0);
  CAddVLSSupportCodeDlg support(dlg.get());
  ShowDialog(support);
  Click(support, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "Please enter a support code.");
  Type(support, CAddVLSSupportCodeDlg::kCode, "P100");
  Click(support, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "Please enter the maximum travel.");
  Type(support, CAddVLSSupportCodeDlg::kMaximumTravel, "1");
  Click(support, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "This support code already exists. Please enter a unique code.");
  CAddVLSManufacDlg manufacturer(dlg.get());
  ShowDialog(manufacturer);
  Type(manufacturer, CAddManufacDlg::kName, "ACME");
  Click(manufacturer, uilib::kIdOk);
  EXPECT_EQ(env_.Texts().back(), "This manufacturer already exists. Please enter a unique name.");
}

TEST_F(VariableLoadTest, AUserManufacturerNamedLikeASystemOneShowsAppliesAndDeletesItsOwnCodes) {
  WriteSystem();
  WriteUser({Manufacturer("SPRINGCO", 1, {{"U1", 1, 10, 20}, {"U2", 1, 30, 40}}, {{"UP", 1, 5}})});
  auto dlg = Open();
  ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "SPRINGCO", 1));
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kSizeCodeTree)), (std::vector<std::string>{"U1", "U2"}));
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kSupportCodeTree)), (std::vector<std::string>{"UP"}));
  ASSERT_TRUE(Select(*dlg, VariableD::kSizeCodeTree, "U1"));
  EXPECT_EQ(dlg->GetText(VariableD::kMaximumLoad), "20");
  Type(*dlg, VariableD::kMaximumLoad, "25", true);
  EXPECT_TRUE(Click(*dlg, VariableD::kApplySizeCode));
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].max_load, 25.0);
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].min_load, 10.0);
  EXPECT_TRUE(env_.ui.shown().empty());
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Click(*dlg, VariableD::kDeleteSizeCode));
  EXPECT_EQ(env_.ui.shown().back().text, "Delete size code \"U1\"?");
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kSizeCodeTree)), (std::vector<std::string>{"U2"}));
  ASSERT_EQ(dlg->UserList()[0].size_codes.size(), 1u);
  EXPECT_EQ(dlg->SystemList()[0].size_codes.size(), 2u);
  ASSERT_TRUE(Select(*dlg, VariableD::kSupportCodeTree, "UP"));
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Click(*dlg, VariableD::kDeleteSupportCode));
  EXPECT_EQ(env_.ui.shown().back().text, "Delete support code \"UP\"");
  EXPECT_TRUE(dlg->UserList()[0].support_codes.empty());
  EXPECT_FALSE(dlg->IsShown(VariableD::kMaximumTravel));  // no support code left to show
  EXPECT_TRUE(dlg->Modified());
}

TEST_F(VariableLoadTest, ThePendingEditQuestionsYesNoAndCancel) {
  WriteSystem();
  WriteUser({Manufacturer("MINE", 1, {{"A", 1, 1, 2}, {"B", 1, 3, 4}}, {{"P", 1, 9}})});
  auto dlg = Open();
  ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "MINE"));
  ASSERT_TRUE(Select(*dlg, VariableD::kSizeCodeTree, "A"));
  Type(*dlg, VariableD::kMaximumLoad, "7", true);
  EXPECT_TRUE(dlg->Control(VariableD::kApplySizeCode)->isEnabled());
  env_.ui.QueueAnswer(plat::IDCANCEL);
  EXPECT_FALSE(Select(*dlg, VariableD::kSizeCodeTree, "B"));
  EXPECT_EQ(env_.ui.shown().back().text, "Data for size code A has changed. Save Changes?");
  EXPECT_EQ(env_.ui.shown().back().caption, kAppTitle);
  EXPECT_EQ(dlg->GetText(VariableD::kMaximumLoad), "7");
  env_.ui.QueueAnswer(plat::IDNO);
  EXPECT_TRUE(Select(*dlg, VariableD::kSizeCodeTree, "B"));
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].max_load, 2.0);
  Type(*dlg, VariableD::kMaximumLoad, "8", true);
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Select(*dlg, VariableD::kSizeCodeTree, "A"));
  EXPECT_EQ(dlg->UserList()[0].size_codes[1].max_load, 8.0);
  EXPECT_EQ(dlg->GetText(VariableD::kMaximumLoad), "2");

  // Leaving the manufacturer asks the support code question, then the size code question.
  ASSERT_TRUE(Select(*dlg, VariableD::kSupportCodeTree, "P"));
  Type(*dlg, VariableD::kMaximumTravel, "11", true);
  Type(*dlg, VariableD::kMinimumLoad, "0.5", true);
  env_.ui.Clear();
  env_.ui.QueueAnswer(plat::IDCANCEL);
  EXPECT_FALSE(Select(*dlg, VariableD::kManufacturerTree, "ACME"));
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_EQ(env_.ui.shown()[0].text, "Data for support code P has changed. Save changes?");
  env_.ui.QueueAnswer(plat::IDYES);
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "ACME"));
  ASSERT_EQ(env_.ui.shown().size(), 3u);
  EXPECT_EQ(env_.ui.shown()[2].text, "Data for size code A has changed. Save Changes?");
  EXPECT_EQ(dlg->UserList()[0].support_codes[0].max_travel, 11.0);
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].min_load, 0.5);
}

TEST_F(VariableLoadTest, ARefusedPasswordChangesNothingAndEscapeEndsWithoutQuestions) {
  WriteUser({Manufacturer("MINE", 1, {{"A", 1, 1, 2}}, {})});
  password_answer_ = false;
  auto dlg = Open();
  ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "MINE"));
  ASSERT_TRUE(Select(*dlg, VariableD::kSizeCodeTree, "A"));
  Type(*dlg, VariableD::kMaximumLoad, "9", true);
  EXPECT_TRUE(Click(*dlg, VariableD::kApplySizeCode));
  EXPECT_TRUE(Click(*dlg, VariableD::kDeleteManufacturer));
  EXPECT_TRUE(Click(*dlg, VariableD::kAddSizeCode));
  EXPECT_EQ(dlg->UserList()[0].size_codes[0].max_load, 2.0);
  EXPECT_EQ(Texts(dlg->Tree(VariableD::kManufacturerTree)).size(), 1u);
  EXPECT_FALSE(dlg->Modified());
  EXPECT_EQ(password_asked_, 3);
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(env_.ui.shown().empty());
  dlg.reset();
  EXPECT_FALSE(FileExists("usrvls.dat.new"));
  EXPECT_EQ(libfiles::ReadVLSFile(FilePath("usrvls.dat"))[0].size_codes[0].max_load, 2.0);
}

TEST_F(VariableLoadTest, DeletingAUserManufacturerRemovesOnlyTheUserEntry) {
  WriteSystem();
  WriteUser({Manufacturer("SPRINGCO", 1, {}, {}), Manufacturer("OTHER", 1, {}, {})});
  {
    auto dlg = Open();
    ASSERT_TRUE(Select(*dlg, VariableD::kManufacturerTree, "SPRINGCO", 1));
    env_.ui.QueueAnswer(plat::IDYES);
    EXPECT_TRUE(Click(*dlg, VariableD::kDeleteManufacturer));
    EXPECT_EQ(env_.ui.shown().back().text, "This will delete all data for \"SPRINGCO\".\nContinue?");
    EXPECT_EQ(Texts(dlg->Tree(VariableD::kManufacturerTree)), (std::vector<std::string>{"ACME", "SPRINGCO", "OTHER"}));
  }
  const auto user = libfiles::ReadVLSFile(FilePath("usrvls.dat"));
  ASSERT_EQ(user.size(), 1u);
  EXPECT_EQ(user[0].name, "OTHER");
}

TEST_F(VariableLoadTest, AUserFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(FilePath("usrvls.dat"));
  talvtest::write_file(FilePath("usrvls.dat") + "/keep", "x");
  {
    auto dlg = Open();
    CAddVLSManufacDlg add(dlg.get());
    ShowDialog(add);
    Type(add, CAddManufacDlg::kName, "NEW");
    Click(add, uilib::kIdOk);
  }
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_NE(env_.ui.shown()[0].text.find(FilePath("usrvls.dat")), std::string::npos);
  EXPECT_EQ(env_.ui.shown()[0].style, static_cast<unsigned>(plat::MB_OK | plat::MB_ICONERROR));
}

TEST_F(VariableLoadTest, BothReportsEqualTheirGoldenFilesAndAFailedOneIsReported) {
  WriteSystem();
  WriteUser({Manufacturer("MY SPRINGS", 1, {{"S9", 1, UnsetValue, 500}}, {})});
  auto dlg = Open();
  env_.ui.QueueFile(temp_.file("standard.txt"));
  dlg->MenuCommand(VariableD::kReportStandard)->trigger();
  EXPECT_EQ(temp_.read("standard.txt"), Golden("vls_standard.txt"));
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "Standard Variable Load Supports.txt");
  env_.ui.QueueFile(temp_.file("user.txt"));
  dlg->MenuCommand(VariableD::kReportUser)->trigger();
  EXPECT_EQ(temp_.read("user.txt"), Golden("vls_user.txt"));
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "User Variable Load Supports.txt");
  env_.ui.QueueFile(temp_.path());
  dlg->MenuCommand(VariableD::kReportUser)->trigger();
  EXPECT_EQ(env_.ui.shown().back().text, "Unable to open file " + temp_.path() + " for writing.");
  EXPECT_FALSE(dlg->Modified());
}

}  // namespace
}  // namespace libedit::test
