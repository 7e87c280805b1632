# The Android host (JNI) is built into the phone app's library by the Android build; on this machine its
# sources are compiled into the JNI test, which runs them against a real JVM and Java stand-ins.
include(${CMAKE_SOURCE_DIR}/tests/jni/CMakeLists.txt)
