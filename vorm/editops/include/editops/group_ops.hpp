// Editing functions over many records at once: the point-force change file, the turn of a
// group about an axis, and the bend and fitting library operations of the job.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"

namespace editops {

// ---------------------------------------------------------------- point-force change file

// Option ids of the point-force change file's choices.
inline constexpr int kPointForceFullOverwrite = 200;
inline constexpr int kPointForceReplaceAndAdd = 201;
inline constexpr int kPointForceReplaceOnly = 202;

// Reads and checks the whole comma-separated file (label, case, six values per line), lets the
// user choose how it combines with the job's point forces (plat::Ui().ChooseOption), records
// the undo step and applies it. False with the reason, or with an empty message when the user
// cancelled; nothing changes then.
bool ApplyPointForceChangeFile(const std::string& path, std::string& message);

// ---------------------------------------------------------------- group rotation

// Modes of RotateDirection.
enum class DirectionMode { Numbers, TextOrNumbers };

// Right-handed turn by `angle` degrees about `axis` (any length; zero length: no turn).
uilib::Vector3D TurnVector(const uilib::Vector3D& v, const std::array<double, 3>& axis, double angle);
// Co-ordinates turned about the point of the pivot label (the origin when there is none).
void RotatePoint(double& x, double& y, double& z, double angle, int pivot_label, const std::array<double, 3>& axis);
// A direction given by numbers (unset components as 0; all unset or all zero stays) or, in text
// mode, by an axis text ("X" ... "-Z") that the turned direction takes again when it lies along
// an axis (numbers then not given), otherwise the numbers with an empty text.
void RotateDirection(DirectionMode mode, std::string* text, double& x, double& y, double& z,
                     const std::array<double, 3>& axis, double angle);
// Turns the points of the visible branches and every direction stored with them, their labels
// and pipes. A zero-length axis changes nothing.
void RotateGroup(double angle, bool nozzles, int pivot_label, const std::array<double, 3>& axis, bool warnings);

// ---------------------------------------------------------------- bends and fitting libraries

// A fitting entry as the fitting library editor lists it.
struct CTaggedFitting {
  vormdoc::CFitting fitting;
  int tag = 0;  // 1: left out of the listing
  bool flag = false;
};

// Adds the bend when the job has no bends of its own, else replaces the job's bend of its name.
void StoreJobBend(const vormdoc::CBend& bend);
// Stores (replaces or adds) the definition in the job's bends and names it at the current point.
void SetBendAtCurrentPoint(const vormdoc::CBend& bend);
// With a job open: the first catalogue becomes the job's fittings of the kind ("F", "V", "R"),
// the second is written to the user library file of the kind. False with the reason when the
// file could not be written.
bool StoreFittingCatalogues(const std::string& kind, const libfiles::FittingCatalogue& job,
                            const libfiles::FittingCatalogue& user, std::string* error = nullptr);
// The text of the fitting listing.
std::string FittingListingText(const std::string& kind, const std::vector<CTaggedFitting>& entries);
// Writes the listing through a temporary file; false after a message when it cannot be written.
bool WriteFittingListing(const std::string& path, const std::string& kind, const std::vector<CTaggedFitting>& entries);

}  // namespace editops
