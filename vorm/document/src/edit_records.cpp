// The record appends and gets of the editing layer.
#include "vormdoc/document.hpp"

namespace vormdoc {

#define VORMDOC_APPEND(Name, Type, member) \
  int TDoc::Name(const Type& r) {          \
    modified_ = 1;                         \
    return member.Add(r);                  \
  }
VORMDOC_APPEND(AddAnchorDisp, CAnchorDisp, anchor_disps_)
VORMDOC_APPEND(AddColdPull, CColdPull, cold_pulls_)
VORMDOC_APPEND(AddPointForce, CPointForce, point_forces_)
VORMDOC_APPEND(AddLabel, TBranchEndLabel, labels_)
VORMDOC_APPEND(AddNote, CNote, notes_)
VORMDOC_APPEND(AddThermalData, CThermalData, thermal_)
VORMDOC_APPEND(AddSelectionPoint, TSelectionPoint, selection_points_)
VORMDOC_APPEND(AddSIFMarker, CSIFMarker, sif_markers_)
VORMDOC_APPEND(AddSpecial, TSpecial, specials_)
#undef VORMDOC_APPEND

}  // namespace vormdoc
