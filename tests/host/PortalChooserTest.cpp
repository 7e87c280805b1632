// The album through the XDG desktop portal, against a stand-in portal on a private message bus
// (dbus-daemon): the chosen file's URI comes back as a path, a cancel answers nothing and starts no other
// chooser, and with no portal on the bus the chooser program is used instead.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/host/camera/FileChooser.h"

// Runs a FileChooser against real D-Bus traffic and compares the path it answers with. PrivateBus
// starts the daemon and learns its address, StandInPortal serves that address from a thread of its
// own, and waitForAnswer opens the chooser and waits until it closes. The bus must come up first,
// then the portal, which has to be ready before the chooser is told the address. The chooser's
// program prints a path of its own, /tmp/program.png, so the answer shows which of the two routes
// was taken.
extern char** environ;

namespace whisk {
namespace {

// A message bus of the test's own.
class PrivateBus {
 public:
  // Starts the daemon with its standard output on a pipe and reads the address it prints there.
  // When the pipe or the start fails, the address stays empty, which the tests check before going
  // on.
  PrivateBus() {
    int ends[2];
    if (pipe(ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    // The parent's write end must be closed before reading: while it is open, a daemon that died
    // without printing would leave read waiting instead of reporting the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    char c;
    while (pid_ > 0 && read(ends[0], &c, 1) == 1 && c != '\n') address_ += c;
    ::close(ends[0]);
  }
  // The guard matters because kill with -1 would signal every process the user may signal. waitpid
  // then collects the ended daemon, so no zombie is left.
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// org.freedesktop.portal.Desktop with a FileChooser that answers every OpenFile at once.
class StandInPortal {
 public:
  // Starts the serving thread and waits up to 5 seconds (500 times 10 ms) for it to be reachable.
  // The thread starts in the body, when the members it uses are already initialized.
  StandInPortal(const std::string& address, guint32 response, std::string uri)
      : response_(response), uri_(std::move(uri)) {
    thread_ = std::thread([this, address] { serve(address); });
    for (int i = 0; i < 500 && !ready_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // done_ is set before the wake-up, so the loop, which may be blocked waiting for an event, finds
  // it true when it wakes. The join keeps the members alive until the thread has finished with
  // them.
  ~StandInPortal() {
    done_ = true;
    if (context_) g_main_context_wakeup(context_);
    thread_.join();
  }
  bool ready() const { return ready_; }
  std::string title;

 private:
  // Answers one OpenFile call in the portal's two stages: the reply carries only a request handle,
  // and the result follows as a Response signal on that handle.
  static void onCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<StandInPortal*>(data);
    const gchar* title = nullptr;
    GVariant* options = nullptr;
    // "&s" borrows the title from the parameters, while "@a{sv}" hands over a reference to the
    // options, which is released below once the token borrowed from them has been copied into the
    // handle.
    g_variant_get(parameters, "(&s&s@a{sv})", nullptr, &title, &options);
    self->title = title ? title : "";
    const gchar* token = "none";
    g_variant_lookup(options, "handle_token", "&s", &token);
    // The handle is built from the caller's unique bus name without its colon and with dots as
    // underscores: ":1.5" with token "t" gives ".../request/1_5/t".
    std::string name = sender + 1;
    for (char& c : name) c = c == '.' ? '_' : c;
    std::string handle = std::string("/org/freedesktop/portal/desktop/request/") + name + "/" + token;
    g_variant_unref(options);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    const gchar* uris[] = {self->uri_.c_str(), nullptr};
    // With no URI, as in the cancel test, the results stay an empty dictionary.
    if (!self->uri_.empty()) g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
    g_dbus_connection_emit_signal(bus, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", self->response_, &results), nullptr);
  }

  void serve(const std::string& address) {
    context_ = g_main_context_new();
    // Must come before the object is registered: GDBus delivers method calls to the context that
    // is the thread's default at registration, and this is the one the loop below runs.
    g_main_context_push_thread_default(context_);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.portal.FileChooser'><method name='OpenFile'>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
        "<arg type='o' direction='out'/></method></interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
    if (bus && info) {
      // The object is registered before the name is requested, so a caller that finds the name
      // also finds the object.
      g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", info->interfaces[0], &vtable, this,
                                        nullptr, nullptr);
      GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "RequestName",
                                                    g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u),
                                                    nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (owned) g_variant_unref(owned);
      ready_ = owned != nullptr;
    }
    while (!done_) g_main_context_iteration(context_, TRUE);
    if (info) g_dbus_node_info_unref(info);
    if (bus) g_object_unref(bus);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
    context_ = nullptr;
  }

  guint32 response_;
  std::string uri_;
  std::thread thread_;
  std::atomic<bool> ready_{false}, done_{false};
  std::atomic<GMainContext*> context_{nullptr};
};


std::string waitForAnswer(FileChooser& chooser) {
  std::atomic<bool> answered{false};
  std::string chosen;
  // The path is stored before answered is set, so whoever sees the atomic flag true also sees the
  // whole path.
  EXPECT_TRUE(chooser.choose([&](const std::string& path) {
    chosen = path;
    answered = true;
  }));
  for (int i = 0; i < 1000 && chooser.isOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(chooser.isOpen());
  // A separate text for no answer keeps a cancel distinct from an empty path.
  return answered ? chosen : "(no answer)";
}

TEST(PortalChooserTest, ThePortalsChoiceComesBackAsAPath) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
  // Response 0 means success. The %20 in the URI has to come back as a space.
  StandInPortal portal(bus.address(), 0, "file:///tmp/my%20photos/face.jpg");
  ASSERT_TRUE(portal.ready());
  FileChooser chooser({"sh", "-c", "echo /tmp/program.png"});
  chooser.usePortal(bus.address());
  EXPECT_EQ(waitForAnswer(chooser), "/tmp/my photos/face.jpg");
  EXPECT_EQ(portal.title, "Choose a photo");
}

TEST(PortalChooserTest, ACancelInThePortalAnswersNothingAndStartsNoOtherChooser) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  // Response 1 is the user's cancel. Falling back to the program would give /tmp/program.png
  // instead of no answer.
  StandInPortal portal(bus.address(), 1, "");
  ASSERT_TRUE(portal.ready());
  FileChooser chooser({"sh", "-c", "echo /tmp/program.png"});
  chooser.usePortal(bus.address());
  EXPECT_EQ(waitForAnswer(chooser), "(no answer)");
}

TEST(PortalChooserTest, WithNoPortalOnTheBusTheProgramChooses) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  FileChooser chooser({"sh", "-c", "echo /tmp/program.png"});
  chooser.usePortal(bus.address());
  EXPECT_EQ(waitForAnswer(chooser), "/tmp/program.png");
}

}  // namespace
}  // namespace whisk
