// The colour map editor: add, delete and edit the maps of "colours.dat". The map "Screen" can be
// neither edited nor deleted here. The file is written when the editor is closed with OK.
#pragma once
#include <QListWidget>
#include <functional>
#include <optional>

#include "uigraphics/colour_maps.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

struct ColourEntry {
  double number = 0.0;  // carried, not shown
  std::string name;
  ColourRef colour = 0;
};

// Chooses a colour starting at the given one; nothing when cancelled. Tests install their own.
using ColourChooser = std::function<std::optional<ColourRef>(QWidget* owner, ColourRef start)>;
ColourChooser SetColourChooser(ColourChooser chooser);

// The list of colour entries: each drawn in its colour on the list's background; a click on an
// entry of an editable list opens the colour chooser.
class TColourList : public QListWidget {
 public:
  explicit TColourList(QWidget* parent = nullptr);
  void SetEntries(const std::vector<ColourEntry>& entries);
  const std::vector<ColourEntry>& Entries() const { return entries_; }
  // Repaints and tells the owner of a colour change.
  void Refresh();
  void SetBackgroundColour(ColourRef c);
  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  bool IsModified() const { return modified_; }
  void SetChangeHandler(std::function<void()> f) { on_change_ = std::move(f); }
  // What a click on the entry does.
  void ClickEntry(int index);

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void Paint();
  std::vector<ColourEntry> entries_;
  ColourRef background_ = 0;
  bool modified_ = false;
  bool editable_ = true;
  std::function<void()> on_change_;
};

class CColourMapDlg : public CBaseDialog {
 public:
  explicit CColourMapDlg(QWidget* parent);
  // The editor's maps (a ColourMapList of the file, read when the dialog is constructed).
  ColourMapList& Maps() { return maps_; }
  TColourList& ColourList() { return *colours_; }
  bool IsChanged() const { return changed_; }
  // How "Add" asks for the new map: false when cancelled, else the name and the all-black
  // choice. The default runs the "New Colour Map" dialog modally.
  using NewMapRunner = std::function<bool(std::string& name, bool& all_black)>;
  void SetNewMapRunner(NewMapRunner f) { run_new_ = std::move(f); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // The editor's help file at the colour map editor's page, as the material dialog's.
  void OnHelp() override;

 private:
  std::string SelectedName() const;
  bool Editable() const;
  void SetEditState();
  void FillColourList();
  void FillMapList();
  void ApplyTo(const std::string& name);
  void AskToSave();
  void OnSelChange();
  void OnColourChange();
  void OnApply();
  void OnReset();
  void OnAdd();
  void OnDelete();

  TColourList* colours_;
  ColourMapList maps_;
  bool changed_ = false;
  bool filling_ = false;
  std::string current_;
  NewMapRunner run_new_;
};

class CNewColourMapDlg : public CBaseDialog {
 public:
  explicit CNewColourMapDlg(QWidget* parent);
  std::string name;
  bool all_black = true;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace uilib
