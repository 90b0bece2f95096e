// The editor's drawing interface: uilib's Base_Gfx answered from the current job document (the
// editing facade's document), with the picking of the model views and the queries the drawing
// code makes of the job. All model access of the views goes through the one instance,
// GetGfxInterface(). Without a current document every query answers as for an empty job.
#pragma once
#include <string>
#include <vector>

#include "uiviews/base_gfx.hpp"
#include "vormdoc/document.hpp"

class QWidget;

namespace vormviews {

class GfxInterface : public uilib::Base_Gfx {
 public:
  GfxInterface();

  // ---- Base_Gfx
  int GetCurrentPoint() const override;
  int GetPointCount() const override;
  uilib::Vector3D GetPointCoordinates(int index) const override;
  std::string GetProgramName() const override { return "TALV"; }
  std::string GetCalculationId() const override;
  std::string GetModelName() const override;
  // While a group is edited "SUBSTRUCTURE: " and the selection's name; otherwise "Label <name>   "
  // when a label stands at the current point, then "Branch <number>   " (-1 without a branch).
  std::string GetCaption() const override;
  // Entry n of the host's selected colour map; white without a host, map or entry.
  uilib::ColourRef GetColour(int index) const override;
  // The document's fit of the model extent (one fit for the document and the views).
  void FitModelToView() override;

  // ---- picking (window pixel positions)
  // Mode 0 the nearest pipe and its nearer end (or a labelled point without pipes, pipe -1);
  // mode 1 the nearest point and the nearest of its pipes. -1 in both when nothing lies within
  // 50 pixels or for another mode.
  void HitTest(int mode, int x, int y, int& pipe, int& point) const;
  // Makes the hit the current position when the host allows it; false when nothing changed.
  bool SelectHit(int pipe, int point, bool extend);
  // Moves the label's text by (dx, dy) pixels and marks the job modified.
  void MoveLabelText(int label, int dx, int dy);

  // ---- forwarding queries (a free or out-of-range slot gives false, `out` unchanged)
  bool GetCurrentState(vormdoc::TCurrentState& out) const;
  bool GetPoint(int i, vormdoc::TVormPoint& out) const;
  bool GetPipe(int i, vormdoc::TPipe& out) const;
  int GetPipeCount() const;
  void GetPipeList(std::vector<int>& pipes) const;
  void GetPipesAtPoint(int point, std::vector<int>& pipes) const;
  int GetFirstPipeAtPoint(int point) const;
  uilib::Vector3D GetPipeVector(int pipe, bool normalise, int fromPoint) const;
  double GetBendLength(int point) const;
  double GetBendRadius(const std::string& bend, const vormdoc::TPipe& pipe) const;
  bool IsDirectionChange(int point) const;
  bool GetFittingKey(int i, vormdoc::TFittingKey& out) const;
  bool GetReducer(int i, vormdoc::CReducer& out) const;
  bool GetSupport(int i, vormdoc::CSupport& out) const;
  // The kind whose symbol the views draw for the support: its own, but a rest for the one-way
  // rest of the Support page (a definable support of one unidirectional vertical line).
  talv::SupportKind GetDrawnSupportKind(const vormdoc::CSupport& support) const;
  // Whether the label is drawn as a hanger selection point: it is one, and no support stands at
  // it yet. Once a support stands there (the one the hanger selection chose and included), the
  // label is drawn as that support; it stays a selection point for the next selection run.
  bool IsDrawnAsSelectionPoint(const vormdoc::TBranchEndLabel& label) const;
  bool GetNozzle(int i, vormdoc::TNozzle& out) const;
  bool GetTee(int i, vormdoc::CTee& out) const;
  bool GetSIFMarker(int i, vormdoc::CSIFMarker& out) const;
  bool GetBend(const std::string& name, vormdoc::CBend& out) const;
  bool GetBranch(int i, vormdoc::CBranch& out) const;
  bool GetPipeData(int i, vormdoc::CPipeData& out) const;
  std::string GetNote(int i) const;
  bool GetLabel(int i, vormdoc::TBranchEndLabel& out) const;
  int GetLabelCount() const;
  int FindLabelAtPoint(int point) const;
  bool IsPointVisible(int point) const;
  bool IsPipeVisible(int pipe) const;
  // The visible branches as one flag per branch slot (for drawing many pipes at once).
  std::vector<char> GetVisibleBranchFlags() const;
  QWidget* GetMainFrame() const;
  bool HasJobDocument() const;
  bool IsDesignCode6() const;
  int GetDesignCode() const;
  int GetDesignCodeEdition() const;
  std::string GetLengthUnit() const;
  bool GetRigid(int i, vormdoc::CRigid& out) const;
  bool GetSpecialData(int i, vormdoc::CSpecialData& out) const;
  // The special part definition of that drawing code.
  bool FindSpecial(const std::string& drawingCode, vormdoc::TSpecial& out) const;
  // Code, nominal size and rating in, the rest out (the job's table, then the library).
  bool FindFitting(libfiles::CFitting& f) const;
  double GetBendAngle(int point) const;
  bool IsJunction(int point) const;
  bool IsVerticalPipe(int pipe) const;
  int GetBranchOfPipe(int pipe) const;
  // A horizontal unit vector at right angles to the direction.
  uilib::Vector3D PerpendicularHorizontal(const uilib::Vector3D& d) const;
  // The unit text of an input quantity of the job (vormdoc::InputQuantity).
  std::string GetUnit(int quantity) const;
  // Whether the reducer lies reversed on its pipe, as the main frame tells.
  bool GetReducerEnds(const vormdoc::CReducer& reducer, int pipe, int start, int end, bool& reversed) const;

  // ---- queries with their own logic
  // The outside diameter of the size in the job's length unit: with a schedule the job's or the
  // library's size of both texts, else the nominal size alone; UnsetValue when not found.
  double GetPipeSizeDiameter(const std::string& nominal, const std::string& schedule) const;
  // Outside diameter and wall of the pipe data's size in the job's length unit; both UnsetValue
  // when the record or its size cannot be found.
  void GetPipeDataDimensions(int pipeData, double& diameter, double& wall) const;
  // Insulation plus cladding of the branch in the job's length unit (values not entered count 0).
  double GetBranchInsulationThickness(int branch) const;
  // Nominal size and schedule of the last other pipe at the point (empty when none).
  void GetOtherPipeSize(int point, int excludedPipe, std::string& nominal, std::string& schedule) const;
  // 1 unless the job's design code is 6; then the named bend's thickening factor.
  double GetBendThickeningFactor(const std::string& bend) const;
  // Design code 6 only: the thickening of the tee at the pipe's end (or start): the factor and the
  // thickened main length on the tee's run, else its branch length. Otherwise unchanged.
  void GetTeeThickening(int pipe, bool atEnd, double& factor, double& length) const;
  // Whether the label is shown under the settings and, when it is, its two colours.
  bool GetLabelColours(const vormdoc::TBranchEndLabel& label, const uilib::DisplaySettings& settings,
                       uilib::ColourRef& first, uilib::ColourRef& second) const;
  // "VORM: " and the model name.
  std::string GetPrintTitle() const;
  // The Model Data pane and, with a job, the open modeless dialogs refresh.
  void UpdatePanes() const;

 private:
  uilib::ScreenPoint Window(const vormdoc::TVormPoint& p) const;
};

// The program's one drawing interface ("VORM" settings key).
GfxInterface& GetGfxInterface();

}  // namespace vormviews
