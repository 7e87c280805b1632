// JniLog: the bridge's log line, tag "from jni". On a phone it goes to the platform log at error priority
// and to the engine's log; elsewhere (the JVM test) to the engine's log with the tag in front.
#pragma once

void jniLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
