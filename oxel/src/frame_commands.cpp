// The main frame's further commands: result windows, labels, the small dialogs, viewing
// directions and user views, view settings, the reports' entry points and the restoring
// commands.
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <map>

#include "centre_line_view.hpp"
#include "frame_dialogs.hpp"
#include "label_commands.hpp"
#include "main_frame.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/label_dialogs.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "oxel/framework/shapes_dialog.hpp"
#include "plat/ui_services.hpp"
#include "uigraphics/user_view_dialogs.hpp"
#include "uilib/filename.hpp"
#include "uilib/help.hpp"
#include "uiviews/viewing_direction_dialog.hpp"

namespace oxel {

namespace {

std::map<int, CMainFrame::ReportHandler>& Reports() {
  static std::map<int, CMainFrame::ReportHandler> handlers;
  return handlers;
}

// The viewing-direction dialog's rows carried out through the frame's commands.
class FrameViewActions : public uilib::ViewDirectionActions {
 public:
  explicit FrameViewActions(CMainFrame& frame) : frame_(frame) {}
  void ViewAlong(int direction) override {
    static const int commands[] = {kCmdViewIsometric,   kCmdViewAlongPlusX,  kCmdViewAlongMinusX, kCmdViewAlongPlusY,
                                   kCmdViewAlongMinusY, kCmdViewAlongPlusZ, kCmdViewAlongMinusZ};
    if (direction >= 0 && direction < 7) frame_.RunMoreCommand(commands[direction]);
  }
  void ApplyUserView(double rotation, double elevation) override {
    oxfw::GetGfxInterface().SetViewAngles(rotation, elevation);
    frame_.View()->Refresh(true);
  }

 private:
  CMainFrame& frame_;
};

}  // namespace

void CMainFrame::SetReportHandler(int command, ReportHandler handler) {
  if (handler)
    Reports()[command] = std::move(handler);
  else
    Reports().erase(command);
}

bool CMainFrame::HasReportHandler(int command) { return Reports().count(command) != 0; }

void CMainFrame::BuildMoreMenus() {
  runDialog = [](uilib::CTableDialog& dlg) { return dlg.DoModal(); };
  chooseColour = [this](uilib::ColourRef& colour) {
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), this, "Background colour");
    if (!chosen.isValid()) return false;
    colour = static_cast<uilib::ColourRef>(chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
    return true;
  };
  chooseFont = [this](QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this, "Label font");
    if (ok) font = chosen;
    return ok;
  };
  userViews_.Load("OXEL");
  tiling_.Load();
  FillUserViewMenu();
  FillHighTableMenu();
}

void CMainFrame::FillUserViewMenu() {
  if (!userViewMenu_) return;
  for (QAction* a : userViewMenu_->actions()) actions_.erase(a->data().toInt());
  userViewMenu_->clear();
  for (int i = 0; i < userViews_.Count() && i <= 24; ++i)
    AddCommand(userViewMenu_, kCmdUserView1 + i, QString::fromStdString(userViews_.Views()[i].name));
  userViewMenu_->menuAction()->setVisible(userViews_.Count() > 0);
}

void CMainFrame::FillHighTableMenu() {
  if (!highTableMenu_) return;
  for (QAction* a : highTableMenu_->actions()) actions_.erase(a->data().toInt());
  highTableMenu_->clear();
  if (manager_ && manager_->highManager())
    for (const auto& [number, table] : manager_->highManager()->tables())
      if (number >= 0 && number <= 15 && table->IsAvailable())
        AddCommand(highTableMenu_, kCmdHighTable0 + number, QString::fromStdString(table->GetName()));
  highTableMenu_->menuAction()->setVisible(!highTableMenu_->actions().isEmpty());
}

void CMainFrame::SetFrameRect(const oxfw::FormRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const QRect outer = frameGeometry(), inner = geometry();
  const int l = inner.left() - outer.left(), t = inner.top() - outer.top();
  const int rr = outer.right() - inner.right(), b = outer.bottom() - inner.bottom();
  setGeometry(r.left + l, r.top + t, std::max(1, r.Width() - l - rr), std::max(1, r.Height() - t - b));
}

void CMainFrame::AutoTile() {
  if (!tiling_.IsAutoTile()) return;
  Tile();
  // A window opened just now gets its title bar and border from the window manager only once it
  // is mapped: tiled again then, by its whole outer size, it stays on the screen and off the frame.
  QTimer::singleShot(kRetileAfterMs, this, [this] {
    if (tiling_.IsAutoTile()) Tile();
  });
}

