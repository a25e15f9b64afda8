#include "figures_output.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvexa::soak {

FiguresOutput::FiguresOutput() {
  std::fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  const int figures = dup(STDOUT_FILENO);
  stream_ = figures >= 0 ? fdopen(figures, "w") : nullptr;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && stream_ != nullptr && null >= 0 && dup2(null, STDOUT_FILENO) >= 0) {
    close(null);
    return;
  }
  // Standard output stays as it was, trace lines and all.
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  } else if (figures >= 0) {
    close(figures);
  }
  if (null >= 0) close(null);
  if (saved_ >= 0) close(saved_);
  saved_ = -1;
}

FiguresOutput::~FiguresOutput() {
  if (stream_ == nullptr) return;
  std::fclose(stream_);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

}  // namespace orvexa::soak
