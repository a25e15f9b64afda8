#include "host/start_address.h"

#include "host/application_origin.h"

namespace orvexa::host {

std::string start_address(std::string_view start_page) {
  std::string address(application_origin);
  // The development server serves the page's index at its root, whatever the start page.
  if (page_from_development_server) return address + "/";
  if (start_page.empty() || start_page.front() != '/') address.push_back('/');
  return address.append(start_page);
}

}  // namespace orvexa::host
