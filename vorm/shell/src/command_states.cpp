#include "vormshell/command_states.hpp"

#include <cmath>
#include <vector>

#include "editops/editops.hpp"
#include "vormdoc/document.hpp"

namespace vormshell {

namespace {

constexpr double kPi = 3.141592653589793;
// Two pipes are in line when their angle lies within this of pi.
constexpr double kAngleTolerance = 0.00001;

CommandState Enabled(bool on) {
  CommandState c;
  c.enabled = on;
  return c;
}

CommandState WithText(bool on, std::string text) {
  CommandState c = Enabled(on);
  c.has_text = true;
  c.text = std::move(text);
  return c;
}

// A text shown as it stands in a menu item: each "&" doubled, so it marks no keyboard letter.
std::string MenuTextOf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace

CommandState ComputeCommandState(int id, const CommandSnapshot& s) {
  const bool job = s.job;
  const bool jv = job && !s.visual_group;
  switch (id) {
    // File menu
    case 103: case 104: case 32846: case 32849: case 32864:
      return Enabled(job);
    case 105:
      return Enabled(jv && !s.unlabelled_free_end);
    case 106:
      return Enabled(job && s.hanger_points > 0);
    case 1500: case 1501: case 1502: case 1503: case 1504: {
      const std::string& path = s.recent[static_cast<std::size_t>(id - 1500)];
      return WithText(!path.empty(), "&" + std::to_string(id - 1499) + ". " + path);
    }
    // Edit menu
    case 201:
      // The menu item keeps its keyboard letter U whatever the step's description.
      return WithText(!s.undo_text.empty(),
                      s.undo_text.empty() ? "&Undo last command" : "&Undo " + MenuTextOf(s.undo_text));
    case 206: case 32911: case 207: case 208: case 209: case 210: case 32925: case 205:
      return Enabled(job);
    case 51687:
      return Enabled(job && s.hanger_points > 0);
    case 211: {
      if (!job) return Enabled(false);
      return WithText(s.design_code != 8, s.design_code == 6 ? "Pressure Effect..." : "Code Compliance...");
    }
    // Point menu
    case 300:
      return Enabled(job);
    case 306:
      return Enabled(jv && s.point >= 0);
    case 51682: {
      const bool bent = s.pipes_at_point == 2 && kPi - s.two_pipe_angle > kAngleTolerance;
      const bool on = jv && s.point_exists && (s.label_tee || (!s.fitting_at_point && !bent));
      return WithText(on, s.label_tee ? "Edit Tee..." : "&SIF/Marker...");
    }
    case 32883:
      return Enabled(jv && s.point_exists && s.point_sif);
    case 301:
      return Enabled(jv && s.point_exists && !s.fitting_at_point);
    case 302:
      return Enabled(jv && s.point_exists && s.pipes_at_point == 2 && s.two_pipe_angle < kPi - kAngleTolerance);
    case 303:
      return Enabled(jv && s.point_exists && s.point_bend);
    case 304:
      return Enabled(jv && s.point_exists && !s.label_at_point);
    case 305:
      return Enabled(jv && s.point_exists && s.point_cold_pull);
    case 402: case 404: case 407:
      return Enabled(jv && !s.label_nozzle && !s.free_end_at_point && (!s.group || s.label_at_point));
    case 405:
      return Enabled(jv && s.point >= 0 && !s.free_end_at_point && s.branch_end && !s.label_nozzle &&
                     (!s.group || s.label_at_point));
    case 406:
      return Enabled(jv && s.label_at_point && (s.label_nozzle || s.label_anchor));
    case 509:
      return Enabled(jv && !s.colour && s.pipe_exists && !s.pipe_fitting);
    case 502: case 504: case 506: case 507: case 508:
      return Enabled(jv && !s.colour && !s.group && s.point_exists && !s.point_bend);
    case 503: case 505: {
      bool on = jv && !s.group;
      if (s.label_at_point) on = on && !s.label_tee && !s.label_nozzle && !s.free_end_at_point;
      if (s.pipes_at_point == 2)
        on = on && std::fabs(s.two_pipe_angle - kPi) <= kAngleTolerance && !s.fitting_on_two;
      return Enabled(on);
    }
    case 510:
      return Enabled(jv && s.pipe_exists && s.pipe_fitting);
    case 511:
      return Enabled(jv && s.pipe_exists && !s.pipe_blocks_delete);
    // Label menu
    case 400:
      return Enabled(jv && !s.group);
    case 401: case 408:
      return Enabled(jv && s.point >= 0 && s.label_at_point);
    case 32861:
      return Enabled(job);
    case 32906:
      return Enabled(true);
    case 403:
      return Enabled(jv && s.branch_end);
    // Pipe menu
    case 500:
      return Enabled(job);
    case 501:
      return Enabled(job && !s.group);
    // Branch menu
    case 600:
      return Enabled(job);
    case 601: case 603:
      return Enabled(job && !s.group);
    case 602:
      return Enabled(jv && !s.group && s.branch >= 0);
    // Loadcase menu
    case 700: case 32875: case 32834: case 701: case 702:
      return Enabled(job);
    case 32876:
      return Enabled(job && s.design_code == 4);
    // Substructure menu
    case 800:
      return Enabled(job);
    case 801: case 802: case 804: case 803: case 32918:
      return Enabled(s.group && !s.disjoint);
    case 32921:
      return Enabled(job && s.geometry_file);
    case 51683: case 805:
      return Enabled(s.group);
    // Move menu
    case 901: case 902: case 904: case 905:
      return Enabled(job);
    case 903:
      return Enabled(s.visual_group);
    // View menu
    case 1003: {
      CommandState c = Enabled(job);
      c.checked = s.drag_zoom;
      return c;
    }
    case 32830: case 32831: case 32832: case 32833: {
      CommandState c = Enabled(true);
      c.checked = s.toolbars[static_cast<std::size_t>(id - 32830)];
      return c;
    }
    case 32877: case 32903: {
      CommandState c = Enabled(true);
      c.checked = s.panes[id == 32877 ? 0 : 1];
      return c;
    }
    case 32874: case 32867:
      return Enabled(true);
    case 32927: {
      CommandState c = Enabled(true);
      c.checked = s.insulation_shown;
      return c;
    }
    case 32856: {
      CommandState c = Enabled(true);
      c.checked = s.attributes_shown;
      return c;
    }
    case 1202:
      return Enabled(!s.colour_values);
    case 32873:
      return Enabled(job && s.friction);
    case 51688: case 1004: case 1005: case 1006: case 32915: case 1007: case 32878: case 1001:
    case 1037: case 32819: case 32821: case 32822: case 32824: case 32825:
    case 32800: case 32801: case 32802: case 32803: case 32815: case 32880: case 51685:
      return Enabled(job);
    case 51690:
      return Enabled(s.colour);
    case 32844: {
      CommandState c = Enabled(true);
      c.checked = s.centre_line_view;
      return c;
    }
    case 32837: {
      CommandState c = Enabled(true);
      c.checked = !s.centre_line_view;
      return c;
    }
    // Dynamics menu
    case 1102:
      return Enabled(job && s.dynamics && !s.visual_group);
    case 1103:
      return Enabled(job && s.dynamics && (s.dynamics_type == 1 || s.dynamics_type == 2));
    case 1104:
      return Enabled(job && s.dynamics && s.dynamics_type == 1);
    case 1105:
      return Enabled(job && s.dynamics && s.dynamics_type == 1 && s.srs_cases >= 2);
    case 1106: case 1107:
      return Enabled(job && s.dynamics && s.dynamics_type == 2);
    case 1108: case 1109: case 32926:
      return Enabled(job && s.dynamics && s.dynamics_type == 3);
    // Reports menu
    case 32865: case 32916: case 32923:
      return Enabled(job);
    default:
      return Enabled(s.handled);
  }
}

void FillSnapshotFromDocument(const vormdoc::TDoc& doc, CommandSnapshot& s) {
  const auto& a = doc.GetAnalysisParams();
  s.design_code = a.design_code;
  s.dynamics = a.dynamics != 0;
  s.friction = a.value != 0;
  vormdoc::TDynamicsParams d;
  doc.GetDynamicsParams(d);
  s.dynamics_type = d.type;
  s.srs_cases = static_cast<int>(doc.SpectrumCases().CountInUse());
  s.hanger_points = doc.HasHangerSelectionPoints() ? 1 : 0;
  vormdoc::TCurrentState cs;
  if (doc.GetCurrentState(cs)) {
    s.point = cs.point;
    s.branch = cs.branch;
  }
  s.branch_end = s.point >= 0 && doc.IsBranchEnd(s.point);
  s.label_at_point = s.point >= 0 && doc.HasLabelAtPoint(s.point);
  s.unlabelled_free_end = s.branch_end && !s.label_at_point;
  s.group = editops::IsGroupEditing();
  s.visual_group = editops::IsVisualGroupActive();
  s.group = s.group || s.visual_group;

  const auto carries_fitting = [](const vormdoc::TPipe& p) {
    return p.fitting != -1 || p.reducer != -1 || p.special != -1 || p.rigid != -1;
  };
  vormdoc::TVormPoint point;
  if (s.point >= 0 && doc.GetPoint(s.point, point)) {
    s.point_exists = true;
    s.point_bend = !point.bend.str().empty();
    s.point_sif = point.sif_marker != -1;
    s.point_cold_pull = point.cold_pull != -1;
    std::vector<int> at;
    for (int pipe : point.pipes) {
      vormdoc::TPipe p;
      if (pipe == -1 || !doc.GetPipe(pipe, p)) continue;
      at.push_back(pipe);
      if (carries_fitting(p)) s.fitting_at_point = true;
    }
    s.pipes_at_point = static_cast<int>(at.size());
    if (at.size() == 2) {
      s.fitting_on_two = s.fitting_at_point;
      double v[2][3];
      for (int k = 0; k < 2; ++k) doc.GetPipeVector(at[static_cast<std::size_t>(k)], v[k][0], v[k][1], v[k][2], true, s.point);
      const double dot = v[0][0] * v[1][0] + v[0][1] * v[1][1] + v[0][2] * v[1][2];
      s.two_pipe_angle = dot < -1.0 || dot > 1.0 ? kPi : std::acos(dot);
    }
    vormdoc::TBranchEndLabel label;
    if (doc.GetLabel(doc.FindLabelAtPoint(s.point), label)) {
      s.label_tee = label.tee != -1;
      s.label_nozzle = label.nozzle != -1;
      vormdoc::CSupport support;
      s.label_anchor = label.support != -1 && doc.GetSupport(label.support, support) &&
                       support.kind() == talv::SupportKind::Anchor;
      vormdoc::CPointForce force;
      s.free_end_at_point = label.point_force != -1 && doc.GetPointForce(label.point_force, force) && force.flag != 0;
    }
  }
  vormdoc::TPipe pipe;
  if (cs.pipe >= 0 && doc.GetPipe(cs.pipe, pipe)) {
    s.pipe_exists = true;
    s.pipe_fitting = carries_fitting(pipe);
    s.pipe_blocks_delete = pipe.fitting != -1 || pipe.reducer != -1 || pipe.special != -1;
  }
}

}  // namespace vormshell
