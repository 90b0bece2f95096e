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
