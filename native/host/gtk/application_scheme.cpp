#include "host/gtk/application_scheme.h"

#include <libsoup/soup.h>
#include <strings.h>

#include <string>
#include <utility>

#include "host/application_origin.h"
#include "host/gtk/gtk_object.h"
#include "host/call/url_origin.h"

namespace orvexa::host::gtk {

namespace {

const char* reason_phrase(int status) { return status == 200 ? "OK" : "Error"; }

void answer(WebKitURISchemeRequest* request, SchemeResponse response) {
  // The stream takes the body over without a copy.
  auto* body = new std::string(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      body);
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  GObjectPtr<GInputStream> stream = adopt_object(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);

  GObjectPtr<WebKitURISchemeResponse> reply =
      adopt_object(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status),
                                        reason_phrase(response.status));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    if (strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(reply.get(), value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  // The response takes the headers over.
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& serve = *static_cast<SchemeRequestHandler*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (uri == nullptr || !lies_on_origin(uri, asset_origin)) {
    GErrorPtr error(
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Only the asset origin is served"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  answer(request, serve(uri));
}

}  // namespace

void register_application_scheme(WebKitWebContext* context, SchemeRequestHandler serve) {
  const std::string scheme(asset_scheme);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), on_request, new SchemeRequestHandler(std::move(serve)),
      [](gpointer data) { delete static_cast<SchemeRequestHandler*>(data); });
}

}  // namespace orvexa::host::gtk
