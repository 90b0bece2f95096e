// The two direction pickers of the nozzle dialog (nozzle axis, vessel axis): their list entries
// and the ratios each writes, the name under which a stored direction is listed, the pictures'
// roles for the views' vertical axis, and the picker's list/ratio switching over dialog controls.
#pragma once
#include <array>
#include <string>
#include <vector>

class QIcon;

namespace uilib {
class CTableDialog;
}

namespace vormgroups {

using Direction = std::array<double, 3>;

enum class PickerKind { Nozzle, Vessel };

struct PickerEntry {
  std::string text;
  Direction ratios;
};

// The list entries in list order: six for the nozzle, three for the vessel.
const std::vector<PickerEntry>& PickerEntries(PickerKind kind);

// The list text that names a stored direction: "Not defined" when no component of the unit
// direction reaches 0.00001; the axis entry when exactly one does (the vessel ignores its sign);
// else "(x,y,z)" with the stored ratios.
std::string DirectionName(PickerKind kind, const Direction& d);

// The picture numbers of the list entries for the views' vertical axis ("X", "Y" or "Z");
// empty for any other axis (the lists show no pictures).
std::vector<int> PickerPictures(PickerKind kind, const std::string& vertical_axis);

// A picture of a direction, `size` pixels square, in the isometric projection with the vertical
// axis upwards (a pipe leaving a disc); an empty icon for an unknown vertical axis.
QIcon DirectionPicture(const Direction& d, const std::string& vertical_axis, int size);

// A picker over the controls of a dialog: the list radio, the list, the ratio radio and the
// three ratio edits.
struct DirectionPicker {
  PickerKind kind;
  int list_radio, list, ratio_radio;
  std::array<int, 3> edits;

  // Fills the list with the entries (and their pictures for the vertical axis).
  void Fill(uilib::CTableDialog& dlg, const std::string& vertical_axis) const;
  // The edits show the direction; the list selects its name when listed (list side), else the
  // ratio side is checked.
  void Show(uilib::CTableDialog& dlg, const Direction& d) const;
  void ListSide(uilib::CTableDialog& dlg) const;
  void RatioSide(uilib::CTableDialog& dlg) const;
  // The chosen entry's ratios into the edits (an entry outside the list changes nothing).
  void Choose(uilib::CTableDialog& dlg, int entry) const;
  // Enables or disables the whole picker (radios, list and edits as the side allows).
  void EnableAll(uilib::CTableDialog& dlg, bool enable) const;
};

// The nozzle and vessel pickers of the nozzle dialog.
const DirectionPicker& NozzlePicker();
const DirectionPicker& VesselPicker();

}  // namespace vormgroups
