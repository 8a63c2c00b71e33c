#include "models/model_conversion.h"

#include <algorithm>
#include <array>
#include <new>

#include "models/model_translation.h"
#include "platform/runtime.h"
#include "util/file_names.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::size_t kMaxPattern = 255;
constexpr std::string_view kModelExtension = ".MOD";

// True when the last component of `name` ends in ".MOD" (any case) behind a name of its own.
bool HasModelExtension(std::string_view name) {
  const std::string_view last = LastComponent(name);
  return last.size() > kModelExtension.size() &&
         NatUpperString(last.substr(last.size() - kModelExtension.size())) == kModelExtension;
}

bool Known(const FileId& id) { return !(id == FileId{}); }

bool IdBefore(const FileId& a, const FileId& b) {
  return a.device != b.device ? a.device < b.device : a.inode < b.inode;
}

// The identity of a matched source and its place in the match list.
struct SourceId {
  FileId id;
  std::size_t match = 0;
};

// The sources sorted by identity, so that each target is looked up in logarithmic time
// whatever the number of matches.
std::vector<SourceId> SortedSources(const ModelSearch& search) {
  std::vector<SourceId> sources;
  sources.reserve(search.ids.size());
  for (std::size_t i = 0; i < search.ids.size(); ++i)
    if (Known(search.ids[i])) sources.push_back({search.ids[i], i});
  std::sort(sources.begin(), sources.end(),
            [](const SourceId& a, const SourceId& b) { return IdBefore(a.id, b.id); });
  return sources;
}

const SourceId* FindSource(const std::vector<SourceId>& sources, const FileId& id) {
  const auto it = std::lower_bound(
      sources.begin(), sources.end(), id,
      [](const SourceId& s, const FileId& wanted) { return IdBefore(s.id, wanted); });
  return it != sources.end() && it->id == id ? &*it : nullptr;
}

// A target counts as present when it can be opened for reading, whatever stops it otherwise.
// The probe is closed at once; how its close went does not matter.
bool CanBeRead(const std::string& name) {
  TextInFile probe;
  if (probe.Open(name, IoMode::kPending) != 0) return false;
  probe.Close(IoMode::kPending);
  return true;
}

// Translates one model. A run-time error inside it (or memory that runs out) is handed to the
// observer: false when the observer lets the list go on, else the stop goes on up. With a
// batch the model's targets join it (kDone then means written, not yet in place);
// `before_observer` runs before the observer is asked anything.
enum class Translation { kDone, kExists, kFailed };

template <typename BeforeObserver>
Translation Translate(const std::string& source, const std::string& target_base, CommitMode mode,
                      ModelObserver& observer, CommitBatch* batch,
                      BeforeObserver before_observer) {
  try {
    if (batch != nullptr) {
      TranslateModelInto(source, target_base, mode, *batch);
      return Translation::kDone;
    }
    return TranslateModel(source, target_base, mode) ? Translation::kDone : Translation::kExists;
  } catch (const ProgramStop& stop) {
    if (!stop.run_error) throw;
    before_observer();
    if (!observer.GoOnAfterFailure(source, stop)) throw;
  } catch (const std::bad_alloc&) {
    ProgramStop stop;
    stop.exit_code = kErrHeapOverflow;
    stop.run_error = true;
    before_observer();
    if (!observer.GoOnAfterFailure(source, stop)) throw;
  }
  return Translation::kFailed;
}

}  // namespace

ModelSearch FindModels(std::string_view pattern) {
  std::string wanted = std::string(pattern) + ".MOD";
  if (wanted.size() > kMaxPattern) wanted.resize(kMaxPattern);
  DirSearch found;
  ModelSearch search;
  search.error = FindFiles(wanted, found);
  if (search.error == 0 && found.names.empty()) search.error = kErrNoMoreFiles;
  search.directory = std::move(found.directory);
  if (search.error != 0) return search;
  search.names = std::move(found.names);
  GetFileId(search.directory.empty() ? std::string_view(".") : search.directory,
            search.directory_id);
  search.ids.resize(search.names.size());
  for (std::size_t i = 0; i < search.names.size(); ++i)
    GetFileId(search.directory + search.names[i], search.ids[i]);
  return search;
}

