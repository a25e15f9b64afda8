#pragma once

#include <cstdio>

namespace orvexa::soak {

// Takes standard output for the figures alone. The query writes a trace line to standard output
// for every address it reads; while this lives those lines go to /dev/null (still written, as in
// the program) and the figures go to `stream()`, a copy of the original standard output.
class FiguresOutput {
 public:
  FiguresOutput();
  FiguresOutput(const FiguresOutput&) = delete;
  FiguresOutput& operator=(const FiguresOutput&) = delete;
  ~FiguresOutput();  // puts standard output back

  std::FILE* stream() const { return stream_ != nullptr ? stream_ : stdout; }

 private:
  std::FILE* stream_ = nullptr;  // null when standard output could not be taken over
  int saved_ = -1;
};

}  // namespace orvexa::soak
