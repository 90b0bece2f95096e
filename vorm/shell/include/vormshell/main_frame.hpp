// The editor's main window: the job document, the model view with the Model Data and Display
// Options panes, menu 128, the toolbars, the job file commands and the services the views and
// the model data dialogs ask of the frame.
#pragma once
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "uilib/recent_jobs.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormshell/command_states.hpp"
#include "vormshell/frame_support.hpp"
#include "uigraphics/colour_maps.hpp"
#include "uigraphics/print_view.hpp"
#include "uiviews/base_gfx.hpp"
#include "vormviews/view_host.hpp"

class QAction;
class QIcon;
class QDockWidget;
class QLabel;
class QToolBar;

class QStackedWidget;

namespace vormviews {
class CChildView;
class COpenGLView;
class CVormView;
}

namespace vormshell {

class CDataWnd;
class CDisplayOptionsWnd;
class CMainFrame;

// The DXF export of the current view with the options of the DXF options dialog; the DXF writer
// installs it. Returns the previous one.
using DxfExportHook = std::function<void(CMainFrame& frame, const uilib::DisplaySettings& options)>;
DxfExportHook SetDxfExportHook(DxfExportHook hook);

// The drawn icon of a toolbar command; a null icon for a command without one.
QIcon CommandIcon(int command);

// How the print options dialog runs (true on OK); tests install their own. Returns the previous.
using PrintOptionsRunner = std::function<bool(QWidget* parent, uilib::PrintViewSettings& options)>;
PrintOptionsRunner SetPrintOptionsRunner(PrintOptionsRunner runner);
// How the browser is started from its argument list; the default starts it without waiting, as
// a window that ends with the editor (plat::StartCompanionProgram).
using BrowserStarter = std::function<void(const std::vector<std::string>& args)>;
BrowserStarter SetBrowserStarter(BrowserStarter starter);
// The browser's command line: the program folder's "browser" and "/TALV".
std::vector<std::string> BrowserArguments(const std::string& program_folder);

inline constexpr const char* kFrameCaption = "TALV Interactive Data Entry System";

class CMainFrame : public QMainWindow, public vormdoc::DocumentHost, public vormviews::ViewHost {
 public:
  // The component libraries come from `data_folder` (empty: the program's data folder).
  explicit CMainFrame(std::filesystem::path data_folder = {});
  ~CMainFrame() override;

  // ---- job file commands
  bool OpenJob(const std::string& path);
  bool AskSaveChanges();
  bool SaveJob(const std::string& copy_path = {});
  void OnFileNew();
  void OnFileOpen();
  bool OnFileSave();
  bool OnFileSaveAs();
  void OnFileImport();
  void OnRecentJob(int k);
  // Commands 105 and 106: the data generation dialog for the loaded job.
  void RunJobAnalysis(bool hanger_selection);
  // The command line's batch run: opens the job, runs the data generation dialog in batch mode
  // when the job loaded, then asks the frame to close (an ordinary close, once the event loop
  // runs), whatever the outcome.
  void RunBatch(const std::string& path);
  // Where the runs write the job's input and run its programs: the job folder and the job name
  // without extension; empty for a job without a folder (the model name in the current folder).
  std::string JobPathForRuns() const;
  void UpdateTitle();
  std::string Caption() const { return windowTitle().toStdString(); }
  const std::string& JobFolder() const { return job_folder_; }
  std::string JobName() const;
  vormdoc::TDoc& Document() { return *doc_; }
  uilib::CPreviousJobs& RecentJobs() { return *recent_; }

  // ---- commands and their states
  // Runs a command through the command table (vormshell/command_table.hpp), else the model
  // data dialogs' entries; then the caption and the command states follow.
  void RunCommand(int command);
  vormviews::CChildView* CentreLineView() const { return view_; }
  // The current model view: the centre-line view or the three-dimensional view.
  vormviews::CVormView* CurrentView() const;
  QWidget* CurrentViewWidget() const;
  bool IsCentreLineView() const { return !three_d_; }
  // The colour-coding flag: set by an OK of the colour coding dialog, cleared by its cancel and
  // by "Cancel colour coding".
  void SetColourCoding(bool on) { colour_coding_ = on; }
  bool IsColourCoding() const { return colour_coding_; }
  // The File, View, Move and Add/Edit toolbars.
  QToolBar* Toolbar(int k) const { return k >= 0 && k < 4 ? toolbars_[static_cast<std::size_t>(k)] : nullptr; }
  // Commands 32844 and 32837: the centre-line view (rebuilt) or the three-dimensional view
  // (made on first use) becomes the current view and takes the focus.
  void SwitchView(bool three_d);
  // Rebuilds the current view from the document.
  void RefreshView();
  // Draws the current view again after a change of the camera or of the current position
  // alone, and refreshes the panes: the 3D view replays its display lists instead of compiling
  // them again (they hold the model in its own coordinates; the marker of the current position
  // is drawn over them).
  void RedrawView();
  CommandSnapshot Snapshot(int command) const;
  // The state of one command's action after the rules were applied (tests).
  QAction* Action(int command) const;
  void UpdateCommandStates();
  // The text of status pane 107 to 111.
  std::string StatusPane(int pane) const;

