// Threads: whether this build can start threads at all. The browser build has none (threads in a page
// need SharedArrayBuffer, which a plain static server's headers do not allow): work written for a
// worker thread runs on the calling thread there, a longer frame instead of a crash.
// Depends on: nothing.
#pragma once

// WHISK_THREADS is the same answer for the preprocessor, where a class's members depend on it.
#ifndef WHISK_THREADS
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define WHISK_THREADS 0
#else
#define WHISK_THREADS 1
#endif
#endif

namespace whisk {

inline constexpr bool kCanStartThreads = WHISK_THREADS != 0;

}  // namespace whisk
