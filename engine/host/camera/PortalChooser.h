// PortalChooser: the album through the XDG desktop portal (org.freedesktop.portal.FileChooser.OpenFile),
// the desktop's own file dialog whichever desktop runs (and the only one inside a sandbox). Blocking: it
// is run on the file chooser's own thread, never the frame loop's. It asks for one PNG or JPEG picture and
// waits for the request's Response signal; `stop` (any thread) ends the wait.
// Depends on: GIO's D-Bus client (Debian's libglib2.0).
#pragma once

#include <atomic>
#include <string>

typedef struct _GMainContext GMainContext;

namespace whisk {

class PortalChooser {
 public:
  enum class Result { chosen, cancelled, noPortal };

  // Empty address: the session bus.
  explicit PortalChooser(std::string busAddress = "") : address_(std::move(busAddress)) {}
  // Waits for the player's choice; `path` is set for `chosen`.
  Result choose(std::string& path);
  // Ends a choose() that is waiting (the dialog is left to the portal).
  void stop();

 private:
  std::string address_;
  std::atomic<GMainContext*> context_{nullptr};
  std::atomic<bool> stopped_{false};
};

}  // namespace whisk
