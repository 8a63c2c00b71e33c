/*
 * Sends a line to the capture string, a console or a redirected handle, tried in that order; the
 * three differ in encoding and line end.
 */
#include "platform/error_output.h"

#include <windows.h>

#include "util/utf16.h"

namespace vamro {
namespace {

std::string* capture = nullptr;

}  // namespace

void CaptureStderrForTesting(std::string* sink) { capture = sink; }

void ErrorLine(std::string_view cp865) {
  if (capture != nullptr) {
    *capture += cp865;
    *capture += '\n';
    return;
  }
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  DWORD mode = 0;
  // This call succeeds only for a console, so its result tells one from a file or a pipe; the mode
  // itself is not used.
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16, whatever its code page.
    const std::u16string wide = Cp865ToUtf16(std::string(cp865) + "\r\n");
    DWORD written = 0;
    ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const std::string bytes = std::string(cp865) + "\n";
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // A write that succeeds with zero bytes also ends the loop, which would otherwise never
    // advance.
    if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                     nullptr) ||
        written == 0) {
      return;
    }
    done += written;
  }
}

}  // namespace vamro
