// Translation of one VamroI model into one VamroII model: the model's name and the copy of
// the text blocks, names and values into the three files of the library.
#ifndef VAMRO_MODELS_MODEL_TRANSLATION_H_
#define VAMRO_MODELS_MODEL_TRANSLATION_H_

#include <array>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vamro {

// The model name of a found VamroI file: the name without its last extension
// ("ABC.MOD" gives "ABC", "my.model.MOD" gives "my.model").
std::string ModelNameOf(std::string_view found_name);

// The three files of a VamroII model are its target base (library path and model name)
// followed by these, in the order in which they are tested, opened and written.
inline constexpr std::array<std::string_view, 3> kVamroIIModelExtensions = {".MOD", ".VRD", ".PAR"};

// Translates the VamroI model file `source_name` into the VamroII model `target_base`
// (library path and model name): `.MOD` and `.VRD` text files and a `.PAR` record.
//
// The source record is read and checked before any target is touched. The targets are then
// written as temporary files beside their final names and put in place (MOD, VRD, PAR) only
// when all three are written, so a failure leaves every existing target byte for byte as it
// was and adds no file. A target that is a symbolic link is replaced by the new file; the
// file the link points to is not touched. Names are found case-insensitively.
//
// A failure stops the program with its error number: 2 or 3 for a source that is missing,
// 5 for one that may not be read, 100 for one shorter than a record; 5 for a target that is
// a directory or may not be written (or a library where no file may be created), 101 for a
// full disk. Nothing is shown on the screen.
//
// The three go in place as one (OutFileBase::CommitAll): all new or all old, after a failure
// at any of them and after a crash. With CommitMode::kNeverReplace a target found at that
// moment is never replaced: nothing changes and false is returned.
bool TranslateModel(std::string_view source_name, std::string_view target_base, CommitMode mode);

// The same, with the three written and added to `batch` as one set, put in place when the
// batch is committed (CommitBatch::Commit tells whether a target found then kept it out).
void TranslateModelInto(std::string_view source_name, std::string_view target_base,
                        CommitMode mode, CommitBatch& batch);

}  // namespace vamro

#endif  // VAMRO_MODELS_MODEL_TRANSLATION_H_