  // ---- DocumentHost
  vormdoc::TDoc* CurrentDocument() override { return doc_.get(); }
  void ReplaceDocument(std::unique_ptr<vormdoc::TDoc> doc) override;

  // ---- ViewHost
  uilib::ColourMapList* ColourMaps() override { return colour_maps_.get(); }
  bool HasJob() const override { return job_loaded_; }
  bool RefreshModelDataPane() override;
  // After each redraw with a job: the add pipe, loadcase data, label and notes index windows that
  // are open, in that order (cmd_fittings.cpp).
  void RefreshModelessDialogs() override;
  // The label wrap window is open but disabled.
  bool IsLabelDialogDisabled() const override;
  void SetPreviousPoint(int point) override { previous_point_ = point; }
  void CurrentPositionChanged(bool extend) override;
  // Whether the reducer lies reversed, from the nominal sizes of its neighbours and its two
  // outside diameters; false (the flag unchanged) when the neighbours do not tell.
  bool GetReducerEnds(const vormdoc::CReducer& reducer, int pipe, int start, int end, bool& reversed) override;
  // The viewing direction dialog's rows carried out on the current view.
  uilib::ViewDirectionActions* ViewActions() override;
  QWidget* MainWindow() override { return this; }
  void OnMenuCommand(int command) override { RunCommand(command); }

  // ---- autosave: one idle pass at the clock's tick count, only while no modal dialog runs;
  // true when a save was made. The clock is replaceable for tests.
  bool IdleAutosave();
  void SetClock(std::function<std::uint32_t()> clock) { clock_ = std::move(clock); }
  // The job's own file: the job folder and the job name with ".vwb"; empty without one.
  std::string JobFile() const;

  // ---- window mechanics
  static constexpr int kRepeatPeriodMs = 20;  // timer 12345
  // One tick of the repeat timer over the View toolbar's held buttons.
  void RepeatTick();
  // The registered command: word = command + 65,536 from a property button, long = the screen
  // position; 800 rebuilds the view after its dialog. Direct and queued.
  void OnRegisteredCommand(std::uint32_t wparam, std::uint32_t lparam);
  void PostRegisteredCommand(std::uint32_t wparam, std::uint32_t lparam);
  // The parameters of the registered command being run (the substructures dialog's position).
  const RegisteredCommand& LastRegisteredCommand() const { return registered_; }
  // Message 1034: the visual group window (set by its dialog) is deleted. Direct and queued.
  void SetVisualGroupWindow(QWidget* window);
  QWidget* VisualGroupWindow() const { return visual_group_window_; }
  void OnVisualGroupDone();
  void PostVisualGroupDone();
  // The toolbars' and panes' places under the profile "VORM608".
  void LoadBarState();
  void SaveBarState();

  // ---- output commands
  // 32846 and 32864: the print options of the kind (print or bitmap) from the settings, the
  // options dialog, the colour maps reloaded; on OK the options are stored and the current view
  // is printed or saved as a bitmap.
  void OutputView(bool print);
  // 51689: the output browser, without a file and without waiting.
  void OpenBrowser();

  // ---- services of the dialogs and views
  // After a geometry change: a "Nozzle warning" for each nozzle whose first pipe leaves more than
  // 2.5 degrees off its axis or has another pipe size.
  void CheckNozzlePipeSize();
  // Before a pipe is added to the branch under construction: the warning from the 17th pipe.
  void CheckProjectionCount();
  // False after message 146 at an unlabelled free end, or while the label text window is disabled.
  bool MayLeaveCurrentPoint();
  // Pipes at the point along the job's vertical axis (within 0.99 of it) or not.
  bool HasVerticalPipe(int point) const;
  bool HasNonVerticalPipe(int point) const;
  uilib::DisplaySettings DisplaySettingsInEffect() const;
  // The DXF drawing of the current view through the installed export (SetDxfExportHook).
  void ExportViewToDxf(const uilib::DisplaySettings& options);

