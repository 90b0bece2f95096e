// Saves pictures of the library's dialogs to a folder (argument 1, default /tmp/uiwidgets-shots).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <string>

#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog.hpp"
#include "uiwidgets/small_dialogs.hpp"

using namespace uilib;

namespace {

void Save(CTableDialog& dlg, const std::string& folder, const char* name) {
  dlg.Open();
  dlg.show();
  QApplication::processEvents();
  dlg.grab().save(QString::fromStdString(folder + "/" + name + ".png"));
  dlg.hide();
}

std::vector<ControlSpec> BranchControls() {
  std::vector<ControlSpec> c{
      {1497, Kind::MainInstruction, "Branch from A00 to B00"},
      {813, Kind::Static, "Branch number:"},
      {1320, Kind::IntEdit, "", 5, kSameRow},
      {1351, Kind::CheckBox, "Reverse direction: "},
      {1188, Kind::DropList, "Material:"},
      {1132, Kind::Button, "&Library", 0, kSameRow},
      {1422, Kind::Static, "Density (kg/m3):", 0, kFieldColumn},
      {1423, Kind::Static, "Thickness (mm):", 0, kSameRow},
      {1357, Kind::FloatEdit, "Contents:", 20},
      {1361, Kind::ComboEdit, "Cladding:", 20},
      {1358, Kind::FloatEdit, "", 20, kSameRow},
      {1362, Kind::ComboEdit, "Insulation:", 20},
      {1359, Kind::FloatEdit, "", 20, kSameRow},
      {1364, Kind::Static, "Liner:"},
      {1363, Kind::FloatEdit, "", 20, kSameRow},
      {1360, Kind::FloatEdit, "", 20, kSameRow},
      {1427, Kind::NextColumn},
      {1459, Kind::GroupHeader, "ASME III:"},
      {1194, Kind::DropList, "Branch class:"},
      {1350, Kind::DropList, "Ovality criterion:"},
      {1355, Kind::FloatEdit, "Yield stress (N/mm2):", 20},
      {1356, Kind::FloatEdit, "Ultimate tensile strength (N/mm2):", 20},
      {1184, Kind::FloatEdit, "Allowable stress intensity (N/mm2):", 20},
      {-1, Kind::Group, "Vertical"},
      {101, Kind::Radio, "X"},
      {102, Kind::Radio, "Y", 0, kInline},
      {103, Kind::Radio, "Z", 0, kInline},
      {-1, Kind::EndGroup},
  };
  for (auto& b : StandardButtons()) c.push_back(b);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : "/tmp/uiwidgets-shots";
  QDir().mkpath(QString::fromStdString(folder));
  {
    CPasswordDlg dlg(nullptr);
    Save(dlg, folder, "password");
  }
  {
    CTableDialog dlg(DialogTemplate{12, "Branch Data", BranchControls()}, nullptr);
    dlg.Combo(1188)->addItems({"A106-B", "A312-TP304"});
    dlg.Combo(1361)->addItems({"2710 (Aluminium)", "7850 (Carbon Steel)"});
    dlg.FloatEdit(1357)->SetValue(1000);
    Save(dlg, folder, "branch");
  }
  {
    CQuestionDlg dlg(nullptr, "The job has been changed. Save the changes before closing?",
                     {{6, "&Save"}, {7, "&Discard"}}, "Model Editor", "Unsaved changes", true);
    Save(dlg, folder, "question");
  }
  {
    COptionsDlg dlg("The file holds a model already.", {{1, "Merge\nAdds the new branches to the model."},
                                                          {2, "Replace\nThe model is replaced."},
                                                          {3, "Cancel import"}},
                    "Import", "How should the import go on?");
    Save(dlg, folder, "options");
  }
  {
    CAboutDlg dlg(nullptr, "About TEXTCONV", "TEXTCONV 6.08D", "Copyright (C) QRN");
    Save(dlg, folder, "about");
  }
  return 0;
}
