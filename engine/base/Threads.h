// Threads: whether this build can start threads at all. The browser build has none (threads in a page
// need SharedArrayBuffer, which a plain static server's headers do not allow): work written for a
// worker thread runs on the calling thread there, a longer frame instead of a crash.
// Depends on: nothing.
#pragma once

namespace whisk {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kCanStartThreads = false;
#else
inline constexpr bool kCanStartThreads = true;
#endif

}  // namespace whisk
