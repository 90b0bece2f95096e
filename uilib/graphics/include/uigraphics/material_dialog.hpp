// "Material Data": one material record with its property tables against temperature, one table
// at a time in a two-column grid, graphed on request. A record marked not editable is shown
// read-only.
#pragma once
#include "libfiles/material.hpp"
#include "uigraphics/point_data.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

class SGrid;

class CMaterialDlg : public CBaseDialog, public CBasePointDataDlg {
 public:
  CMaterialDlg(QWidget* parent, libfiles::CMaterial* material);

  QWidget* GetDialogWnd() override { return this; }
  SBaseGrid& GetGrid() override;
  int GetMaxPoints() override { return 100; }
  bool IsOrderedByX() override { return true; }

  SGrid& Grid() { return *grid_; }
  int TableIndex() const { return table_; }
  // The settings and data the Graph button showed last (for the owner's checks).
  const GraphData& LastGraphData() const { return graph_data_; }
  const GraphSettings* LastGraphSettings() const { return graph_settings_.get(); }
  // How the Graph button shows its graph; the default runs the graph dialog over the main window.
  using GraphShower = std::function<void(const GraphData&, GraphSettings&)>;
  void SetGraphShower(GraphShower f) { show_graph_ = std::move(f); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnHelp() override;

 private:
  struct Table {
    float* temps;
    float* values;
    int rows;
  };
  Table CurrentTable();
  void UnitsStep();
  void SetHeadings();
  void LoadTable();
  void StoreTable();
  void OnSelChange();
  void OnUnits();
  void OnGraph();
  bool Metric() const;
  bool Isotropic() const { return material_->isotropic != 0; }

  libfiles::CMaterial* material_;
  SGrid* grid_;
  int table_ = 0;
  GraphData graph_data_;
  std::unique_ptr<GraphSettings> graph_settings_;
  GraphShower show_graph_;
};

// Runs the material dialog on the record; its result code.
int ShowMaterialDialog(QWidget* parent, libfiles::CMaterial& material);

}  // namespace uilib
