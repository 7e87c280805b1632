/*
 * Asks the desktop portal over D-Bus for one picture and blocks until an answer comes or stop() is
 * called. choose() subscribes to the Response signal, sends OpenFile, then iterates a private main
 * context in which onResponse() fills the Wait on choose()'s stack. A failed connection or call
 * gives noPortal, so the caller can try another chooser; once the request is accepted the result
 * is chosen or cancelled. stopped_ is never reset, so after stop() a later choose() on the same
 * object does not wait.
 */
#include "engine/host/camera/PortalChooser.h"

#include <gio/gio.h>

#include <atomic>

#include "engine/base/Log.h"

namespace whisk {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

struct Wait {
  bool answered = false;
  // Starts non-zero because 0 is the portal's code for success.
  guint32 response = 2;
  std::string uri;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
  auto* wait = static_cast<Wait*>(data);
  GVariant* results = nullptr;
  // The "@" hands over a new reference to the dictionary, which is released below.
  g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
  if (results) {
    GVariant* uris = g_variant_lookup_value(results, "uris", G_VARIANT_TYPE_STRING_ARRAY);
    if (uris) {
      gsize count = 0;
      // Only the array is newly allocated; its strings belong to uris, so the first is copied
      // before uris is released.
      const gchar** list = g_variant_get_strv(uris, &count);
      if (count > 0 && list[0]) wait->uri = list[0];
      g_free(list);
      g_variant_unref(uris);
    }
    g_variant_unref(results);
  }
  wait->answered = true;
}

// Each pattern pairs a kind with a text: 0 for a glob, 1 for a MIME type. The result is a floating
// reference, which the options builder in choose() takes over.
GVariant* pictureFilters() {
  GVariantBuilder patterns;
  g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
  for (const char* glob : {"*.png", "*.PNG", "*.jpg", "*.JPG", "*.jpeg", "*.JPEG"}) {
    g_variant_builder_add(&patterns, "(us)", 0u, glob);
  }
  g_variant_builder_add(&patterns, "(us)", 1u, "image/png");
  g_variant_builder_add(&patterns, "(us)", 1u, "image/jpeg");
  GVariantBuilder filters;
  g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
  g_variant_builder_add(&filters, "(sa(us))", "Pictures", &patterns);
  return g_variant_builder_end(&filters);
}

}  // namespace

void PortalChooser::stop() {
  // The flag is set before the wake-up, so the woken loop sees it.
  stopped_ = true;
  if (GMainContext* context = context_.load()) g_main_context_wakeup(context);
}

PortalChooser::Result PortalChooser::choose(std::string& path) {
  GError* error = nullptr;
  // Either way the connection is a reference owned here and released at the end. A private address
  // needs the message bus flag, because the unique name used below is assigned by the bus.
  GDBusConnection* bus =
      address_.empty()
          ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)
          : g_dbus_connection_new_for_address_sync(
                address_.c_str(),
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
  if (!bus) {
    log("PortalChooser: no session bus (%s)", error ? error->message : "?");
    g_clear_error(&error);
    return Result::noPortal;
  }
  // The signal arrives in this thread's own main context.
  GMainContext* context = g_main_context_new();
  // Must come before the subscription: GDBus delivers a signal to the context that was the
  // thread's default when it was subscribed.
  g_main_context_push_thread_default(context);
  Wait wait;

  // The request's object path is known before the call: subscribe first, so no answer is missed.
  static std::atomic<int> counter{0};
  std::string token = "frosting" + std::to_string(++counter);
  // A unique name of ":1.42" loses its colon and becomes "1_42", so the first request's path is
  // "/org/freedesktop/portal/desktop/request/1_42/frosting1". The counter keeps tokens apart
  // within the process.
  std::string sender = g_dbus_connection_get_unique_name(bus) ? g_dbus_connection_get_unique_name(bus) + 1 : "";
  for (char& c : sender) c = c == '.' ? '_' : c;
  std::string request = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  guint subscription = g_dbus_connection_signal_subscribe(bus, kPortal, "org.freedesktop.portal.Request", "Response",
                                                          request.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                          onResponse, &wait, nullptr);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  g_variant_builder_add(&options, "{sv}", "filters", pictureFilters());
  // The 10000 ms limit covers only the reply that carries the request handle; the player's choice
  // comes later by signal and has no time limit.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kPortal, kPortalPath, "org.freedesktop.portal.FileChooser", "OpenFile",
      g_variant_new("(ssa{sv})", "", "Choose a photo", &options), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
      10000, nullptr, &error);
  Result result = Result::noPortal;
  if (!reply) {
    log("PortalChooser: no file chooser portal (%s)", error ? error->message : "?");
    g_clear_error(&error);
  } else {
    const gchar* handle = nullptr;
    // The "&" borrows the string from reply, so reply is released only after the handle has been
    // used.
    g_variant_get(reply, "(&o)", &handle);
    if (handle && request != handle) {
      // An older portal names its request itself: listen there instead.
      g_dbus_connection_signal_unsubscribe(bus, subscription);
      subscription = g_dbus_connection_signal_subscribe(bus, kPortal, "org.freedesktop.portal.Request", "Response",
                                                        handle, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &wait,
                                                        nullptr);
    }
    g_variant_unref(reply);
    // Published before stopped_ is tested: a stop() at this moment either finds the context to
    // wake or has already set the flag.
    context_ = context;
    while (!stopped_ && !wait.answered) g_main_context_iteration(context, TRUE);  // stop() wakes it
    context_ = nullptr;
    result = Result::cancelled;
    if (wait.answered && wait.response == 0 && !wait.uri.empty()) {
      gchar* file = g_filename_from_uri(wait.uri.c_str(), nullptr, nullptr);
      if (file) {
        path = file;
        result = Result::chosen;
      } else {
        log("PortalChooser: the chosen picture is not a local file");
      }
      g_free(file);
    }
  }
  // The callback writes into wait, so the subscription must end before this stack frame does.
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  g_object_unref(bus);
  return result;
}

}  // namespace whisk
