// Model conversion without a screen: the search for VamroI models and the translation of
// every match into a library, for the dialog and the command line alike. Nothing here writes
// to the screen; what the user sees of a run comes from the ModelObserver.
#ifndef VAMRO_MODELS_MODEL_CONVERSION_H_
#define VAMRO_MODELS_MODEL_CONVERSION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/runtime.h"

namespace vamro {

// The VamroI models that a pattern (typed without extension; ".MOD" is added, the whole cut
// to 255 characters) matches.
struct ModelSearch {
  int error = 0;                   // 0, or the search's error number (18: nothing matches)
  std::string directory;           // where the sources are read from: "" or ending in a separator
  FileId directory_id;             // that directory's identity ({} when it could not be taken)
  std::vector<std::string> names;  // the found names, in name order
  std::vector<FileId> ids;         // their identities, one per name ({} when it could not be taken)
};
ModelSearch FindModels(std::string_view pattern);

// The models that an operand of the command line names: a pattern as FindModels takes it, or
// a model file's name with its ".MOD" extension (any case), as a shell's expansion of
// "gamle/*.MOD" gives it. The extension is dropped for the search; when the operand is an
// existing file, the search holds that file alone (not every name that matches it
// case-insensitively or through a wildcard character in the name).
ModelSearch FindModelsNamed(std::string_view operand);

// True when `library` (a directory, found case-insensitively) is the directory the sources
// are read from. A relative `library` is taken from the current directory of the call.
bool IsSourceDirectory(const ModelSearch& search, std::string_view library);

class ModelObserver {
 public:
  virtual ~ModelObserver() = default;
  // A target of the model is one of the matched sources (a link in the library, or the
  // library is the sources' directory): the model is skipped, and no source is touched.
  // `source_name` is that source as the search gives it (directory and found name).
  virtual void TargetIsASource(std::string_view source_name) = 0;
  // The VamroII model exists in the library: true replaces it.
  virtual bool Overwrite(std::string_view model_name) = 0;
  // The model is written.
  virtual void Translated(std::string_view /*model_name*/) {}
  // The translation of the model from `source_name` stopped with a run-time error (`stop`);
  // that model's targets are as they were. True goes on with the next match; false, the
  // default, passes the stop on and so ends the list.
  virtual bool GoOnAfterFailure(std::string_view /*source_name*/, const ProgramStop& /*stop*/) {
    return false;
  }
};

struct ModelConversionResult {
  std::size_t translated = 0;
  std::size_t kept = 0;     // existing models not replaced
  std::size_t refused = 0;  // models whose target is a source
  std::size_t failed = 0;   // models whose translation stopped, the list going on behind them
};

// Translates every match of `search` into `library_path` (absolute, ending in a separator;
// one is added when it is missing), in the search's order. Each source is read and checked
// before any of its targets is touched, and the targets are put in place only when all three
// are written (TranslateModel), so a failure (a stop with its error number) leaves the old
// VamroII model as it was; models translated before the stop stay translated. The observer
// decides whether the list goes on behind a failed model (GoOnAfterFailure); the guard against
// writing over a source keeps seeing every match of the search, those before the failure
// too. A break is honoured between models, never in the middle of one.
ModelConversionResult ConvertModelList(const ModelSearch& search, std::string_view library_path,
                                       ModelObserver& observer);

}  // namespace vamro

#endif  // VAMRO_MODELS_MODEL_CONVERSION_H_
