#include "engine/base/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc, before the test below

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace whisk {

bool returnFreedMemory() {
#if defined(__GLIBC__)
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}

}  // namespace whisk
