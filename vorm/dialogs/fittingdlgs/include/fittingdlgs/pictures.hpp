// The 48 x 48 pictures of the support kinds and the tee types, drawn by the program.
#pragma once
#include <QPixmap>
#include <vector>

namespace fittingdlgs {

// Kinds 0 .. 15; picture 0 is the "No support" picture.
std::vector<QPixmap> SupportPictures();
// Tee types T1 .. T9, then the same nine with white turned into the button face colour.
std::vector<QPixmap> TeePictures();

}  // namespace fittingdlgs
