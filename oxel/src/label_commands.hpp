// The label commands of the main frame on the data model's label lists: the user label at the
// current point, hiding the labels at a point, and the default label offsets.
#pragma once
#include <string>

namespace oxel {

// The first user label at the point, -1 for none.
int FindUserLabelAt(int point);
// The "User label" dialog's answer for the point: an empty text removes the label found there
// (none found: nothing changes), another text renames it or, with none, appends a new shown
// label with offsets (20, 20).
void ApplyUserLabelText(int point, const std::string& text);
// Hides the first results label at the point and every user and rank label at it.
void HideLabelsAt(int point);
// Results labels back to (30, 0), user and rank labels to (20, 20).
void RestoreLabelPositions();

}  // namespace oxel
