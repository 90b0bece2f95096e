// The spreadsheet grid whose empty cells show, in green, the default text that the grid's owner
// supplies: the owner's callback gets row * 256 + column and writes the default into the text.
#pragma once
#include <functional>
#include <string>

#include "grid/sgrid.hpp"

namespace vormviews {

class DefaultingGrid : public uilib::SGrid {
 public:
  // (row * 256 + column, text to fill); stands for the message the grid sends its parent.
  using DefaultProvider = std::function<void(int cell, std::string& text)>;
  static constexpr uilib::Colour kDefaultColour = uilib::Rgb(0, 180, 0);

  explicit DefaultingGrid(QWidget* parent = nullptr) : SGrid(parent) {}
  void SetDefaultProvider(DefaultProvider provider) { provider_ = std::move(provider); }
  // A cell with a text of its own shows it in its colour; an empty one the owner's default in green.
  std::string GetDisplayText(int column, int row, uilib::Colour& colour) const override;

 private:
  DefaultProvider provider_;
};

}  // namespace vormviews
