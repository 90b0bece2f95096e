// "Save all to Word": one picture of the view per label into a word-processor document, through
// the word-processor wrapper's interface. By default the wrapper is the reports' document writer
// with its progress window; tests install another factory.
#pragma once
#include <QImage>
#include <functional>
#include <memory>
#include <string>

namespace oxel {

class WordProcessor {
 public:
  virtual ~WordProcessor() = default;
  // False when the word processor cannot be started.
  virtual bool Connect() = 0;
  // False when the document cannot be opened.
  virtual bool Open(const std::string& path) = 0;
  // False when the picture could not be added.
  virtual bool AddPicture(const QImage& picture) = 0;
  // Ends the document and writes it; false when it could not be written.
  virtual bool Finish() = 0;
  // Ends without writing (after a failure).
  virtual void Abandon() {}
  // The progress window's line ("Initialising", "Label " and the label).
  virtual void ShowProgress(const std::string& /*text*/) {}
};

using WordProcessorFactory = std::function<std::unique_ptr<WordProcessor>()>;
WordProcessorFactory SetWordProcessorFactory(WordProcessorFactory factory);
bool HasWordProcessor();
std::unique_ptr<WordProcessor> MakeWordProcessor();

// The document the export proposes: the model name and "_Anchors" in stepping mode 5, else
// "_Constraints", then ".docx".
std::string WordDocumentName(const std::string& modelName, int steppingMode);

}  // namespace oxel
