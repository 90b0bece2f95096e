#include <QAbstractButton>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>

#include "lib_fixture.hpp"
#include "libdlg/materials_dlg.hpp"
#include "libfiles/editor_libraries.hpp"

using namespace libdlg;
using namespace libdlg_test;
using libfiles::CMaterial;

namespace {

CMaterial Material(const std::string& code, const std::string& description, int editable = 1) {
  CMaterial m;
  m.code = code;
  m.description = description;
  libfiles::SetNewMaterialValues(m);
  m.editable = editable;
  m.density = 7850.0;
  m.asme3_type = 2;
  return m;
}

class Materials : public LibraryTest {
 protected:
  void WriteLibraryFiles() override {
    libfiles::WriteMaterialFile(File("usrmat.dat"), {Material("USR1", "User steel")});
  }
  void SetUp() override {
    LibraryTest::SetUp();
    previous_ = SetMaterialEditor([this](QWidget*, CMaterial& m) {
      ++edits;
      if (edit) edit(m);
      return editor_ok;
    });
  }
  void TearDown() override {
    SetMaterialEditor(previous_);
    LibraryTest::TearDown();
  }
  std::vector<std::string> Items(CMaterialsDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.ListBox()->count(); ++i) out.push_back(d.ListBox()->item(i)->text().toStdString());
    return out;
  }
  MaterialEditor previous_;
  std::function<void(CMaterial&)> edit;
  bool editor_ok = true;
  int edits = 0;
};

}  // namespace

TEST_F(Materials, CopiesAreNumberedAndNewMaterialsCountTheSlots) {
  CMaterialsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dlg.SelectItem("User steel"));
  dt::Click(dlg, CMaterialsDlg::kCopy);
  EXPECT_TRUE(dlg.LocalTab());
  EXPECT_EQ(dlg.ListBox()->currentItem()->text().toStdString(), "Copy 1 of User steel");
  dlg.SelectTab(0);
  dlg.SelectItem("User steel");
  dt::Click(dlg, CMaterialsDlg::kCopy);
  CMaterial m;
  ASSERT_TRUE(Doc().FindMaterial(m, "LCL00001"));
  EXPECT_EQ(m.description.str(), "Copy 1 of User steel");
  ASSERT_TRUE(Doc().FindMaterial(m, "LCL00002"));
  EXPECT_EQ(m.description.str(), "Copy 2 of User steel");
  EXPECT_EQ(GetLastUndoText(), "copy material");
  // a job with no material slots numbers its first new material 2
  Reload();
  CMaterialsDlg fresh(nullptr);
  dt::ShowDialog(fresh);
  fresh.SelectTab(1);
  ASSERT_TRUE(fresh.Button(CMaterialsDlg::kNew)->isEnabled());
  dt::Click(fresh, CMaterialsDlg::kNew);
  ASSERT_TRUE(Doc().FindMaterial(m, "MAT002"));
  EXPECT_EQ(m.description.str(), "User Material 2");
  EXPECT_EQ(m.asme3_type, 0);
  EXPECT_DOUBLE_EQ(m.base_temperature, 20.0);
  EXPECT_EQ(Items(fresh), (std::vector<std::string>{"User Material 2"}));
}

TEST_F(Materials, CopyDescriptionIsCutTo39Characters) {
  Doc().AddMaterial(Material("J1", std::string(35, 'x')));
  CMaterialsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectTab(1);
  ASSERT_TRUE(dlg.SelectItem(std::string(35, 'x')));
  dt::Click(dlg, CMaterialsDlg::kCopy);
  EXPECT_EQ(dlg.ListBox()->currentItem()->text().toStdString(), ("Copy 1 of " + std::string(35, 'x')).substr(0, 39));
}