ModelSearch FindModelsNamed(std::string_view operand) {
  if (!HasModelExtension(operand)) return FindModels(operand);
  ModelSearch search = FindModels(operand.substr(0, operand.size() - kModelExtension.size()));
  FileId named;
  if (search.error != 0 || !IsRegularFile(operand) || !GetFileId(operand, named)) return search;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < search.names.size(); ++i) {
    if (!(search.ids[i] == named)) continue;
    if (kept != i) {
      search.names[kept] = std::move(search.names[i]);
      search.ids[kept] = search.ids[i];
    }
    ++kept;
  }
  search.names.resize(kept);
  search.ids.resize(kept);
  if (kept == 0) search.error = kErrNoMoreFiles;
  return search;
}

bool IsSourceDirectory(const ModelSearch& search, std::string_view library) {
  FileId id;
  return Known(search.directory_id) && GetFileId(library, id) && id == search.directory_id;
}

ModelConversionResult ConvertModelList(const ModelSearch& search, std::string_view library_path,
                                       ModelObserver& observer) {
  std::string library(library_path);
  if (!library.empty() && !IsNameSeparator(library.back())) library += '/';
  const std::vector<SourceId> sources = SortedSources(search);

  ModelConversionResult result;
  // The models written go in place in batches (one journal and one round of flushes for
  // many), each reported once its batch is in place. The batch is committed before the
  // observer is asked anything, so that what it shows comes in the list's order, and before a
  // model whose name is in it already is looked at.
  CommitBatch batch;
  struct Pending {
    std::string model_name, source, target_base;
  };
  std::vector<Pending> pending;
  std::vector<std::string> pending_names;  // upper-cased, for the look-up
  const auto commit_pending = [&] {
    if (batch.empty()) return;
    const std::vector<bool> placed = batch.Commit();
    std::vector<Pending> done = std::move(pending);
    pending.clear();
    pending_names.clear();
    for (std::size_t i = 0; i < done.size(); ++i) {
      if (placed[i]) {
        ++result.translated;
        observer.Translated(done[i].model_name);
        continue;
      }
      // A model that appeared meanwhile is not replaced unless the observer says so.
      if (!observer.Overwrite(done[i].model_name)) {
        ++result.kept;
        continue;
      }
      const Translation again = Translate(done[i].source, done[i].target_base,
                                          CommitMode::kMayReplace, observer, nullptr, [] {});
      if (again == Translation::kDone) {
        ++result.translated;
        observer.Translated(done[i].model_name);
      } else {
        ++result.failed;
      }
    }
  };
  try {
    for (const std::string& found : search.names) {
      CheckBreak();
      const std::string model_name = ModelNameOf(found);
      const std::string target_base = library + model_name;
      const std::string upper = NatUpperString(model_name);
      if (std::find(pending_names.begin(), pending_names.end(), upper) != pending_names.end())
        commit_pending();

      std::array<std::string, kVamroIIModelExtensions.size()> targets;
      std::array<bool, kVamroIIModelExtensions.size()> present{};
      const SourceId* source_hit = nullptr;
      for (std::size_t k = 0; k < targets.size(); ++k) {
        targets[k] = target_base + std::string(kVamroIIModelExtensions[k]);
        FileId id;
        present[k] = GetFileId(targets[k], id);
        if (present[k] && source_hit == nullptr) source_hit = FindSource(sources, id);
      }
      if (source_hit != nullptr) {
        commit_pending();
        observer.TargetIsASource(search.directory + search.names[source_hit->match]);
        ++result.refused;
        continue;
      }

      // Every present target is probed, so that each probe is closed and its result read.
      bool exists = false;
      for (std::size_t k = 0; k < targets.size(); ++k)
        if (present[k] && CanBeRead(targets[k])) exists = true;
      if (exists) {
        commit_pending();
        if (!observer.Overwrite(model_name)) {
          ++result.kept;
          continue;
        }
      }

      const std::string source = search.directory + found;
      const Translation done =
          Translate(source, target_base, exists ? CommitMode::kMayReplace : CommitMode::kNeverReplace,
                    observer, &batch, commit_pending);
      if (done == Translation::kDone) {
        pending.push_back({model_name, source, target_base});
        pending_names.push_back(upper);
        if (batch.Due()) commit_pending();
      } else {
        ++result.failed;
      }
    }
    commit_pending();
  } catch (...) {
    // A stop (a break, a failure that ends the list) keeps the models written before it.
    commit_pending();
    throw;
  }
  CheckBreak();
  return result;
}

}  // namespace vamro
