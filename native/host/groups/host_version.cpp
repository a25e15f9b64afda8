/*
 * Returns the version text fixed at build time; compiling without it fails.
 */
#include "host/groups/host_version.h"

#ifndef ORVEXA_HOST_VERSION
#error "the build names the host's version in ORVEXA_HOST_VERSION"
#endif

namespace orvexa::host {

std::string_view host_version() { return ORVEXA_HOST_VERSION; }

}  // namespace orvexa::host
