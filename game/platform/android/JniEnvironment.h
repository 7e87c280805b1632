// JniEnvironment: the Java VM of the process and the small helpers every bridge call needs — the
// calling thread's JNIEnv (threads the VM does not know are attached, and detached when they end),
// Java strings both ways, and clearing a Java exception so it never crosses into the game.
// Depends on: jni.h, JniLog.
#pragma once

#include <jni.h>

#include <string>

namespace jni {

void setVm(JavaVM* vm);
JavaVM* vm();
// Null (and one log line) when there is no VM.
JNIEnv* env();

std::string toString(JNIEnv* env, jstring text);
// A local reference; the caller deletes it.
jstring newString(JNIEnv* env, const std::string& text);
// True (after logging and clearing it) when the last call threw.
bool clearException(JNIEnv* env, const char* what);

// A class found by name, kept as a global reference; null (logged) when missing.
jclass findClass(JNIEnv* env, const char* path);
// Method identifiers; null (logged "JNI get Java method NAME Failed!") when missing.
jmethodID findMethod(JNIEnv* env, jclass type, const char* name, const char* signature);
jmethodID findStaticMethod(JNIEnv* env, jclass type, const char* name, const char* signature);

}  // namespace jni
