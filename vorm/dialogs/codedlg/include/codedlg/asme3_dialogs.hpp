// The ASME III code compliance dialog (Class 1 lines in an owner-drawn list, Class 2/3
// combinations in a grid) and the dialog of one Class 1 line, with their rules as pure functions.
#pragma once
#include <string>
#include <vector>

#include "codedlg/b31_records.hpp"
#include "codedlg/code_dlg.hpp"
#include "codedlg/combination_list.hpp"
#include "vormdoc/blocks.hpp"

namespace codedlg {

// The loadset type texts, by type 0 to 5 (W, M, T, D, Z, R), and the level texts 0 to 4.
const std::vector<std::string>& LoadsetTypeTexts();
const std::vector<std::string>& LevelTexts();
// The type whose text equals the text exactly; -1 for none.
int LoadsetTypeOf(const std::string& text);
// Slots in use: type 0 to 5 and a text.
bool IsLoadsetInUse(const vormdoc::TClass1Line& line, int slot);
int Asme3LoadsetCount(const vormdoc::TClass1Line& line);
// The list item of line `index`: title, level text and rows of five "W:name" pieces.
CombinationItem Asme3ListItem(const vormdoc::TClass1Line& line, int index);
// "Design"; "Service Level X    " and for A and B the cycles and " cyclic loadings".
std::string Asme3LevelText(const vormdoc::TClass1Line& line);
// Message 6 when the W loadsets of the lines in use do not all name one loadcase; else 0.
int CheckSelfWeights(const vormdoc::TAsme3Data& data);
// The checks of a Class 2/3 row after its names were read: 7 (no loadcase), 10 (no level), 8
// (level A with an occasional entry), 9 (level C or D with a thermal case). `level_text` sets
// the service level.
RowFault CheckClass23Row(vormdoc::TClass23Combination& c, const std::string& level_text);
// The types offered in row `row` at level L; `others` the type texts of the other rows.
std::vector<std::string> LoadsetTypeItems(int level, const std::vector<std::string>& others);
// The rules of a level over the counted loadsets; the message of the first broken one or 0.
int Class1LevelRule(int level, int w, int m, int t, int z, int dynamic);

class CAsmeDlg : public CCodeDlg {
 public:
  static constexpr int kList = 1035, kAdd = 1056, kEdit = 1106, kDelete = 1004, kSeparator = 1554;
  static constexpr int kClass1Header = 1555, kClass23Header = 1556;
  explicit CAsmeDlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

  const vormdoc::TAsme3Data& Data() const { return data_; }
  CombinationList& ListDelegate() { return *delegate_; }
  bool HasClass1Part() const { return has_class1_; }
  bool HasClass23Part() const { return has_class23_; }
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnListSelChange();

 protected:
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& list) override;

 private:
  void FillClass1List();
  void FillClass23Grid();

  vormdoc::TAsme3Data data_;
  std::vector<vormdoc::TClass1Line> lines_;
  CombinationList* delegate_ = nullptr;
  bool has_class1_ = false;
  bool has_class23_ = false;
};

class CClass1LineDlg : public CCodeDlg {
 public:
  static constexpr int kLevel = 1107, kCycles = 1109;
  CClass1LineDlg(QWidget* parent, int index, vormdoc::TClass1Line& line);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnLevelChange();
  // The level chosen in the combo (0 Design .. 4 D); -1 without a choice.
  int SelectedLevel() const;

 protected:
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& list) override;
  void OnCellChanged(int column, int row) override;

 private:
  int index_;
  vormdoc::TClass1Line& line_;
};

}  // namespace codedlg
