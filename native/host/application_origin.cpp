#include "host/application_origin.h"

// Built twice: into orvexa_origin for the program, and with ORVEXA_DEV_SERVER into
// orvexa_origin_development for its development variant. Constant-initialized, so that other
// files' static objects may copy them.
namespace orvexa::host {

#ifdef ORVEXA_DEV_SERVER
constinit const std::string_view application_scheme = "http";
constinit const std::string_view application_authority = "localhost:1420";
constinit const std::string_view application_origin = "http://localhost:1420";
constinit const bool page_from_development_server = true;
#else
constinit const std::string_view application_scheme = asset_scheme;
constinit const std::string_view application_authority = asset_authority;
constinit const std::string_view application_origin = asset_origin;
constinit const bool page_from_development_server = false;
#endif

}  // namespace orvexa::host
