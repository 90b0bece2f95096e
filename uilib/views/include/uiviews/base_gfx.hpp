// The drawing interface of the model views: the operations a program answers from its own model
// (current point, points, names, caption, colours), the two blocks of display settings with the
// selector between them, and the camera operations that keep the current point steady on the
// screen while the view is turned or zoomed. The camera itself is uilib's program-wide camera
// (uilib/view.hpp); so is the vertical-axis letter, which this class keeps no copy of.
#pragma once
#include <cstdint>
#include <string>

#include "uilib/geometry.hpp"
#include "uilib/view.hpp"

namespace uilib {

// 0x00BBGGRR, as the colour maps hold them (uigraphics/colour_maps.hpp).
using ColourRef = std::uint32_t;

// One block of view display settings; each field is named by its stored value.
struct DisplaySettings {
  bool fittings = false;            // "Fittings": draw fittings fully (else as plain pipe)
  bool supports = false;            // "Supports"
  bool auto_pan = false;            // "AutoPan": keep the current point visible
  bool dot_points = false;          // "DotPoints": a dot at each point (centre-line view)
  int insulation = 0;               // "Insulation": 0 invisible, 1 translucent, 2 opaque
  int last_insulation = 0;          // "LastInsulation": what the insulation toggle restores
  bool fitting_codes = false;       // "FittingCodes"
  bool local_labels = false;        // "LocalLabels"
  bool support_labels = false;      // "SupportLabels"
  bool point_force_labels = false;  // "PointForceLabels"
  bool nozzle_labels = false;       // "NozzleLabels"
  bool tee_labels = false;          // "TeeLabels"
  bool bend_codes = false;          // "BendCodes"
  bool sifs = false;                // "SIFS"
  std::string label_face_name;      // "LabelFaceName"
  int label_size = 90;              // "LabelSize", tenths of a point
  int label_weight = 400;           // "LabelWeight"
  bool label_italics = false;       // "LabelItalics"

  // The insulation toggle of the 3D view: a visible mode is remembered and switched off, an
  // invisible one gets the remembered mode back.
  void ToggleInsulation();

  bool operator==(const DisplaySettings&) const = default;
};

class Base_Gfx {
 public:
  // Thrown by GetPointCoordinates for a point slot that is not in use.
  class InvalidIndex {};

  // `programName` forms the first part of the settings key of the display settings.
  explicit Base_Gfx(std::string programName);
  virtual ~Base_Gfx();
  Base_Gfx(const Base_Gfx&) = delete;
  Base_Gfx& operator=(const Base_Gfx&) = delete;

  // The program's answers.
  virtual int GetCurrentPoint() const = 0;  // -1 when there is none
  virtual int GetPointCount() const = 0;    // point slots, free ones included
  // Throws InvalidIndex for a slot that is not in use (or out of range).
  virtual Vector3D GetPointCoordinates(int index) const = 0;
  virtual std::string GetProgramName() const = 0;
  virtual std::string GetCalculationId() const = 0;
  virtual std::string GetModelName() const = 0;
  virtual std::string GetCaption() const = 0;
  // 0x00BBGGRR of a view colour index; white when the map in effect has no such entry.
  virtual ColourRef GetColour(int index) const = 0;

  const std::string& GetRegistryName() const { return program_name_; }

  // The vertical axis is the camera's: "X", "Y" or "Z" (the first character counts).
  std::string GetVerticalAxis() const;
  void SetVerticalAxis(const std::string& letter);
  // (1, 0, 0) for "X", (0, 0, 1) for "Z", (0, 1, 0) for anything else.
  Vector3D GetVerticalDirection() const;

  // The block in effect: "Display" normally, "ColourCoding" while the view is colour coded.
  DisplaySettings& GetDisplaySettings() { return colour_coding_ ? colour_coding_block_ : display_block_; }
  const DisplaySettings& GetDisplaySettings() const {
    return colour_coding_ ? colour_coding_block_ : display_block_;
  }
  DisplaySettings& ModelViewSettings() { return display_block_; }
  DisplaySettings& ColourCodingSettings() { return colour_coding_block_; }
  bool IsColourCodingMode() const { return colour_coding_; }
  void SetColourCodingMode(bool on) { colour_coding_ = on; }
  void CopyDisplaySettings(const DisplaySettings& s) { GetDisplaySettings() = s; }

  // Both blocks from and to the settings store, below the key
  // program name \ GetProgramName() \ "Display" or "ColourCoding". Save is false when a value
  // could not be written (the store has then reported it).
  void LoadDisplaySettings();
  bool SaveDisplaySettings() const;

  // The model extent around every point in use, 1.4 times the largest span. A job without a
  // point in use leaves the extent without centre and with size 1. A program may fit from its
  // own model (the same fit, uilib/extent_fit.hpp).
  virtual void FitModelToView();
  // The camera operations. Each keeps the current point where it was on the screen; without a
  // current point (none, or its slot not in use) they change the camera without that pan.
  void KeepCurrentPointInPlace();
  void SetViewAngles(double rotation, double elevation);
  void RaiseViewpoint(double degrees);
  void LowerViewpoint(double degrees);
  void RotateViewLeft(double degrees);
  void RotateViewRight(double degrees);
  void SelectIsometricView();
  // Looking down: rotation 0, elevation 90.
  void SetPlanView();
  // x 1.1; a current point inside the window comes 8 percent nearer the window centre.
  void ZoomInAtCurrentPoint();
  // / 1.1, not below 0.01.
  void ZoomOut();

  // The current point's coordinates; false when there is none or its slot is not in use.
  bool CurrentPointCoordinates(Vector3D& p) const;

 private:
  template <class Change>
  void ChangeAngles(Change change);

  std::string program_name_;
  bool colour_coding_ = false;
  DisplaySettings display_block_;
  DisplaySettings colour_coding_block_;
  ScreenPoint anchor_pixel_;
  Vector3D anchor_view_;
  bool anchored_ = false;
};

}  // namespace uilib
