// The data pages of heat's main dialog. Every page is a table dialog shown inside the main
// dialog (CBtnDlg: Refresh, Store, Validate); the pages over one record list (CRecordDlg) own
// the list box with Add and Delete and drive their controls through a fixed protocol.
// A page writes its record into the job as soon as a field loses the focus, a choice changes
// or a grid cell changes.
#pragma once
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "heat/heat_job.hpp"
#include "uiwidgets/dialog.hpp"

class QListWidget;

namespace uilib {
class SGrid;
struct GraphData;
struct GraphSettings;
}  // namespace uilib

namespace heat {

// Control ids shared by the pages.
enum PageControl : int {
  kIdList = 1011,
  kIdDelete = 1014,
  kIdDescription = 1016,
  kIdAdd = 1043,
  kIdGrid = 1050,
  kIdLoad = 1027,
  kIdSave = 1028,
  kIdGraph = 1053,
  kIdHeader = 1076,
  kIdCaption = 1099,  // the record pages' caption line: the record on show ("Edit ... - Number n")
};

// The graph dialog as the pages show it; tests replace it, since the dialog runs modally.
using GraphShower = std::function<void(QWidget* parent, const uilib::GraphData&, uilib::GraphSettings&)>;
GraphShower SetGraphShower(GraphShower shower);

class CBtnDlg : public uilib::CTableDialog {
 public:
  CBtnDlg(const uilib::DialogTemplate& t, QWidget* parent);
  // Brings the page up to date with the job.
  virtual void Refresh() {}
  // Puts what the page shows into the job.
  virtual void Store() = 0;
  // True when the page's data may stand; a failed check has told the user.
  virtual bool Validate() = 0;
  // Whether a tree change should store and validate the page (a record page only while it
  // shows a record of its list).
  virtual bool HasDataOnShow() const { return true; }
  // Forgets the record on show when another job has been opened, imported or begun.
  virtual void ResetForNewJob() {}

  // The page caption (the caption bar's text).
  std::string Caption() const;

 protected:
  // Enter inside a page does nothing; Escape goes to the main dialog.
  void OnOK() override {}
  void OnCancel() override;
  void SetCaption(const std::string& text);
  // Message n in the box "Input data check found issues", then the focus to the control.
  void ShowInputError(int n, int control);
  // "Label:" of the control becomes "Label (unit):" in the job's unit system.
  void AddUnitToLabel(int control, int q);
  // Calls f when the control (or the grid) loses the keyboard focus.
  void OnFocusLost(QWidget* w, std::function<void()> f);
  void OnFocusLost(int id, std::function<void()> f) { OnFocusLost(Control(id), std::move(f)); }
  void ShowGraph(const uilib::GraphData& data, uilib::GraphSettings& settings);
};

class CRecordDlg : public CBtnDlg {
 public:
  CRecordDlg(const uilib::DialogTemplate& t, QWidget* parent, ListKind kind);

  // The unit texts of the job's output units as they are now (the units page or an opened job
  // may have changed them), then the list.
  void Refresh() override {
    SetUnitLabels();
    FillList();
  }
  void Store() override;
  bool HasDataOnShow() const override { return current_ >= 0 && data_enabled_; }
  void ResetForNewJob() override;
  int CurrentIndex() const { return current_; }
  ListKind Kind() const { return kind_; }

  // The user's actions, as the list and the two buttons give them.
  void OnSelectionChanged();
  void OnAdd();
  void OnDelete();

 protected:
  bool OnInitDialog() override;

  virtual void InitControls() {}
  virtual void ShowRecord() = 0;
  virtual void EnableControls(bool enable) = 0;
  virtual void ReadControls() = 0;
  virtual void AppendRecord() = 0;
  virtual int GetRecordCount() const = 0;
  virtual void ReplaceRecord(int i) = 0;
  virtual void FillList() = 0;
  virtual bool DeleteRecord(int i);
  virtual void SetUnitLabels() {}
  // What one record of the page is called in its caption ("Pipe Description").
  virtual std::string RecordName() const = 0;

  // Caption "Create <name> - Number n" or "Edit <name> - Number n" of the record on show.
  void SetRecordCaption();

