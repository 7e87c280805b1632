// Giving the memory the program has freed back to the system, at a quiet moment of the game's choosing.
//
// glibc's allocator keeps freed memory in its arenas for the next allocation: a screen's pictures, render
// targets and decoded sounds, once freed, stay resident, and the process's resident size only grows
// (docs/performance.md, "Memory"). returnFreedMemory() asks the allocator to hand back what is free, top
// of the heap and whole free pages inside it. It takes about 1 ms at most in the demo, so it belongs where
// a frame has time to spare: once a screen is in and its predecessor's textures are dropped.
// Depends on: glibc's malloc_trim where there is one; elsewhere (the browser, Android's bionic) it does
// nothing.
#pragma once

namespace whisk {

// True when the allocator gave anything back.
bool returnFreedMemory();

}  // namespace whisk
