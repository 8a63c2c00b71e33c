/*
 * Builds the whole line in memory, as glyphs for a terminal or as raw bytes otherwise, then
 * appends it to the capture string or writes it to descriptor 2.
 */
#include "platform/error_output.h"

#include <unistd.h>

#include <cerrno>

#include "util/charset.h"

namespace vamro {
namespace {

std::string* capture = nullptr;

}  // namespace

void CaptureStderrForTesting(std::string* sink) { capture = sink; }

void ErrorLine(std::string_view cp865) {
  std::string bytes;
  if (capture == nullptr && ::isatty(2) == 1) {
    AppendCp865ForTerminal(bytes, cp865);
  } else {
    bytes.assign(cp865);
  }
  bytes += '\n';
  if (capture != nullptr) {
    *capture += bytes;
    return;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(2, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt the write before any byte goes out; the same rest is then tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace vamro