  // The list's lines: position + 1, ": " and the description.
  void FillListWith(const std::vector<std::string>& descriptions);
  // ReadControls then Store: what a field's focus loss or a change does.
  void ReadAndStore();
  // Refuses a delete with the box "This item is in use in ..." (application caption, OK).
  void RefuseInUse(const std::string& what, const std::string& description);
  QListWidget* ListBox() const;
  void SetDataEnabled(bool enable) { data_enabled_ = enable; }

  int current_ = -1;

 private:
  ListKind kind_;
  bool data_enabled_ = false;
};

// The record pages over one list of records of type R.
template <class R>
class CListPage : public CRecordDlg {
 public:
  using CRecordDlg::CRecordDlg;
  const R& Working() const { return work_; }

 protected:
  virtual std::vector<R>& Records() const = 0;
  void AppendRecord() override { Records().push_back(work_); }
  int GetRecordCount() const override { return static_cast<int>(Records().size()); }
  void ReplaceRecord(int i) override { Records()[static_cast<std::size_t>(i)] = work_; }
  void FillList() override {
    std::vector<std::string> d;
    for (const R& r : Records()) d.push_back(r.description);
    FillListWith(d);
  }
  // The record on show: record i, or a new default record.
  const R& Shown() {
    work_ = current_ >= 0 && current_ < GetRecordCount() ? Records()[static_cast<std::size_t>(current_)] : R{};
    return work_;
  }
  R work_;
};

// One value edit of a description page: control, label, unit kind and the record's field.
template <class R>
struct ValueField {
  int id;
  std::string label;
  int unit;  // -1: no unit
  double R::*member;
};

// The five description pages: the description edit and value edits.
template <class R>
class CDescriptionDlg : public CListPage<R> {
 public:
  CDescriptionDlg(int template_id, const std::string& title, ListKind kind, std::vector<ValueField<R>> fields,
                  std::string help, QWidget* parent, std::vector<uilib::ControlSpec> extra = {},
                  int extra_after = 0);

 protected:
  std::vector<R>& Records() const override;
  void ShowRecord() override;
  void EnableControls(bool enable) override;
  void ReadControls() override;
  void SetUnitLabels() override;
  bool OnInitDialog() override;
  std::string RecordName() const override;
  // Fields other than the value edits (the pipe's number of points, the transient type).
  virtual void ShowExtra() {}
  virtual void ReadExtra() {}
  virtual std::vector<int> ExtraControls() const { return {}; }
  bool Given(double R::*member) const { return !IsUnset(this->work_.*member); }

  std::string title_;
  std::vector<ValueField<R>> fields_;
};

class CPipeDlg : public CDescriptionDlg<PipeDescription> {
 public:
  explicit CPipeDlg(QWidget* parent);
  bool Validate() override;

 protected:
  void ShowExtra() override;
  void ReadExtra() override;
  std::vector<int> ExtraControls() const override { return {1019}; }
};

class CFluidDlg : public CDescriptionDlg<FluidDescription> {
 public:
  explicit CFluidDlg(QWidget* parent);
  bool Validate() override;
};

class CFluidTransientDlg : public CDescriptionDlg<FluidTransient> {
 public:
  explicit CFluidTransientDlg(QWidget* parent);
  bool Validate() override;

 protected:
  void InitControls() override;
  void ShowExtra() override;
  void ReadExtra() override;
  std::vector<int> ExtraControls() const override { return {1042}; }
};

class CInsulationDlg : public CDescriptionDlg<InsulationData> {
 public:
  explicit CInsulationDlg(QWidget* parent);
  bool Validate() override;
};

class CTimeDlg : public CDescriptionDlg<TimeData> {
 public:
  explicit CTimeDlg(QWidget* parent);
  bool Validate() override;
};

// The pages with a grid of points: loads from and saves to text files, shows a graph.
template <class R>
class CPointsPage : public CListPage<R> {
 public:
  using CListPage<R>::CListPage;
  uilib::SGrid* Grid() const { return grid_; }
  void OnLoad();
  void OnSave();
  void OnGraph();

 protected:
  void EnableControls(bool enable) override;
  // The working record's points as the page's file lines and back.
  virtual std::vector<std::string> PointLines() const = 0;
  // The points of a file's text added to the working record; false when the 50 were passed.
  virtual bool AddPoints(const std::string& text) = 0;
  virtual int PointCount() const = 0;
  virtual void ClearPoints() = 0;
  virtual void ShowPoints() = 0;  // into the grid
  virtual void Graph() = 0;
  // The grid in its place; a changed cell stores the record; Load, Save and Graph.
  void AttachGrid();

