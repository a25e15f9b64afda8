#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "host/gtk/gtk_object.h"
#include "host/host_app.h"

namespace orvexa::host::gtk {

// Where the web engine keeps its data for the application `identifier`: a folder of that name
// in the user's data folder and one in the user's cache folder.
struct EngineFolders {
  std::string data;
  std::string cache;
};
EngineFolders engine_folders(const std::string& identifier);

// A web context of the application's own: the engine's data in `folders`, the private scheme
// answered by `serve`, the engine's own texts (and navigator.language) in `language` (BCP 47;
// the engine's default when empty).
GObjectPtr<WebKitWebContext> make_web_context(const EngineFolders& folders,
                                              SchemeRequestHandler serve,
                                              const std::string& language);

}  // namespace orvexa::host::gtk