TEST_F(Materials, ButtonsFollowTabJobAndSelection) {
  job_open = false;
  CMaterialsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CMaterialsDlg::kView), "&View");
  dlg.SelectTab(1);
  EXPECT_FALSE(dlg.Button(CMaterialsDlg::kNew)->isEnabled());
  EXPECT_FALSE(dlg.Button(CMaterialsDlg::kToFile)->isEnabled());
  EXPECT_EQ(dlg.GetText(CMaterialsDlg::kView), "&Edit");
  CMaterialsDlg branch(nullptr, "", true);
  dt::ShowDialog(branch);
  branch.SelectTab(1);
  EXPECT_TRUE(branch.Button(CMaterialsDlg::kNew)->isEnabled());
}

TEST_F(Materials, ViewingALibraryMaterialWithOkMakesItLocal) {
  CMaterialsDlg dlg(nullptr, "User steel");
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dlg.ListBox()->currentItem());
  dt::Click(dlg, CMaterialsDlg::kView);
  EXPECT_EQ(edits, 1);
  EXPECT_NE(Doc().FindMaterialIndex("USR1"), -1);
  EXPECT_EQ(GetLastUndoText(), "edit material");
}

TEST_F(Materials, PromotionAppendsOnceAndRefusesHeldCodes) {
  Doc().AddMaterial(Material("NEW1", "New one"));
  Doc().AddMaterial(Material("USR1", "User steel again"));
  const auto before = std::filesystem::file_size(File("usrmat.dat"));
  CMaterialsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectTab(1);
  dlg.SelectItem("New one");
  dt::Click(dlg, CMaterialsDlg::kSystem);
  EXPECT_EQ(std::filesystem::file_size(File("usrmat.dat")), before + libfiles::kMaterialRecordSize);
  CMaterial m;
  EXPECT_TRUE(Doc().FindLibraryMaterial(m, "NEW1"));
  const auto bytes = libfiles::ReadFileBytes(File("usrmat.dat"));
  dlg.SelectItem("User steel again");
  dt::Click(dlg, CMaterialsDlg::kSystem);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(155)}));
  EXPECT_EQ(libfiles::ReadFileBytes(File("usrmat.dat")), bytes);
  EXPECT_EQ(passwords, 1);
  // the written file reads back
  const auto back = libfiles::ReadMaterialFile(File("usrmat.dat"));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].code.str(), "NEW1");
}

TEST_F(Materials, FailedPromotionWriteChangesNeitherFileNorLibrary) {
  Doc().AddMaterial(Material("NEW2", "Blocked"));
  std::filesystem::remove(File("usrmat.dat"));
  std::filesystem::create_directory(File("usrmat.dat"));  // a folder where the file should be
  CMaterialsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectTab(1);
  dlg.SelectItem("Blocked");
  dt::Click(dlg, CMaterialsDlg::kSystem);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(156)}));
  CMaterial m;
  EXPECT_FALSE(Doc().FindLibraryMaterial(m, "NEW2"));
  EXPECT_TRUE(std::filesystem::is_directory(File("usrmat.dat")));
}

TEST_F(Materials, ListingMatchesItsBytes) {
  CMaterial m = Material("MAT002", "User Material 2");
  m.density = 7.85;
  m.base_temperature = 20.0;
  m.asme3_type = 0;
  m.modulus_temps[0] = 20.0f;
  m.modulus[0] = 200.0f;
  m.modulus_temps[1] = 100.0f;
  m.modulus[1] = 195.5f;
  m.expansion_temps[0] = 100.0f;
  m.expansion[0] = 12.5f;
  CMaterial imperial = Material("IMP", "Empty tables");
  imperial.units = 0;
  imperial.asme3_type = -1;
  const std::string expected =
      "LOCAL MATERIALS: Job PLANT\r\n"
      "\r\n"
      "Material Code: MAT002  Description : User Material 2\r\n"
      "\r\n"
      "Density(kg/m3)     Base Temp(\xB0" "C)    ASME III Type\r\n"
      "     7.850         20.00               0\r\n"
      "\r\n"
      "            Modulus of                           Mean Coeff of Linear Expansion\r\n"
      "    Temp    Elasticity                  Temp     from Base Temperature\r\n"
      "    (\xB0" "C)    (kN/mm2)                    (\xB0" "C)     (\xB5m/m/\xB0" "C)\r\n"
      "    20.00    200.000                   100.00         12.500\r\n"
      "   100.00    195.500\r\n"
      "\r\n"
      "Material Code: IMP  Description : Empty tables\r\n"
      "\r\n"
      "Density(lb/ft3)    Base Temp(\xB0" "F)    ASME III Type\r\n"
      "  7850.000         20.00              -1\r\n"
      "\r\n"
      "            Modulus of                           Mean Coeff of Linear Expansion\r\n"
      "    Temp    Elasticity                  Temp     from Base Temperature\r\n"
      "    (\xB0" "F)    (millions of psi)           (\xB0" "F)     (\xB5inch/inch/\xB0" "F)\r\n"
      "\r\n";
  EXPECT_EQ(MaterialsListing("PLANT", {m, imperial}), expected);
}

