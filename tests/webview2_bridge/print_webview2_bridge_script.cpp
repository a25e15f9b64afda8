// Prints the WebView2 backend's bridge script for a given origin, secret and language, so that
// the script can run in a browser on a machine without the Windows build.
#include <cstdio>
#include <iostream>

#include "host/webview2_bridge_script.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <origin> <secret> <language>\n", argv[0]);
    return 2;
  }
  std::cout << orvexa::host::webview2_bridge_script(argv[1], argv[2], argv[3]);
  return std::cout.good() ? 0 : 1;
}
