// What the editor's views need of the main frame: its colour map list, its job flag, the refresh
// of the Model Data pane and of the open modeless dialogs, the check before a pick changes the
// current position and the follow-up after it did, the reducer orientation test, the view
// direction actions and the window that receives the views' menu commands. The main frame
// implements it; tests install a host of their own.
#pragma once
#include "uigraphics/colour_maps.hpp"
#include "uiviews/viewing_direction_dialog.hpp"
#include "vormdoc/fitting_records.hpp"

class QWidget;

namespace vormviews {

class ViewHost {
 public:
  virtual ~ViewHost();

  // The colour map list the views' colours come from; nullptr when there is none.
  virtual uilib::ColourMapList* ColourMaps() = 0;
  // A job exists and was loaded or saved under a name.
  virtual bool HasJob() const = 0;
  // Refreshes the Model Data pane's values; false when the frame has no such pane.
  virtual bool RefreshModelDataPane() = 0;
  // Each open modeless dialog (add pipe, loadcase display, label text, notes index) refreshes.
  virtual void RefreshModelessDialogs() = 0;

  // Whether a pick may change the current position. The default refuses at an unlabelled free
  // end of the current document, after message 146 captioned "VORM", and while the label text
  // dialog is open but disabled.
  virtual bool MayChangeCurrentPosition();
  virtual bool IsLabelDialogDisabled() const { return false; }
  // Group editing records the current point before a pick moves it.
  virtual void SetPreviousPoint(int point) = 0;
  // The current position was changed by a pick; `extend` with Shift alone held.
  virtual void CurrentPositionChanged(bool extend) = 0;

  // Whether the reducer lies reversed on the pipe (its first end at the pipe's end point); false
  // when the frame cannot tell.
  virtual bool GetReducerEnds(const vormdoc::CReducer& reducer, int pipe, int start, int end, bool& reversed) = 0;
  // The view direction commands; nullptr when there are none.
  virtual uilib::ViewDirectionActions* ViewActions() = 0;
  // The main window: the parent of messages and the receiver of the views' menu commands.
  virtual QWidget* MainWindow() = 0;
  // A command of a view's context menu (401 "Label...", 32906 "Note...").
  virtual void OnMenuCommand(int command) = 0;
};

// The host every view and the drawing interface use; nullptr until the main frame (or a test)
// installs one. Returns the previous host.
ViewHost* SetViewHost(ViewHost* host);
ViewHost* GetViewHost();

}  // namespace vormviews