  CDataWnd* ModelDataPane() const { return model_data_; }
  CDisplayOptionsWnd* DisplayOptionsPane() const { return display_options_; }
  // Both panes rebuilt for the job as a whole (a new, opened or imported job; analysis
  // parameters, input units; colour coding switched on or off).
  void UpdatePanes();

  // ---- adding pipes, fittings, junctions and picks (the add pipe and fitting dialogs, the
  // drawing interface)
  // From the current point to a new point at (x, y, z), along a vector with the fitting indices,
  // or to a label's point (closing the branch; -1 for an unknown label or a refused junction):
  // the branch length warning first, the new point brought into the view.
  int AddPipeToPoint(double x, double y, double z);
  int AddPipeByVector(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid);
  int AddPipeToLabel(const std::string& name);
  // The current pipe's fittings go; then a plain neighbouring pipe is joined at an unlabelled
  // end (at the current point only with `join_current`), the adjacent fittings after a question.
  void RemoveFitting(bool ask, bool join_current, bool record_undo);
  // Before a new pipe joins a point where `kind` pipes meet: the tee data dialog (2 three-way,
  // 3 four-way; false on Cancel), message 74 for a fifth pipe, true otherwise.
  bool ConfirmJunction(int kind, int label, const std::array<double, 3>& direction);
  // After a pick moved the current position: the branch picked for a visual group definition
  // (a label range with the modifier), else the first point or, with the modifier, the
  // point-to-point offset of two picks.
  void HandleViewPick(bool modifier);
  // The picked branches of the visual group definition; false outside it (and for an exclusion
  // of a branch not picked).
  bool IncludeGroupBranch(int branch);
  bool ExcludeGroupBranch(int branch);
  // The pick state: the last picked label of a range and the first point of an offset.
  int LastPickedLabel() const { return last_picked_label_; }
  int OffsetFirstPoint() const { return offset_first_point_; }
  // The viewing angles of the drawing interface (degrees), then the view redrawn.
  void SetViewDirection(double rotation, double elevation);
  // The code compliance command (211), run as the menu runs it (the data generation dialog,
  // when the job's code data are not confirmed).
  void EditComplianceData();
  // After the substructure selection changed: whether the current fixed substructure is
  // disjoint (false without one); the add pipe window is closed.
  void OnGroupChanged();
  bool IsGroupDisjoint() const { return group_disjoint_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // False (and the close posted) when the document cannot be made; at start it throws.
  bool CreateDocument();
  bool ReadJob(const std::string& path);
  void BuildMenus();
  void BuildToolbars();
  void InstallFrameServices();
  void InstallPipeServices();
  bool HasHandler(int command) const;
  void UpdateStatusPanes();
  void StartWindowMechanics();
  void RestorePlacement();
  void SavePlacement();

  std::filesystem::path data_folder_;
  std::unique_ptr<vormdoc::TDoc> doc_;
  bool job_loaded_ = false;
  std::string job_folder_;
  std::string job_extension_ = ".vwb";  // as the job file is spelled
  // The job was read from or saved to its job file: only then do Save and the autosave write it
  // without asking for a name (a new or imported job has a folder but no file of its own yet).
  bool job_file_known_ = false;
  // The analysis input the job was imported from, if any: a run asks before writing over it.
  std::string imported_from_;
  std::unique_ptr<uilib::CPreviousJobs> recent_;
  std::unique_ptr<uilib::ColourMapList> colour_maps_;
  vormviews::CChildView* view_ = nullptr;
  vormviews::COpenGLView* view3d_ = nullptr;
  QStackedWidget* views_ = nullptr;
  bool three_d_ = false;
  bool colour_coding_ = false;
  std::array<QToolBar*, 4> toolbars_{};
  ViewButtonRepeat repeat_;
  RegisteredCommand registered_;
  QWidget* visual_group_window_ = nullptr;
  CDataWnd* model_data_ = nullptr;
  CDisplayOptionsWnd* display_options_ = nullptr;
  std::map<int, QAction*> actions_;
  std::vector<QLabel*> status_panes_;
  int previous_point_ = -1;
  vormviews::ViewHost* previous_host_ = nullptr;
  std::function<std::uint32_t()> clock_;
  int last_picked_label_ = -1;
  int offset_first_point_ = -1;
  bool group_disjoint_ = false;
  bool closing_ = false;
};

}  // namespace vormshell
