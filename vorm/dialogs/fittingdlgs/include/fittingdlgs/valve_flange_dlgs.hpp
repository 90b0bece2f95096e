// The dialogs that put library fittings in line at the current point: one valve, flange or rigid
// part ("Valve Fitting", dialog 10), a flange pair (dialog 48) and a flanged valve (dialog 50).
// Fittings are chosen by name, nominal size and rating; their lengths come from the library, and
// each dialog shows the length and weight the library gives for the chosen fitting.
#pragma once
#include <functional>
#include <string>

#include "fittingdlgs/fitting_boxes.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormdoc {
class TDoc;
}

namespace fittingdlgs {

// Fitting kinds of the "Valve Fitting" dialog and of the library pickers.
enum FittingKind : int { kValveKind = 0, kFlangeKind = 1, kRigidKind = 2 };

// A dialog with a name, nominal size and rating list that follow each other: a new name refills
// the sizes and selects the current pipe data's size, a new size refills the ratings and selects
// the pipe data's rating.
class CFittingListsDlg : public vormshell::TErrDialog {
 public:
  enum : int { kName = 501, kNominal = 502, kRating = 503, kLibrary = 701, kNameLabel = 801, kLibraryNote = 802,
               kDirectionLabel = 1538, kForward = 101, kBackward = 102 };
  CFittingListsDlg(const uilib::DialogTemplate& t, QWidget* parent, const std::string& kind_letter);

  TFittingNameBox& Names() { return *names_; }
  TFittingNominalBox& Nominals() { return *nominals_; }
  TFittingRatingBox& Ratings() { return *ratings_; }
  // The engineer's choices, with the notifications they give.
  void ChooseName(const std::string& name);
  void ChooseNominal(const std::string& nominal);
  void ChooseRating(const std::string& rating);

  void OnFittingChange();
  void OnNominalChange();
  // The library's length and weight of the chosen fitting in the note (empty until one is chosen).
  void OnRatingChange();

 protected:
  bool OnInitDialog() override;
  // "&Library": the picker of the kind, then the lists again with what it chose.
  void RunLibrary(int picker_kind);
  void HideDirection();
  // Name, code, nominal size and rating into the key (the second size and rating "NONE"); the
  // name is handed to `remember` once the size is known. False after the message.
  bool ReadKey(vormdoc::TFittingKey& key, const std::string& kind_letter,
               const std::function<void(const std::string&)>& remember);

  TFittingNameBox* names_;
  TFittingNominalBox* nominals_;
  TFittingRatingBox* ratings_;
};

// The entry of the key's code, size and rating (the job's own first, then the library), with its
// length and weight as stored; false when there is none.
bool FittingOfKey(const vormdoc::TDoc& doc, const vormdoc::TFittingKey& key, libfiles::CFitting& f);
// Its length in the job's length unit, with the digits the entry holds.
bool FittingLengthOfKey(const vormdoc::TDoc& doc, const vormdoc::TFittingKey& key, double& length);
// The note of the entry that the name, nominal size and rating texts choose (FittingLibraryNote),
// in the job's length and mass units; empty when one of them is empty or names no entry.
std::string FittingNoteOf(const vormdoc::TDoc* doc, const std::string& name, const std::string& nominal,
                          const std::string& rating);

class TValveFlangeDlg : public CFittingListsDlg {
 public:
  TValveFlangeDlg(QWidget* parent, int kind);
  int Kind() const { return kind_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int kind_;
};

class TFlangePairDlg : public CFittingListsDlg {
 public:
  explicit TFlangePairDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool Insert(vormdoc::TDoc& doc, int first, int second, double length, bool branch_end);
};

class TFlangedValveDlg : public vormshell::TErrDialog {
 public:
  enum : int { kValves = 501, kFlanges = 502, kNominal = 503, kRating = 504, kLength = 401, kUnits = 801,
               kValveNote = 803, kFlangeNote = 804, kValveLibrary = 701, kFlangeLibrary = 702, kDirectionLabel = 1538,
               kForward = 101, kBackward = 102 };
  explicit TFlangedValveDlg(QWidget* parent);

  void ChooseValve(const std::string& name);
  void ChooseFlange(const std::string& name);
  void ChooseNominal(const std::string& nominal);
  void ChooseRating(const std::string& rating);
  TFittingNominalBox& Nominals() { return *nominals_; }
  TFittingRatingBox& Ratings() { return *ratings_; }
  // The flanges on offer: those that pair with a valve (no blind flange).
  TFittingNameBox& Flanges() { return *flanges_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnFittingChange();
  void OnNominalChange();
  void OnRatingChange();
  void RunLibrary(int picker_kind);
  bool InsertFlangedValve(vormdoc::TDoc& doc, const vormdoc::TFittingKey& flange, int first, int valve, int second,
                          double projection);

  TFittingNameBox* valves_;
  TFittingNameBox* flanges_;
  TFittingNominalBox* nominals_;
  TFittingRatingBox* ratings_;
};

// "&Valve..." (504), "&Flange..." (502), "R&igid part..." (507), "Flange p&air..." (503),
// "Flanged va&lve..." (505); true after OK.
bool RunValve(QWidget* frame);
bool RunFlange(QWidget* frame);
bool RunRigidPart(QWidget* frame);
bool RunFlangePair(QWidget* frame);
bool RunFlangedValve(QWidget* frame);

}  // namespace fittingdlgs
