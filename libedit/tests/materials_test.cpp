// The materials library dialog with a scripted material editor: each call of the editor takes
// the next step of the script, which may change the record and answers OK (true) or Cancel.
#include <QListWidget>
#include <QTabBar>
#include <deque>

#include "materials_dlg.hpp"
#include "test_util.hpp"

namespace libedit::test {
namespace {

using libfiles::CMaterial;
using uilib::dlgtest::ShowDialog;
using MaterialsD = CMaterialsDlg;

CMaterial Material(const char* code, const char* description) {
  CMaterial m;
  InitNewMaterial(m, 1);
  m.code = code;
  m.description = description;
  m.density = 7833.0;
  return m;
}

class MaterialsTest : public LibeditTest {
 protected:
  using Step = std::function<bool(CMaterial&)>;
  void Write(const char* file, const std::vector<CMaterial>& list) {
    libfiles::WriteMaterialFile(FilePath(file), list);
  }
  std::unique_ptr<MaterialsD> Open() {
    auto dlg = std::make_unique<MaterialsD>(frame_.get(), [this](QWidget*, CMaterial& m) {
      seen_.push_back(m);
      if (script_.empty()) return false;
      Step step = script_.front();
      script_.pop_front();
      return step(m);
    });
    ShowDialog(*dlg);
    return dlg;
  }
  std::vector<CMaterial> UserFile() { return libfiles::ReadMaterialFile(FilePath(libfiles::kUserMaterialFile)); }
  int Messages(int n) const {
    int count = 0;
    for (const auto& box : env_.ui.shown()) count += box.text == LibMessage(n);
    return count;
  }
  std::deque<Step> script_;
  std::vector<CMaterial> seen_;
};

TEST_F(MaterialsTest, ACopyTakesTheFirstFreeNumbersAndCloseWritesTheUserFile) {
  Write(libfiles::kSystemMaterialFile, {Material("CS1", "A")});
  Write(libfiles::kUserMaterialFile, {Material("USR1", "Copy 1 of A")});
  auto dlg = Open();
  EXPECT_EQ(dlg->windowTitle(), "System Materials Library");
  EXPECT_EQ(dlg->GetText(MaterialsD::kView), "&View");
  EXPECT_FALSE(dlg->Button(MaterialsD::kNew)->isEnabled());
  EXPECT_FALSE(dlg->Button(MaterialsD::kCopy)->isEnabled());
  dlg->SendCommand(MaterialsD::kCopy);  // no selection: nothing
  EXPECT_EQ(dlg->Materials(true).size(), 1u);
  ASSERT_TRUE(dlg->SelectItem("A"));
  dlg->SendCommand(MaterialsD::kCopy);
  EXPECT_EQ(dlg->Tabs()->currentIndex(), 1);
  EXPECT_EQ(dlg->GetText(MaterialsD::kView), "&Edit");
  ASSERT_EQ(dlg->ListBox()->count(), 2);
  dlg->SendCommand(MaterialsD::kClose);
  const auto user = UserFile();
  ASSERT_EQ(user.size(), 2u);
  EXPECT_EQ(user[1].code.str(), "USR2");
  EXPECT_EQ(user[1].description.str(), "Copy 2 of A");
  EXPECT_EQ(user[1].editable, 1);
  EXPECT_EQ(FileBytes(libfiles::kUserMaterialFile).size(), 2 * libfiles::kMaterialRecordSize);
}

// The user's library is kept in the user data folder: an older installation's user file beside
// the system files is read and carried over, and the shared library folder is never written.
TEST_F(MaterialsTest, TheUserLibraryIsWrittenInTheUserDataFolderOnly) {
  Write(libfiles::kSystemMaterialFile, {Material("CS1", "A")});
  libfiles::WriteMaterialFile(Folder() + "/" + libfiles::kUserMaterialFile, {Material("OLD1", "Older user entry")});
  const std::string shared_before = talvtest::read_file(Folder() + "/" + libfiles::kUserMaterialFile);
  auto dlg = Open();
  ASSERT_EQ(dlg->Materials(true).size(), 1u);
  EXPECT_EQ(dlg->Materials(true)[0].code.str(), "OLD1");
  ASSERT_TRUE(dlg->SelectItem("A"));
  dlg->SendCommand(MaterialsD::kCopy);
  dlg->SendCommand(MaterialsD::kClose);
  dlg.reset();
  const auto user = UserFile();  // in the user data folder
  ASSERT_EQ(user.size(), 2u);
  EXPECT_EQ(user[0].code.str(), "OLD1");
  EXPECT_EQ(user[1].description.str(), "Copy 1 of A");
  EXPECT_EQ(talvtest::read_file(Folder() + "/" + libfiles::kUserMaterialFile), shared_before);
  EXPECT_NE(plat::GetUserDataFolder(), Folder());
}

TEST_F(MaterialsTest, CopyNumbersCompareTheFullDescriptionAndTheCopyIsCut) {
  const std::string long_name(39, 'x');
  const auto [code, description] = CopyNames({Material("X", ("Copy 1 of " + long_name).c_str())}, long_name);
  EXPECT_EQ(code, "USR1");  // the stored description is cut, so it never equals the full text
  EXPECT_EQ(description, "Copy 1 of " + long_name);
}

TEST_F(MaterialsTest, NewProposesTheNextNumberAndATakenCodeIsRefused) {
  Write(libfiles::kUserMaterialFile, {Material("U1", "a"), Material("U2", "b"), Material("MAT004", "c")});
  auto dlg = Open();
  dlg->SelectTab(1);
  WhenModal([](uilib::CTableDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Type Of Material");
    d.EndDialog(uilib::kIdOk);
  });
  script_ = {[](CMaterial&) { return true; }, [](CMaterial& m) {
               m.code = "MAT005";
               return true;
             }};
  dlg->SendCommand(MaterialsD::kNew);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].code.str(), "MAT004");
  EXPECT_EQ(seen_[0].description.str(), "User Material 4");
  EXPECT_EQ(seen_[0].isotropic, 1);
  EXPECT_EQ(seen_[0].base_temperature, 20.0);
  EXPECT_EQ(Messages(20), 1);
  ASSERT_EQ(dlg->Materials(true).size(), 4u);
  EXPECT_EQ(dlg->Materials(true)[3].code.str(), "MAT005");

