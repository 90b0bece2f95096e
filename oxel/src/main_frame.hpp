// The results program's main window: menus, the File, View and Move toolbars, the eleven-pane
// status bar, the centre-line view, and the one road by which a job enters the program
// (OpenResultsFile) with its per-job settings written on close and read on open.
#pragma once
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame_logic.hpp"
#include "tiling.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/job_settings.hpp"
#include "oxel/framework/result_manager.hpp"
#include "uigraphics/colour_maps.hpp"
#include "uigraphics/bitmap_settings.hpp"
#include "uigraphics/print_view.hpp"
#include "uigraphics/user_views.hpp"
#include "uilib/recent_jobs.hpp"
#include "uiwidgets/dialog.hpp"

class QAction;
class QLabel;
class QToolBar;

namespace oxel {

class CResultView;

// The application profile's section of the frame's own settings ("WindowPos", the toolbar layout).
inline constexpr const char* kProfileSettingsKey = "OXEL607\\Settings";

// The result families the program shows (statics, B31.3, B31.1 and their ranging tables), by
// their result-type and high-table numbers; calling it again changes nothing.
void RegisterResultFamilies();
// Installs the reports' command handlers.
void RegisterReports();

class CMainFrame : public QMainWindow {
 public:
  CMainFrame();
  ~CMainFrame() override;

  void OpenResultsFile(const std::string& path, bool save);
  void CloseResultsFile(bool save);
  bool LoadJobSettings();
  bool SaveJobSettings();
  void ShowModelAnalysisWarnings();
  // The browser through an argument list; false when nothing was started.
  bool StartBrowser(const std::string& extension);
  void OnCurrentPositionChanged();
  void UpdateTitle();
  void RunTestMode(int, int, bool, int);
  void ShowCatalogueMessage(int key, const std::string& caption);

  // The state the command rules read, and the rules applied to every action.
  FrameState CurrentFrameState() const;
  PaneState CurrentPaneState() const;
  void UpdateCommandStates();
  QAction* Action(int command) const;
  QLabel* Pane(int index) const { return panes_[index]; }
  void RunCommand(int command);

  // Output of the view: a print (through the view's printer chooser), a bitmap file.
  bool PrintView(const uilib::PrintViewSettings& options = {});
  // One page for each point (the point made current first); the current view for none.
  bool PrintPages(const uilib::PrintViewSettings& options, const std::vector<int>& points);
  // Print view, Print all and Save view as bitmap: the settings dialog, then the output.
  void RunOutputCommand(int command);
  // The points of the labels Print all visits: anchors in stepping mode 5, constraints in 6.
  static std::vector<int> PrintAllPoints(int steppingMode);
  // The picture `width` pixels wide in the window's proportions (one pixel more each way),
  // from the last usable window size when the window is minimised. Its lines are `lineThickness`
  // screen pixels, times `pictureScale` (its pixels per screen pixel of the page it goes on). In
  // the high table's colours, where their legend would cover the model, the model is fitted
  // beside it for the picture alone (the window keeps its camera).
  QImage ViewBitmap(int width, double pictureScale = 1.0, int lineThickness = 1);
  bool SaveViewBitmap(const std::string& path, int width, bool monochrome);
  // The bitmap of the bitmap options: into their file or onto the clipboard, the view's
  // background kept with "Black", else white; texts scaled by the options' font size.
  bool OutputBitmap(const uilib::BitmapSettings& options);
  // The picture OutputBitmap puts out, with the open result windows' grids below the view. A
  // picture that will be shown `pageWidth` pixels wide (0: at its own size) gets grids whose
  // text keeps its size there.
  QImage BitmapOf(const uilib::BitmapSettings& options, int pageWidth = 0);
  // The picture under the title block of the bitmap's copy of the print options (with "Show
  // border" and "Show header"; the location line with "Show location"), on white: what a bitmap
  // and a word-processor picture show above the view, as a printed page does (the picture's
  // edge is its border).
  QImage UnderTitleBlock(const QImage& view, const uilib::PrintViewSettings& frame);
  // The title block of `frame` (as UnderTitleBlock's) for a picture `width` pixels wide, drawn at
  // the top of `sheet` (only measured without one); its height, 0 without one.
  int DrawTitleBlockInto(QImage* sheet, int width, const uilib::PrintViewSettings& frame);
  // The same picture for pages `pageWidth` x `pageHeight` pixels: when the grids below the view
  // would make it taller than such a page (so that the page would shrink it and its text), they
  // go on in further pictures, each a page high at most, a grid's rows continued under its
  // column headings as on printed pages. One picture when it fits.
  std::vector<QImage> PagePicturesOf(const uilib::BitmapSettings& options, int pageWidth, int pageHeight);
  // One picture per label (anchors in stepping mode 5, constraints in 6, every label otherwise)
  // into the word processor's document; messages 7, 8 and 9.
  bool SaveAllToWord();

