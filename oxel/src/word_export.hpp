// "Save all to Word": one picture of the view per label into a word-processor document, through
// the word-processor wrapper's interface. The wrapper itself (its document writer) comes with the
// results reports and installs its factory; without one the command stays hidden.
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
  virtual void AddPicture(const QImage& picture) = 0;
  virtual void Finish() = 0;
};

using WordProcessorFactory = std::function<std::unique_ptr<WordProcessor>()>;
WordProcessorFactory SetWordProcessorFactory(WordProcessorFactory factory);
bool HasWordProcessor();
std::unique_ptr<WordProcessor> MakeWordProcessor();

// The document the export proposes: the model name and "_Anchors" in stepping mode 5, else
// "_Constraints", then ".docx".
std::string WordDocumentName(const std::string& modelName, int steppingMode);

}  // namespace oxel