void CMainFrame::Tile() {
  // The screen nearest the frame: the one holding its centre, else the first.
  const std::vector<MonitorInfo> screens = CurrentMonitors();
  const QPoint centre = frameGeometry().center();
  int nearest = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const oxfw::FormRect& w = screens[i].work;
    if (centre.x() >= w.left && centre.x() < w.right && centre.y() >= w.top && centre.y() < w.bottom)
      nearest = static_cast<int>(i);
  }
  oxfw::FormRect pipework, results;
  bool below = true;
  tiling_.GetTilingRects(pipework, results, below, nearest);
  if (pipework == results) {
    if (below) {
      int top = results.bottom;
      if (manager_) manager_->TileFormsInRows(results, top);
      pipework.bottom = top;
    } else {
      int left = results.right;
      if (manager_) manager_->TileFormsInColumns(results, left);
      pipework.right = left;
    }
  } else {
    int left = results.right;
    if (manager_) manager_->TileFormsInColumns(results, left);
  }
  SetFrameRect(pipework);
}

void CMainFrame::SetVerticalAxis(const std::string& given) {
  const std::string letter = given == "X" || given == "Y" || given == "Z" ? given : "Y";
  uilib::ViewCamera().orientation.SetVerticalAxis(letter);
  oxfw::GetGfxInterface().SetVerticalAxis(letter);
}

void CMainFrame::RestoreAllSettings() {
  std::string path;
  if (!oxfw::GetJobSettingsPath(path) || path.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    // A file in a folder the user may not write stays: removing it fails.
    std::filesystem::remove(path, ec);
    if (ec || std::filesystem::exists(path)) ShowCatalogueMessage(11, "");
  }
  const std::string results = oxfw::Data::ResultsPath;
  OpenResultsFile(results, false);
  SetVerticalAxis(oxfw::Data::GetVerticalAxisName());
}

void CMainFrame::RestoreToolbarPositions() {
  menuBar()->show();
  const QList<QToolBar*> bars = findChildren<QToolBar*>();
  for (const char* name : {"File", "View", "Move"})
    for (QToolBar* bar : bars)
      if (bar->objectName() == name) {
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        removeToolBar(bar);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
      }
}