  // Escape on the kind question makes a laminate; a cancelled editor adds nothing.
  WhenModal([](uilib::CTableDialog&) {});
  dlg->SendCommand(MaterialsD::kNew);
  EXPECT_EQ(seen_.back().code.str(), "LT3005");
  EXPECT_EQ(seen_.back().description.str(), "User Type 3 Laminate 5");
  EXPECT_EQ(dlg->Materials(true).size(), 4u);
}

TEST_F(MaterialsTest, EqualDescriptionsReachTheirOwnMaterial) {
  Write(libfiles::kUserMaterialFile, {Material("U1", "Same"), Material("U2", "Same")});
  auto dlg = Open();
  dlg->SelectTab(1);
  dlg->ListBox()->setCurrentRow(1);
  const std::string chosen = dlg->Materials(true)[dlg->ListBox()->currentItem()->data(Qt::UserRole).toInt()].code.str();
  dlg->SendCommand(MaterialsD::kView);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].code.str(), chosen);
  dlg->SendCommand(MaterialsD::kDelete);
  ASSERT_EQ(dlg->Materials(true).size(), 1u);
  EXPECT_NE(dlg->Materials(true)[0].code.str(), chosen);
}

TEST_F(MaterialsTest, ARefusedCodeThenCancelledLeavesTheRecordAsItWas) {
  Write(libfiles::kSystemMaterialFile, {Material("CS1", "Carbon")});
  Write(libfiles::kUserMaterialFile, {Material("U1", "Mine")});
  auto dlg = Open();
  dlg->SelectTab(1);
  ASSERT_TRUE(dlg->SelectItem("Mine"));
  script_ = {[](CMaterial& m) {
               m.code = "CS1";  // a system code
               m.density = 1.0;
               return true;
             },
             [](CMaterial& m) {
               EXPECT_EQ(m.code.str(), "CS1");  // the editor opens again on the values typed
               return false;
             }};
  dlg->SendCommand(MaterialsD::kView);
  EXPECT_EQ(Messages(20), 1);
  EXPECT_EQ(dlg->Materials(true)[0].code.str(), "U1");
  EXPECT_EQ(dlg->Materials(true)[0].density, 7833.0);

  script_ = {[](CMaterial& m) {
    m.description = "Renamed";
    return true;
  }};
  dlg->SendCommand(MaterialsD::kView);
  EXPECT_EQ(dlg->Materials(true)[0].description.str(), "Renamed");
  EXPECT_EQ(dlg->ListBox()->item(0)->text().toStdString(), "Renamed");
}

