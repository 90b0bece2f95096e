// DXF export of the current view: the whole model in its own co-ordinates, written into a copy
// of the template "base.dxf" of the data folder, with the viewport, symbols and texts oriented
// by the editor's current view.
#pragma once
#include <exception>
#include <string>

#include "uilib/geometry.hpp"
#include "uiviews/base_gfx.hpp"

class QWidget;

namespace vormdoc {
class TDoc;
}

namespace vormexport {

// The export's options: the display settings record of the model views; the export reads
// fittings, supports and the eight text flags.
using TDXFOptions = uilib::DisplaySettings;

namespace DXFWrapper {
// A failure of the export: the number of the editor's catalogue message that reports it.
class DXF_Exception : public std::exception {
 public:
  explicit DXF_Exception(int code) : code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};
}  // namespace DXFWrapper

inline constexpr int kTemplateMissing = 215;  // "Unable to open BASE.DXF. ..."
inline constexpr int kOutputFailed = 216;     // "Unable to open output DXF file. ..."

// The DXF arbitrary axis algorithm: the OCS axes Ax and Ay of a normal N.
void ArbitraryAxis(uilib::Vector3D n, uilib::Vector3D& ax, uilib::Vector3D& ay);

// The current view as the export measures it: the screen's down and right directions and the
// view normal in model space, the text height, the view orientation's rotation, and the
// viewport values derived from them.
struct DxfViewFrame {
  double Rotation = 0.0;  // degrees, -180 to 180
  uilib::Vector3D Down, Right, Normal;
  uilib::Vector3D Vertical{0.0, 1.0, 0.0};  // the job's vertical axis
  int TextHeight = 0;
  uilib::Vector3D Target;  // model point at the window centre
  double Height = 0.0;     // view height in model units
  double Twist = 0.0;      // degrees
};

// The text height of a view height: H / 90 below 5000, else H / 100, truncated.
int DxfTextHeight(double view_height);

// Measures the frame through the editor's camera (uilib's ScreenToWorld) for a view window of
// width x height pixels, with the job's vertical axis and the view orientation's rotation.
DxfViewFrame MeasureViewFrame(int width, int height, uilib::Vector3D vertical, double rotation);

// The size of the current view window in pixels.
struct DxfViewSize {
  int width = 0;
  int height = 0;
};

// Writes the DXF file of the job: the template copied with its three markers replaced. The
// file is written under a temporary name in the target folder and renamed over the target only
// when complete. Throws DXF_Exception 215 when the template cannot be read, 216 when the
// output cannot be created, written or closed (a file that was there then stays as it was).
void WriteDxfFromTemplate(const std::string& output_path, TDXFOptions options, const vormdoc::TDoc& doc,
                          const std::string& template_path, DxfViewSize view);

// The DXF text of the job from the template's lines (what WriteDxfFromTemplate writes).
std::string BuildDxfText(const std::string& template_text, const TDXFOptions& options, const vormdoc::TDoc& doc,
                         const DxfViewFrame& frame);

// "Save view as DXF": asks for the file (filter "DXF image files (*.DXF)|*.DXF|", the model name
// proposed in the job's folder, overwrite confirmed), writes it from data_folder + "/base.dxf" and
// shows a failure as its catalogue message. A cancelled dialog ends the command silently. An empty
// job folder (a job not saved yet) leaves the dialog in the current folder.
void ExportViewToDxf(QWidget* owner, const vormdoc::TDoc& doc, TDXFOptions options, DxfViewSize view,
                     const std::string& data_folder, const std::string& job_folder = {});
// The catalogue message of the code in a box with an OK button over the owner.
void ShowDxfError(QWidget* owner, int code);

}  // namespace vormexport
