// Enabled states, check marks and texts of the main frame's commands, as pure rules over a
// snapshot of the frame and the job; the frame applies them when a menu opens and at idle.
#pragma once
#include <array>
#include <string>

namespace vormdoc {
class TDoc;
}

namespace vormshell {

struct CommandSnapshot {
  bool job = false;            // a job is loaded
  bool visual_group = false;   // visual group definition in progress
  bool group = false;          // a group is selected for editing (or visual group definition)
  bool disjoint = false;       // the current group is disjoint
  bool colour = false;         // colour coding is shown
  bool dynamics = false;       // the analysis parameters ask for dynamics
  int dynamics_type = 0;       // 1 single, 2 multiple response spectra, 3 time history
  int design_code = 0;
  bool unlabelled_free_end = false;  // the current point is a branch end without a label
  bool branch_end = false;           // exactly one pipe at the current point
  int point = -1, branch = -1;
  bool label_at_point = false;
  int hanger_points = 0;             // hanger selection points in use
  std::string undo_text;             // the last undo step's description, empty for none
  std::array<std::string, 5> recent{};  // full paths of the recent jobs
  bool centre_line_view = true;      // the current view is the centre-line view
  bool handled = false;              // the frame handles the command (commands without a rule)

  // The current point and pipe and what meets there.
  bool point_exists = false;         // the current point's record is in use
  bool pipe_exists = false;          // the current pipe's record is in use
  int pipes_at_point = 0;            // pipes meeting at the current point
  bool fitting_at_point = false;     // a pipe at the point carries a fitting
  bool fitting_on_two = false;       // exactly two pipes meet and one of them carries a fitting
  double two_pipe_angle = 0.0;       // with exactly two pipes: their angle, pi when in line
  bool point_bend = false, point_sif = false, point_cold_pull = false;
  bool label_tee = false, label_nozzle = false, label_anchor = false;
  bool free_end_at_point = false;    // the label's point force is a free end
  bool pipe_fitting = false;         // the current pipe carries any of its four fittings
  bool pipe_blocks_delete = false;   // it has a flange or valve key, a reducer or a special part
  int srs_cases = 0;                 // single response spectra loadcases in use
  bool geometry_file = false;        // the substructure exchange file exists
  bool colour_values = false;        // the views hold colour-coding values
  bool friction = false;             // the analysis parameters enable support friction
  bool insulation_shown = false;     // the display settings in effect show cladding/insulation
  bool drag_zoom = false;            // the current view is in drag-zoom mode
  bool attributes_shown = false;     // the current view shows fitting attributes
  std::array<bool, 4> toolbars{};    // File, View, Move, Add/edit toolbars visible
  std::array<bool, 2> panes{};       // Model data, Display options panes visible
};

struct CommandState {
  bool enabled = false;
  bool checked = false;
  bool has_text = false;
  std::string text;
};

// The state of one command.
CommandState ComputeCommandState(int command, const CommandSnapshot& s);

// The document's part of the snapshot (the frame adds its own flags).
void FillSnapshotFromDocument(const vormdoc::TDoc& doc, CommandSnapshot& s);

}  // namespace vormshell
