// A list whose rows carry a coloured three-state check box: 0 not checked, 1 checked, 2 not
// available (drawn greyed; such a row cannot be toggled or selected by a click).
#pragma once
#include <QListWidget>
#include <functional>
#include <string>

#include "grid/grid_model.hpp"

namespace oxfw {

class CCheckList : public QListWidget {
 public:
  explicit CCheckList(QWidget* parent = nullptr);
  // Appends the row with its colour and state 0; its index.
  int AddItem(const std::string& text, uilib::Colour colour = uilib::Rgb(0, 0, 0));
  // The row's state; -1 when the row does not exist.
  int GetCheck(int row) const;
  // Stores the state of an existing row and repaints it.
  void SetCheck(int row, int state);
  uilib::Colour GetColour(int row) const;
  std::string GetText(int row) const;
  // What the parent hears when a click or the space bar toggled a row.
  void SetCheckChanged(std::function<void()> f) { changed_ = std::move(f); }
  // A click at the list's client point, as the mouse gives it.
  void ClickAt(QPoint p);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Toggle(int row);
  std::function<void()> changed_;
};

// Fills the list: one row a name, checked when `checked(i)`.
void FillCheckList(CCheckList& list, const std::vector<std::string>& names, const std::function<bool(int)>& checked);
// Every row in state 0 to 1 ("All"), or 1 to 0 ("None"); rows in state 2 stay.
void CheckAll(CCheckList& list, bool on);

}  // namespace oxfw