  uilib::SGrid* grid_ = nullptr;
};

class CArbitraryDlg : public CPointsPage<ArbitraryTable> {
 public:
  CArbitraryDlg(QWidget* parent, ListKind kind);
  bool Validate() override;

  virtual std::string GetTitle() const = 0;
  virtual std::string GetHelpTopic() const = 0;

 protected:
  virtual std::string ValueHeading() const = 0;
  bool OnInitDialog() override;
  void InitControls() override;
  void SetUnitLabels() override;
  void ShowRecord() override;
  std::string RecordName() const override { return GetTitle() + " Data"; }
  void ReadControls() override;
  void LoadWorkingRecord() { work_ = Records()[static_cast<std::size_t>(current_)]; }
  std::vector<ArbitraryTable>& Records() const override;
  std::vector<std::string> PointLines() const override;
  bool AddPoints(const std::string& text) override;
  int PointCount() const override { return work_.count; }
  void ClearPoints() override { work_.count = 0; }
  void ShowPoints() override;
  void Graph() override;
};

class CArbFluidTransDlg : public CArbitraryDlg {
 public:
  explicit CArbFluidTransDlg(QWidget* parent) : CArbitraryDlg(parent, ListKind::ArbitraryTransients) {}
  std::string GetTitle() const override { return "Arbitrary Fluid Transient"; }
  std::string GetHelpTopic() const override { return "arbitrary_transients"; }

 protected:
  std::string ValueHeading() const override;
};

class CArbFluidVelDlg : public CArbitraryDlg {
 public:
  explicit CArbFluidVelDlg(QWidget* parent) : CArbitraryDlg(parent, ListKind::ArbitraryVelocities) {}
  std::string GetTitle() const override { return "Arbitrary Fluid Velocity"; }
  std::string GetHelpTopic() const override { return "arbitrary_velocities"; }

 protected:
  std::string ValueHeading() const override;
};

class CInitialTempDlg : public CPointsPage<InitialTempProfile> {
 public:
  explicit CInitialTempDlg(QWidget* parent);
  bool Validate() override;

 protected:
  bool OnInitDialog() override;
  void InitControls() override;
  void SetUnitLabels() override;
  void ShowRecord() override;
  std::string RecordName() const override { return "Initial Temperature Profile"; }
  void ReadControls() override;
  std::vector<InitialTempProfile>& Records() const override;
  std::vector<std::string> PointLines() const override;
  bool AddPoints(const std::string& text) override;
  int PointCount() const override { return work_.count; }
  void ClearPoints() override { work_.count = 0; }
  void ShowPoints() override;
  void Graph() override;
};

class CRunDlg : public CListPage<RunData> {
 public:
  enum : int { kPipe = 1060, kInitial = 1007, kInsulation = 1006, kFluid = 1063, kTransient = 1064,
               kVelocity = 1065, kArbitrary = 1066, kTime = 1008 };
  explicit CRunDlg(QWidget* parent);
  bool Validate() override;
  void Refresh() override;

 protected:
  bool OnInitDialog() override;
  void InitControls() override;
  void ShowRecord() override;
  std::string RecordName() const override { return "Run Description"; }
  void EnableControls(bool enable) override;
  void ReadControls() override;
  std::vector<RunData>& Records() const override;
};

class CDiscDlg : public CBtnDlg {
 public:
  explicit CDiscDlg(QWidget* parent);
  void Refresh() override;
  void Store() override;
  bool Validate() override { return true; }
  uilib::SGrid* Grid() const { return grid_; }
  // Position + 1, ": " and the description of run i ("" when there is no such run).
  static std::string RunCaption(int i);

 protected:
  bool OnInitDialog() override;

 private:
  uilib::SGrid* grid_ = nullptr;
};

class CParamsDlg : public CBtnDlg {
 public:
  enum : int { kCalculation = 1002, kTitle1 = 1005, kUnits = 1010 };
  explicit CParamsDlg(QWidget* parent);
  void Refresh() override;
  void Store() override { StoreGeneralData(); }
  bool Validate() override { return true; }
  void StoreGeneralData();

 protected:
  bool OnInitDialog() override;
  void OnOK() override { StoreGeneralData(); }
};

}  // namespace heat
