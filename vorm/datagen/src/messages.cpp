#include "vormdatagen/messages.hpp"

#include <array>

namespace vormdatagen {

namespace {

constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

constexpr std::array<const char*, 59> kStrings = {
    "Finished",
    "Writing titles...",
    "Generating geometry...",
    "Fitting found at bend",
    "Reducer found at bend",
    "Bend specified but no change of direction",
    "Insufficient length to accomodate bend",
    "Cannot find bend data",
    "Writing point forces/free ends",
    "Writing constraints",
    "Cannot interpolate expansion coefficient",
    "Cannot interpolate Youngs Modulus",
    "Reducer not found",
    "Zero length reducer",
    "Reducer too long for pipe",
    "Fitting not found",
    "Zero length fitting",
    "Fitting too long for pipe",
    "Fitting found at junction",
    "Reducer found at junction",
    "Code compliance data not completed",
    "Writing code compliance...",
    "Cannot find material",
    "Blank weight factor interpreted as zero",
    "Blank contents factor interpreted as zero",
    "Special not found",
    "Negative length special",
    "Special too long for pipe",
    "Writing anchor/nozzle displacements",
    "Pipe size not found",
    "No single response spectra loadcases found",
    "Seismic raft data not found",
    "No multiple response spectra loadcases found",
    "Writing dynamics data...",
    "Time history load definitions not found",
    "AHS Parameters not completed",
    "Writing weight/thermal file...",
    "Writing operational file...",
    "Automatic Hanger Selection Run...",
    "Validating Weight/Thermal...",
    "Analysing Weight/Thermal...",
    "Validating Operational...",
    "Analysing Operational...",
    "Selecting Supports...",
    "Checking Supports...",
    "Weight/Thermal Validation Failed",
    "Weight/Thermal Analysis Failed",
    "Operational Validation Failed",
    "Operational Analysis Failed",
    "Support Selection Failed",
    "Support Verification Failed",
    "Earlier errors prevent Automatic Hanger Selection",
    "Dynamics may be unable to combine rigids",
    "Inertia blank for fitting",
    "Projection limit of 20 exceeded",
    "Pressure not specified in loadcase data",
    "Allowable stress not specified in loadcase data",
    "",
    "SUS/OCC SIF multiplier not given, using 0.75",
};

}  // namespace

std::string MessageList::DatagenString(int id) {
  if (id < 3000 || id >= 3000 + static_cast<int>(kStrings.size())) return "";
  return kStrings[static_cast<std::size_t>(id - 3000)];
}

void MessageList::Add(const std::string& text, int kind) {
  const bool replaced = replace_last_ && kind == 0 && !lines_.empty();
  if (replaced) lines_.pop_back();
  MessageLine line;
  switch (kind) {
    case 1:
      line.text = "WARNING:" + text;
      line.colour = Rgb(0, 0, 255);
      ++warnings_;
      break;
    case 2:
      line.text = "ERROR:" + text;
      line.colour = Rgb(200, 0, 0);
      line.bold = true;
      ++errors_;
      break;
    case 3:
      line.text = text;
      line.bold = true;
      break;
    case 4:
      line.text = text;
      line.large = true;
      break;
    default:
      line.text = text;
      break;
  }
  lines_.push_back(std::move(line));
  replace_last_ = false;
  if (observer_) observer_(replaced);
}

void MessageList::AddRaw(MessageLine line) {
  lines_.push_back(std::move(line));
  if (observer_) observer_(false);
}

std::string MessageList::Text() const {
  std::string s;
  for (const auto& l : lines_) s += l.text + "\n";
  return s;
}

}  // namespace vormdatagen