TEST_F(Materials, ConsistencyFixesCreateAndOverwriteLocalCopies) {
  CMaterial changed = Material("USR1", "User steel");
  changed.density = 1.0;
  CMatLibCheckDlg dlg(nullptr, {"GONE"}, {}, {"USR1"});
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CMatLibCheckDlg::kText1).substr(0, 6), "ERROR:");
  EXPECT_NE(dlg.GetText(CMatLibCheckDlg::kText2).find("\nUSR1"), std::string::npos);
  EXPECT_EQ(dlg.GetText(CMatLibCheckDlg::kText3), "Local Library materials in use match User Library data exactly (OK).");
  EXPECT_TRUE(dlg.IsShown(CMatLibCheckDlg::kFix2));
  EXPECT_FALSE(dlg.IsShown(CMatLibCheckDlg::kFix3));
  ASSERT_TRUE(dt::Click(dlg, CMatLibCheckDlg::kFix2));
  EXPECT_NE(Doc().FindMaterialIndex("USR1"), -1);
  EXPECT_EQ(GetLastUndoText(), "create local materials");
  // the report is built again from the job (which uses no material here)
  EXPECT_FALSE(dlg.IsShown(CMatLibCheckDlg::kFix2));
  Doc().RemoveMaterial(Doc().FindMaterialIndex("USR1"));
  Doc().AddMaterial(changed);
  CMatLibCheckDlg fix3(nullptr, {}, {"USR1"}, {});
  dt::ShowDialog(fix3);
  ASSERT_TRUE(dt::Click(fix3, CMatLibCheckDlg::kFix3));
  CMaterial m;
  Doc().GetMaterial(Doc().FindMaterialIndex("USR1"), m);
  EXPECT_DOUBLE_EQ(m.density, 7850.0);
  EXPECT_EQ(GetLastUndoText(), "update local materials");
}

TEST_F(Materials, ReducerLibraryListsGroupsAndAnEmptyFileGivesHeadingsOnly) {
  libfiles::WriteReducerFile(File("SYSRED.DAT"), {});
  Reload();
  CReducerLibDlg empty(nullptr);
  dt::ShowDialog(empty);
  EXPECT_EQ(empty.ListView()->topLevelItemCount(), 0);
  EXPECT_EQ(empty.ListView()->headerItem()->text(2).toStdString(), "Length (in)");
  libfiles::ReducerLibraryEntry a{"6IN", "4IN", 3.5}, b{"6IN", "3IN", 10.0}, c{"8IN", "6IN", 5.0};
  libfiles::WriteReducerFile(File("SYSRED.DAT"), {a, b, c});
  Reload();
  CReducerLibDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_EQ(dlg.ListView()->topLevelItemCount(), 3);
  std::vector<std::string> rows;
  for (int i = 0; i < 3; ++i) {
    auto* r = dlg.ListView()->topLevelItem(i);
    rows.push_back(r->text(0).toStdString() + "|" + r->text(1).toStdString() + "|" + r->text(2).toStdString());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"6IN|3IN|10", "|4IN|3.5", "8IN|6IN|5"}));
}
