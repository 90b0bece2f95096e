// The support and constraints dialog with its detail pages (spring, twin spring, constant
// effort, definable), the user-definable support dialog, the tabbed list of constraint lines
// and the variable support table.
#pragma once
#include <QListWidget>
#include <QStyledItemDelegate>
#include <memory>
#include <string>
#include <vector>

#include "vormrules/vls_catalogue.hpp"
#include "grid/sgrid.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormbase/err_dialog.hpp"
#include "vormviews/defaulting_grid.hpp"

namespace fittingdlgs {

// ---- the tabbed list box

// An item text as drawn: without a trailing "$", which marks it blue.
struct ListItemLook {
  std::string text;
  bool blue = false;
};
ListItemLook LookOfItem(const std::string& text);
// The tab stops: running sums of the sample widths.
std::vector<int> TabStops(const std::vector<int>& sample_widths);

// A list whose items are tab-separated fields drawn in columns as wide as the column samples.
class CMyListBox : public QListWidget {
 public:
  explicit CMyListBox(QWidget* parent = nullptr);
  void SetItems(const std::vector<std::string>& samples);
  const std::vector<std::string>& Samples() const { return samples_; }

 private:
  class Delegate;
  std::vector<std::string> samples_;
};

// ---- the page protocol

// A detail page: a child of the support dialog working on its record.
class CSupportPage : public vormshell::TErrDialog {
 public:
  CSupportPage(const uilib::DialogTemplate& t, QWidget* parent, vormdoc::CSupport* record);
  virtual void Refresh() {}
  // False after a message: the support dialog stays open.
  virtual bool Apply() { return true; }

 protected:
  vormdoc::CSupport* record_;
};

// Constant effort (template 28): the load.
class TConstantDlg : public CSupportPage {
 public:
  inline static constexpr int kLoad = 401;
  TConstantDlg(QWidget* parent, vormdoc::CSupport* record);
  void Refresh() override;
  bool Apply() override;

 protected:
  bool OnInitDialog() override;
};

// Spring (template 30): the rate typed in or from the catalogue, and the preset.
class CSpringDlg : public CSupportPage {
 public:
  inline static constexpr int kUserRate = 1466, kLibraryRate = 1132;
  inline static constexpr int kManufacturer = 501, kType = 502, kSize = 503, kDisplayTable = 1142;
  inline static constexpr int kRateLabel = 1456, kRate = 1130, kPresetLoad = 1040, kLoad = 1128;
  inline static constexpr int kPresetDeflection = 1041, kDeflection = 1129;
  CSpringDlg(QWidget* parent, vormdoc::CSupport* record);
  void Refresh() override;
  bool Apply() override;
  void SetLoadLabel(bool per_spring);

  void OnRateChange();
  void OnDeflectionChange();
  void OnLoadChange();
  void OnPresetKindClick();
  void OnRateSourceClick();
  void OnManufacturerChange();
  void OnTypeOrSizeChange();
  void OnDisplayTable();

 protected:
  bool OnInitDialog() override;

 private:
  void EnablePresetEdits();
  bool guard_ = false;
};

// Twin spring: the spring page with the rate and the load per spring.
class CTwinSpringDlg : public CSpringDlg {
 public:
  using CSpringDlg::CSpringDlg;

 protected:
  bool OnInitDialog() override;
};

// Definable (template 331): the constraint lines of the working record.
class CDefinableSupportDlg : public CSupportPage {
 public:
  inline static constexpr int kList = 1035, kEdit = 1106;
  CDefinableSupportDlg(QWidget* parent, vormdoc::CSupport* record, std::shared_ptr<vormdoc::TUserSupport> lines);
  void Refresh() override;
  void OnEdit();
  void FillList();
  CMyListBox* ListBox() const { return list_; }

 protected:
  bool OnInitDialog() override;

