// Host: the entry point a program's main() calls. runHost reads the command line (--help lists it),
// then runs the application in a desktop window, or with --headless on SDL's offscreen video driver
// with a virtual clock and, with --script, the automation driver. See docs/hosts.md.
//
//     int main(int argc, char** argv) { MyApp app; return whisk::runHost(argc, argv, app); }
//
// The host sets the director's frame size (and keeps it in step with the window), FileUtils' asset root
// and writable path, the AudioEngine's asset lookup, and HostServices::current(), then calls the
// application's applicationDidFinishLaunching().
// Depends on: SDL2 (only this folder includes it), the automation, the host interface, the engine.
// Returns the process exit code.
#pragma once

namespace whisk {

class Application;

int runHost(int argc, char** argv, Application& application);

}  // namespace whisk
