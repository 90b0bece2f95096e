// The colour legends written over the model views: each entry is a short line in its colour
// and after it the entry's name in the text colour of the picture's background (TextColourOn of
// uiwidgets/controls.hpp), never in the entry's own colour, which may be too dark (or too pale) to
// read on that background. The editor's colour coding (both views) and the results program's
// displaced shapes write theirs so.
#pragma once
#include <QColor>

#include "uiwidgets/controls.hpp"

class QPainter;
class QString;

namespace uilib {

// Where an entry goes, in the painter's pixels: its colour's sample, a line two line heights long
// at the middle of the text, then half a line's gap, then the name.
struct LegendEntryPlace {
  double sampleLeft = 0.0, sampleRight = 0.0, sampleY = 0.0;
  double textLeft = 0.0;
};
// The entry starting at `left` whose text stands on `baseline`, in lines `lineHeight` high;
// `middle` is the height of the text's middle above its baseline.
LegendEntryPlace PlaceLegendEntry(double left, double baseline, double lineHeight, double middle);

// The sample line of an entry, `width` pixels thick (no less than 2), in the entry's colour.
void DrawLegendSample(QPainter& p, const LegendEntryPlace& place, const QColor& colour, double width);

}  // namespace uilib