 private:
  std::shared_ptr<vormdoc::TUserSupport> lines_;
  CMyListBox* list_;
};

// The note of the support dialog on what the kind holds. A kind that holds the pipe both ways
// along the vertical axis: Hanger and Support with the road to a one-way rest (the One-way rest
// button), the guided, stopped and double guided supports with the road through Definable. A
// kind that carries no weight (Guide, Line Stop, Double Guide): what it holds, and the kind that
// carries the pipe as well. Empty for other kinds.
std::string SupportKindNote(talv::SupportKind kind, const std::string& vertical);
// The note of the user-definable support dialog on the sense of a one-way line.
std::string OneWayDirectionNote(const std::string& vertical);

// "User-definable Support" (dialog 343): the constraint lines in a grid of 500 rows.
class CUserSupportDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kGrid = 1101, kLink = 1524, kOneWayNote = 1525;
  CUserSupportDlg(QWidget* parent, vormdoc::TUserSupport& lines, std::shared_ptr<vormdoc::TUserSupport> share);
  uilib::SGrid* Grid() const { return grid_; }
  void OnListRequest(int column, std::vector<uilib::DropItem>& items) const;
  void OnCellChanged(int column, int row);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetupGrid();
  void FillGrid();
  vormdoc::TUserSupport& lines_;
  std::shared_ptr<vormdoc::TUserSupport> share_;
  uilib::SGrid* grid_;
};

// "Support and Constraints" (dialog 314).
class CSupportDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kCurrent = 1001, kList = 1035, kKindNote = 1178, kOneWayRest = 1179,
                              kDetailsHeading = 1177;
  inline static constexpr int kSpringPage = 2001, kConstantPage = 2002, kTwinPage = 2003, kDefinablePage = 2004;
  explicit CSupportDlg(QWidget* parent);
  // A Definable support of one line U (unidirectional) against the vertical axis: a rest the pipe
  // bears down on and may lift off (U,-Y with Y vertical).
  void MakeOneWayRest();
  ~CSupportDlg() override;

  // The kinds in list order.
  const std::vector<talv::SupportKind>& OfferedKinds() const { return offered_; }
  // Selects the list item of the kind (false when it is not offered).
  bool ChooseKind(talv::SupportKind kind);
  const vormdoc::CSupport& Record() const { return record_; }
  const vormdoc::TUserSupport& Lines() const { return *lines_; }
  CSpringDlg* SpringPage() const { return spring_; }
  CSpringDlg* TwinPage() const { return twin_; }
  TConstantDlg* ConstantPage() const { return constant_; }
  CDefinableSupportDlg* DefinablePage() const { return definable_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void showEvent(QShowEvent* e) override;

 private:
  void FillList();
  void LoadSupport();
  void OnTypeChanged(int row);
  // Gives the page shown the size of what it now shows.
  void FitShownPage();
  // The window takes the width of its widest page once, so that it keeps one width whichever
  // kind is chosen and does not move under the mouse.
  void KeepOneWidth();
  bool width_kept_ = false;
  CSupportPage* PageOf(talv::SupportKind kind) const;

  vormdoc::CSupport record_;
  std::shared_ptr<vormdoc::TUserSupport> lines_;
  std::vector<talv::SupportKind> offered_;
  std::vector<std::string> names_;
  CSpringDlg* spring_;
  TConstantDlg* constant_;
  CTwinSpringDlg* twin_;
  CDefinableSupportDlg* definable_;
};

// "Variable Support Table" (dialog 102): one manufacturer's loads against travel.
class CSpringSelectDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kManufacturer = 1019, kSelectedType = 1146, kSelectedSize = 1147;
  inline static constexpr int kSearch = 401, kFind = 1021, kTravel = 1015, kLoads = 1012;
  CSpringSelectDlg(QWidget* parent, std::string& manufacturer, std::string& type, std::string& size);
  vormviews::DefaultingGrid* LoadsGrid() const { return loads_; }
  vormviews::DefaultingGrid* TravelGrid() const { return travel_; }
  const VariableSupportTable& Table() const { return table_; }
  void OnManufacturerChange();
  void OnFind();
  void OnCellSelected(int grid, int column, int row);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string& manufacturer_;
  std::string& type_;
  std::string& size_;
  VariableSupportTable table_;
  vormviews::DefaultingGrid* loads_;
  vormviews::DefaultingGrid* travel_;
};

bool RunSupportDialog(QWidget* frame);

}  // namespace fittingdlgs