TEST_F(MaterialsTest, EscapeAsksOnlyAfterAChangeAndNoWritesNothing) {
  Write(libfiles::kSystemMaterialFile, {Material("CS1", "A")});
  {
    auto dlg = Open();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(env_.ui.shown().empty());
  }
  auto dlg = Open();
  ASSERT_TRUE(dlg->SelectItem("A"));
  dlg->SendCommand(MaterialsD::kCopy);
  env_.ui.QueueAnswer(plat::IDNO);
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_EQ(env_.ui.shown()[0].text, "Save changes to material data?");
  EXPECT_EQ(env_.ui.shown()[0].caption, "Materials Library");
  EXPECT_FALSE(FileExists(libfiles::kUserMaterialFile));
}

TEST_F(MaterialsTest, TheReportOfTheUserTabIsHeadedAndNamedForIt) {
  CMaterial laminate = Material("L1", "GRP");
  laminate.isotropic = 0;
  Write(libfiles::kUserMaterialFile, {laminate, laminate});
  auto dlg = Open();
  dlg->SelectTab(1);
  env_.ui.QueueFile(temp_.file("user.txt"));
  dlg->SendCommand(MaterialsD::kTextReport);
  EXPECT_EQ(env_.ui.shown()[0].file.initial_name, "User Materials.txt");
  EXPECT_EQ(temp_.read("user.txt"),
            "TALV System Materials Library: User Materials\r\n"
            "\r\nMaterial Code: L1   Description : GRP\r\n\r\n"
            "\r\nMaterial Code: L1   Description : GRP\r\n\r\n");
  EXPECT_EQ(Messages(21), 1);
}

TEST_F(MaterialsTest, TheStandardReportEqualsItsGoldenFile) {
  // A modulus of 203 kN/mm2 at 20 degrees C and 198.5 at 100; expansion 11.5 um/m/C to 100.
  CMaterial m = Material("CS1", "Carbon steel");
  m.base_temperature = 20.0;
  m.asme3_type = 1;
  m.modulus_temps[0] = 20.0f;
  m.modulus[0] = 203.0f;
  m.modulus_temps[1] = 100.0f;
  m.modulus[1] = 198.5f;
  m.expansion_temps[0] = 100.0f;
  m.expansion[0] = 11.5f;
  Write(libfiles::kSystemMaterialFile, {m});
  auto dlg = Open();
  env_.ui.QueueFile(temp_.file("standard.txt"));
  dlg->SendCommand(MaterialsD::kTextReport);
  EXPECT_EQ(env_.ui.shown()[0].file.initial_name, "Standard Materials.txt");
  EXPECT_EQ(temp_.read("standard.txt"), Golden("materials_standard.txt"));
}

TEST_F(MaterialsTest, AUserFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directories(FilePath(libfiles::kUserMaterialFile) + "/keep");
  auto dlg = Open();
  dlg->SendCommand(MaterialsD::kClose);
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_NE(env_.ui.shown()[0].text.find("have not been saved"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(FilePath(libfiles::kUserMaterialFile) + "/keep"));
}

}  // namespace
}  // namespace libedit::test
