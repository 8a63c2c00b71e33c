// Translation of one VamroI model into one VamroII model: the file set, the existence test
// in the library, and the copy of the text blocks, names and values.
#ifndef VAMRO_MODELS_MODEL_TRANSLATION_H_
#define VAMRO_MODELS_MODEL_TRANSLATION_H_

#include <string>
#include <string_view>

#include "models/model_formats.h"
#include "platform/files.h"

namespace vamro {

// The four files of one model and the names they are bound to. Between two models none of
// them is open.
struct ModelFiles {
  std::string SourceName;  // the VamroI model file, opened read only
  std::string ModName;     // the targets, created anew: library path and model name
  std::string VrdName;     // followed by ".MOD", ".VRD" and ".PAR"
  std::string ParName;
  RecordInFile Source;
  TextOutFile Mod;
  TextOutFile Vrd;
  RecordOutFile Par;
};

// The model name of a found VamroI file: the name without its last extension
// ("ABC.MOD" gives "ABC", "my.model.MOD" gives "my.model").
std::string ModelNameOf(std::string_view found_name);

// Binds the four names anew: the source is `source_name`, the targets are `target_base`
// (library path and model name) followed by ".MOD", ".VRD" and ".PAR".
//
// With `proceed` false on entry, the existence test tries to open each target for reading
// and closes it at once; `proceed` becomes true when none could be opened, false when at
// least one could. No result is left pending by the test.
// When `proceed` is true (on entry or after the test), the source is opened for reading and
// the three targets are created, all four in pending mode: a failure is left pending and
// stops the program at TranslateModel's read, before anything is written.
// When `proceed` comes back false, no file is open.
void PrepareModelFiles(ModelFiles& files, std::string_view source_name,
                       std::string_view target_base, bool& proceed);

// Reads the source record, closes the source, writes the .MOD and .VRD text files and the
// .PAR record, and closes the targets. Every step is checked: a failed open from
// PrepareModelFiles or a source shorter than one record (error 100) stops the program at the
// read, leaving the created targets empty. `record` and `par` are the working records.
void TranslateModel(ModelFiles& files, VamroIModelRecord& record, ParRecord& par);

}  // namespace vamro

#endif  // VAMRO_MODELS_MODEL_TRANSLATION_H_