bool CMainFrame::RunMoreCommand(int command) {
  auto& gfx = oxfw::GetGfxInterface();
  const auto refresh = [this] { view_->Refresh(true); };
  double rotation = 0, elevation = 0;
  if (ViewDirectionAngles(command, rotation, elevation)) {
    if (command == kCmdViewIsometric)
      gfx.SelectIsometricView();
    else if (command == kCmdViewAlongMinusY)
      gfx.SetPlanView();
    else
      gfx.SetViewAngles(rotation, elevation);
    refresh();
    return true;
  }
  if (command >= kCmdUserView1 && command <= kCmdUserView1 + 24) {
    uilib::UserView v;
    if (userViews_.GetView(command - kCmdUserView1, v)) {
      gfx.SetViewAngles(v.GetRotation(), v.GetElevation());
      refresh();
    }
    return true;
  }
  if (command >= kCmdHighTable0 && command <= kCmdHighTable0 + 15) {
    if (manager_ && manager_->highManager()) manager_->highManager()->SetActive(command - kCmdHighTable0);
    return true;
  }
  if (IsReportCommand(command)) {
    const auto it = Reports().find(command);
    if (it != Reports().end()) it->second(*this, command);
    return true;
  }
  switch (command) {
    case kCmdPipePointResults:
      gfx.SetSteppingMode(0);
      if (manager_) manager_->OpenResultSet(0);
      AutoTile();
      return true;
    case kCmdAnchorResults:
      if (manager_) manager_->OpenResultSet(1);
      gfx.SetSteppingMode(5);
      AutoTile();
      return true;
    case kCmdConstraintResults:
      if (manager_) manager_->OpenResultSet(2);
      gfx.SetSteppingMode(6);
      AutoTile();
      return true;
    case kCmdStressResults: {
      if (manager_) manager_->OpenStressResults();
      AutoTile();
      const results::ResultJobParameters* job = oxfw::Data::JobParameters;
      const int code = job ? job->design_code : 0;
      const uilib::FileName file(oxfw::Data::ResultsPath);
      bool windows = false;  // a stress result type (3 to 16) shows this job's results
      if (manager_)
        for (const auto& [number, set] : manager_->resultSets())
          if (number >= 3 && set && set->IsAvailable()) windows = true;
      const std::string why = NoStressResultsText(file.GetName() + file.GetExtension(), code,
                                                  oxfw::Data::HasCodeResults(code) || oxfw::Data::HasAppHResults(), windows);
      if (!why.empty()) plat::Ui().MessageBox(this, why, "Stress results", plat::MB_OK | plat::MB_ICONINFORMATION);
      return true;
    }
    case kCmdHighTable:
      if (manager_) manager_->ShowHighTable();
      AutoTile();
      return true;
    case kCmdConfigureResults:
      if (manager_) manager_->ConfigureResults();
      return true;
    case kCmdDisplacedShapes: {
      oxfw::CShapesDlg dlg(this);
      if (runDialog(dlg) == uilib::kIdOk) {
        if (auto* centreLine = dynamic_cast<CChildView*>(view_)) centreLine->BuildShapes();
        refresh();
      }
      return true;
    }
    case kCmdToLabel:
    case kCmdJumpTo: {
      std::string label;
      oxfw::CLabelDlg dlg(this, label);
      if (runDialog(dlg) == uilib::kIdOk) gfx.JumpToLabel(label);
      return true;
    }
    case kCmdToBranch: {
      CMoveToBranchDlg dlg(this);
      runDialog(dlg);  // the move itself updates the view and the windows
      return true;
    }
    case kCmdAddUserLabel: {
      const int point = gfx.GetCurrentPoint();
      const int found = FindUserLabelAt(point);
      std::string text = found >= 0 ? oxfw::Data::UserLabels[static_cast<std::size_t>(found)].text : "";
      oxfw::CUserLabelDlg dlg(this, text);
      if (runDialog(dlg) == uilib::kIdOk) ApplyUserLabelText(point, text);
      refresh();
      return true;
    }
    case kCmdEditUserLabels: {
      oxfw::CEditUserLabelsDlg dlg(this);
      runDialog(dlg);
      refresh();
      return true;
    }
    case kCmdHideLabels:
      HideLabelsAt(gfx.GetCurrentPoint());
      refresh();
      return true;
    case kCmdShowHideLabels: {
      oxfw::CLabelsDlg dlg(this);
      if (runDialog(dlg) == uilib::kIdOk) refresh();
      return true;
    }
    case kCmdRestoreLabelPositions:
      RestoreLabelPositions();
      refresh();
      return true;
    case kCmdZoomDrag:
      view_->SetZoomByDragging(!view_->IsZoomByDragging());
      return true;
    case kCmdSelectView:
    case kCmdViewDirection: {
      FrameViewActions actions(*this);
      uilib::CViewingDirectionDlg dlg(this, "OXEL", gfx.GetVerticalAxis(), actions);
      runDialog(dlg);
      return true;
    }
    case kCmdEditUserViews: {
      userViews_.Save("OXEL");
      uilib::CUserViewsDlg dlg(this, "OXEL");
      runDialog(dlg);
      userViews_.Load("OXEL");
      FillUserViewMenu();
      return true;
    }
    case kCmdSteppingMode: {
      const std::vector<std::string>& entries = SteppingModeEntries();
      std::string chosen;
      CSelectDlg dlg(this, "Stepping Mode", SteppingModePrompt(gfx.GetSteppingMode()), entries, chosen);
      if (runDialog(dlg) != uilib::kIdCancel && SteppingModeOfEntry(chosen) >= 0) {
        gfx.SetSteppingMode(SteppingModeOfEntry(chosen));
        refresh();
      }
      return true;
    }
    case kCmdBranchesDisplayed: {
      CBranchesDisplayedDlg dlg(this);
      if (runDialog(dlg) == uilib::kIdOk) view_->Rebuild();
      return true;
    }
    case kCmdVerticalDirection: {
      int index = VerticalIndexOfAxis(gfx.GetVerticalAxis());
      CVerticalDlg dlg(this, index);
      if (runDialog(dlg) == uilib::kIdOk) {
        SetVerticalAxis(VerticalAxisOfIndex(index));
        view_->Rebuild();
      }
      return true;
    }
    case kCmdBackgroundColour: {
      oxfw::COxelReg reg("Background");
      uilib::ColourRef colour = static_cast<uilib::ColourRef>(reg.GetInt("Colour", 0));
      chooseColour(colour);  // Cancel leaves the colour as it was
      reg.SetInt("Colour", static_cast<int>(colour));
      view_->SetBackgroundColour(colour);
      return true;
    }
    case kCmdLabelFont: {
      uilib::DisplaySettings& ds = gfx.GetDisplaySettings();
      const QScreen* screen = QGuiApplication::primaryScreen();
      const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
      QFont font(QString::fromStdString(ds.label_face_name.substr(0, 31)));
      font.setPixelSize(std::max(1, -LabelFontPixelHeight(ds.label_size, dpi)));
      font.setWeight(static_cast<QFont::Weight>(std::clamp(ds.label_weight, 100, 900)));
      font.setItalic(ds.label_italics);
      if (chooseFont(font)) {
        ds.label_face_name = font.family().toStdString().substr(0, 31);
        ds.label_weight = static_cast<int>(font.weight());
        ds.label_italics = font.italic();
        const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                                : static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
        ds.label_size = LabelFontTenths(-pixels, dpi, ds.label_size);
      }
      gfx.SaveDisplaySettings();
      view_->Rebuild();
      return true;
    }
    case kCmdRestoreAllSettings: RestoreAllSettings(); return true;
    case kCmdRestoreToolbars: RestoreToolbarPositions(); return true;
    case kCmdTile: Tile(); return true;
    case kCmdHelpContents: uilib::ShowHelpTopic(this, "introduction"); return true;
    case kCmdTilingPreferences: {
      CTilePrefsDlg dlg(this, tiling_);
      if (runDialog(dlg) == uilib::kIdOk) AutoTile();
      return true;
    }
    default: return false;
  }
}

}  // namespace oxel
