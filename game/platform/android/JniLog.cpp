/*
 * Formats one message into a 1024-byte buffer, so a longer one is cut at 1023 characters, then
 * passes it on as an argument, not as a format.
 */
#include "game/platform/android/JniLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

void jniLog(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
#ifdef __ANDROID__
  __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s", line);
  whisk::log("%s", line);
#else
  whisk::log("from jni: %s", line);
#endif
}
