// The message list of a data generation run: one line per step, warning and error, with the
// counts by which the run is judged. The widget that shows it draws each line in its colour and
// style; this is its model.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vormdatagen {

// Kinds: 0 plain, 1 warning ("WARNING:", counted), 2 error ("ERROR:", counted, bold), 3 bold,
// 4 large. A plain line replaces the last line while the replace-last-line flag is set (the
// progress line of a branch); every added line clears the flag.
struct MessageLine {
  std::string text;
  std::uint32_t colour = 0;  // red in the low byte
  bool bold = false;
  bool large = false;
};

class MessageList {
 public:
  void Add(const std::string& text, int kind);
  void AddId(int id, int kind) { Add(DatagenString(id), kind); }
  void SetReplaceLast() { replace_last_ = true; }
  void ClearReplaceLast() { replace_last_ = false; }
  void ResetCounts() { errors_ = warnings_ = 0; }
  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  const std::vector<MessageLine>& Lines() const { return lines_; }
  // The texts, one per line.
  std::string Text() const;

  // The data generation strings 3000 to 3058 (the editor's string table); "" for any other.
  static std::string DatagenString(int id);

  // ---- captured lines and the observer of the list
  // Appends a line as it stands (a child program's output): no prefix, no count, and the
  // replace-last-line flag is left as it was.
  void AddRaw(MessageLine line);
  // Called after every added line, with true when it took the place of the last line.
  void SetObserver(std::function<void(bool replaced)> observer) { observer_ = std::move(observer); }

 private:
  std::function<void(bool)> observer_;
  std::vector<MessageLine> lines_;
  int errors_ = 0;
  int warnings_ = 0;
  bool replace_last_ = false;
};

}  // namespace vormdatagen