  CResultView* View() const { return view_; }
  // Makes the view of the command (kCmdCentreLine or kCmd3D) the active one; true when it is.
  bool SwitchView(int viewCommand);
  // The view commands: the switch, message 10 when it failed, then the new view rebuilt.
  void SwitchToView(int viewCommand);
  oxfw::CResManager* ResultManager() const { return manager_.get(); }
  // The program's folder for the browser (the running program's by default).
  void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
  oxfw::FrameWindow FrameCallbacks();

  // The last call of the browser (for tests; set even when starting failed).
  ProgramCall last_browser_call;

  // The further commands (labels, result windows, dialogs, view settings); false for a command
  // that is not one of them.
  bool RunMoreCommand(int command);
  void SetVerticalAxis(const std::string& letter);
  void RestoreAllSettings();
  void RestoreToolbarPositions();
  // Tiles when auto-tiling is on, and once more kRetileAfterMs later, when the windows opened
  // just now have their frames.
  void AutoTile();
  static constexpr int kRetileAfterMs = 200;
  void Tile();
  uilib::UserViewList& UserViews() { return userViews_; }
  TilingPreferences& Tiling() { return tiling_; }
  // Moves and sizes the frame window (its outer rectangle) to the rectangle.
  void SetFrameRect(const oxfw::FormRect& r);
  void RestorePlacement();
  void SavePlacement();
  void SaveBarLayout();
  void LoadBarLayout();
  // How the frame runs its modal dialogs, the colour chooser (true with the chosen colour, the
  // colour untouched on Cancel) and the font chooser; tests replace them.
  std::function<int(uilib::CTableDialog&)> runDialog;
  std::function<bool(uilib::ColourRef&)> chooseColour;
  std::function<bool(QFont&)> chooseFont;
  // The report commands run what the reports install; a report without a handler is disabled.
  using ReportHandler = std::function<void(CMainFrame&, int command)>;
  static void SetReportHandler(int command, ReportHandler handler);
  static bool HasReportHandler(int command);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QAction* AddCommand(QMenu* menu, int command, const QString& text);
  void BuildMenus();
  void BuildToolbars();
  void BuildStatusBar();
  void InstallGlue();

  std::unique_ptr<uilib::CPreviousJobs> previousJobs_;
  std::unique_ptr<oxfw::CResManager> manager_;
  oxfw::Data data_;
  uilib::ColourMapList colourMaps_;
  CResultView* view_ = nullptr;
  std::map<int, QAction*> actions_;
  std::array<QLabel*, 10> panes_{};
  QTimer stateTimer_;
  QTimer repeatTimer_;
  HeldButtonRepeat repeat_;
  QToolBar* viewBar_ = nullptr;
  std::string programFolder_;
  QSize lastUsableSize_{800, 600};
  uilib::UserViewList userViews_;
  TilingPreferences tiling_;
  QMenu* userViewMenu_ = nullptr;
  QMenu* highTableMenu_ = nullptr;
  void BuildMoreMenus();
  void FillUserViewMenu();
  void FillHighTableMenu();
};

}  // namespace oxel
