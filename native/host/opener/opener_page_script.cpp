#include "host/opener/opener_page_script.h"

namespace orvexa::host {

namespace {

constexpr std::string_view kScript = R"js((function () {
  'use strict';
  var outwardSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  document.addEventListener('click', function (event) {
    // Only a person's click opens anything: a script-made click is left to the navigation
    // guard, which refuses it.
    if (!event.isTrusted || event.defaultPrevented || event.button !== 0) return;
    var start = event.target;
    if (start && start.nodeType !== 1) start = start.parentElement;
    var link = start && start.closest ? start.closest('a[href]') : null;
    if (!link || typeof link.href !== 'string') return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    var url;
    try {
      url = new URL(link.href, document.baseURI);
    } catch (error) {
      return;
    }
    if (outwardSchemes.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    var host = window.__ORVEXA_HOST__;
    if (!host || typeof host.invoke !== 'function') return;
    Promise.resolve(host.invoke('plugin:opener|open_url', { url: url.href }))
      .catch(function (error) { console.error(error); });
  });
})();
)js";

}  // namespace

std::string_view opener_page_script() { return kScript; }

}  // namespace orvexa::host
