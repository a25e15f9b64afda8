#include "host/start_address.h"

#include "host/application_origin.h"

namespace orvexa::host {

#ifdef ORVEXA_DEV_SERVER
std::string start_address(std::string_view) { return std::string(application_origin) + "/"; }
#else
std::string start_address(std::string_view start_page) {
  std::string address(application_origin);
  if (start_page.empty() || start_page.front() != '/') address.push_back('/');
  return address.append(start_page);
}
#endif

}  // namespace orvexa::host
