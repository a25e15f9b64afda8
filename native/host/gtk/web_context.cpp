#include "host/gtk/web_context.h"

#include "host/gtk/application_scheme.h"

namespace orvexa::host::gtk {

EngineFolders engine_folders(const std::string& identifier) {
  GCharPtr data(g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr));
  GCharPtr cache(g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr));
  return {.data = data.get(), .cache = cache.get()};
}

GObjectPtr<WebKitWebContext> make_web_context(const EngineFolders& folders,
                                              SchemeRequestHandler serve,
                                              const std::string& language) {
  GObjectPtr<WebKitWebsiteDataManager> data_manager = adopt_object(
      webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                      "base-cache-directory", folders.cache.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context =
      adopt_object(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // One page that never navigates: no back-forward cache or large resource caches to keep.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_application_scheme(context.get(), std::move(serve));
  if (!language.empty()) {
    const gchar* const languages[] = {language.c_str(), nullptr};
    webkit_web_context_set_preferred_languages(context.get(), languages);
  }
  return context;
}

}  // namespace orvexa::host::gtk
