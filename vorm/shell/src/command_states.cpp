#include "vormshell/command_states.hpp"

#include "editops/editops.hpp"
#include "vormdoc/document.hpp"

namespace vormshell {

namespace {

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
      return WithText(!s.undo_text.empty(), s.undo_text.empty() ? "Undo last command" : "Undo " + s.undo_text);
    case 206: case 32911: case 207: case 208: case 209: case 210: case 32925: case 205:
      return Enabled(job);
    case 51687:
      return Enabled(job && s.hanger_points > 0);
    case 211: {
      if (!job) return Enabled(false);
      return WithText(s.design_code != 8, s.design_code == 6 ? "Pressure Effect..." : "Code Compliance...");
    }
    // Point menu (the rules over the point's pipes are the editor's)
    case 300:
      return Enabled(job);
    case 306:
      return Enabled(jv && s.point >= 0);
    // The rules over the pipes and fittings at the point are not taken yet: these need at least
    // a job outside visual group definition and an existing current point.
    case 51682: case 32883: case 301: case 302: case 303: case 304: case 305:
      return Enabled(jv && s.point >= 0);
    case 402: case 404: case 407: case 405: case 406:
      return Enabled(jv && s.point >= 0);
    case 509: case 502: case 503: case 504: case 505: case 506: case 507: case 508: case 510: case 511:
      return Enabled(jv && !s.colour && s.point >= 0);
    // Label menu
    case 400:
      return Enabled(jv && !s.group);
    case 401: case 408:
      return Enabled(jv && s.point >= 0 && s.label_at_point);
    case 32861:
      return Enabled(job);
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
    case 51683: case 805:
      return Enabled(s.group);
    // Move menu
    case 901: case 902: case 904: case 905:
      return Enabled(job);
    case 903:
      return Enabled(s.visual_group);
    // View menu
    case 51688: case 1004: case 1005: case 1006: case 32915: case 1007: case 32878: case 1001:
    case 1003: case 1037: case 32819: case 32821: case 32822: case 32824: case 32825:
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
  vormdoc::TDynamicsParams d;
  doc.GetDynamicsParams(d);
  s.dynamics_type = d.type;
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
}

}  // namespace vormshell
