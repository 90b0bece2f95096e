// The graph dialog (the graph under a small menu: print, close, options) and the graph options
// dialog (titles, print options, range and steps of each axis).
#pragma once
#include "uigraphics/graph.hpp"
#include "uiwidgets/dialog.hpp"

class QMenuBar;

namespace uilib {

// Menu commands of the graph dialog.
inline constexpr int kCmdGraphPrint = 57607;
inline constexpr int kCmdGraphExit = 32771;
inline constexpr int kCmdGraphSetup = 32774;
// The most steps the options dialog takes for an axis.
inline constexpr int kMaxGraphSteps = 1000;

class CGraphDlg : public CTableDialog {
 public:
  CGraphDlg(QWidget* parent, const GraphData* data, GraphSettings* settings);
  // Runs the dialog; 0 at once when the data cannot be graphed (after the message).
  int DoModal();
  SGraph& Graph() { return *graph_; }
  QMenuBar* MenuBar() const { return menu_; }

 protected:
  bool OnInitDialog() override;
  void PlaceWindow() override;

 private:
  void OnPrint();
  void OnExit();
  void OnSetup();

  SGraph* graph_;
  const GraphData* data_;
  GraphSettings* settings_;
  QMenuBar* menu_ = nullptr;
  bool refused_ = false;
};

class CGraphOptionsDlg : public CTableDialog {
 public:
  CGraphOptionsDlg(QWidget* parent, GraphSettings* settings);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Error(int id, const std::string& text);
  GraphSettings* settings_;
};

// The graph dialog over the parent for the data and settings; its result code.
int ShowGraphDialog(QWidget* parent, const GraphData& data, GraphSettings& settings);

}  // namespace uilib
