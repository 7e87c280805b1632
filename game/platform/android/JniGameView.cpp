// The natives of the game's GL view: static methods of com.common.lqview.LQ_Renderer, called by the Java
// side's GLSurfaceView.Renderer (the surface, the frames: on the GL thread) and by the view and the
// activity (fingers, keys, the sensor, pause and resume: any thread). See AndroidGameView.h and
// docs/platform-bridges.md.
#include <jni.h>

#include <vector>

#include "game/app/AppDelegate.h"
#include "game/platform/android/AndroidGameView.h"
#include "game/platform/android/AndroidHostServices.h"
#include "game/platform/android/JniEnvironment.h"
#include "game/platform/android/JniLog.h"

namespace {

// Made on first use and kept for the process's life: nothing of the game is torn down while the system may
// still call in on another thread as the process ends.
AndroidGameView& view() {
  static AndroidGameView* gameView = new AndroidGameView(*new AppDelegate(), AndroidHostServices::instance());
  return *gameView;
}

// The fingers of a move or a cancel: three arrays of one length (ids, x, y in the view's pixels).
std::vector<AndroidGameView::Finger> fingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
  std::vector<AndroidGameView::Finger> result;
  if (!ids || !xs || !ys) {
    jniLog("JNI: LQ_Renderer touches without their arrays; ignored");
    return result;
  }
  jsize count = env->GetArrayLength(ids);
  if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
    jniLog("JNI: LQ_Renderer touches with arrays of different lengths; ignored");
    return result;
  }
  auto size = static_cast<size_t>(count);
  std::vector<jint> idValues(size);
  std::vector<jfloat> xValues(size), yValues(size);
  env->GetIntArrayRegion(ids, 0, count, idValues.data());
  env->GetFloatArrayRegion(xs, 0, count, xValues.data());
  env->GetFloatArrayRegion(ys, 0, count, yValues.data());
  result.reserve(size);
  for (size_t i = 0; i < size; ++i) result.push_back({idValues[i], {xValues[i], yValues[i]}});
  return result;
}

// Hands the fingers of a move or a cancel to the view; nothing when the arrays were refused.
void handFingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
                 void (AndroidGameView::*hand)(std::vector<AndroidGameView::Finger>)) {
  std::vector<AndroidGameView::Finger> list = fingers(env, ids, xs, ys);
  if (!list.empty()) (view().*hand)(std::move(list));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeOnSurfaceCreated(JNIEnv* env, jclass,
                                                                                 jstring assetFolder,
                                                                                 jstring writableFolder) {
  view().surfaceCreated(jni::toString(env, assetFolder), jni::toString(env, writableFolder));
}
JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                                 jint height) {
  view().surfaceChanged(width, height);
}
JNIEXPORT jboolean JNICALL Java_com_common_lqview_LQ_1Renderer_nativeOnDrawFrame(JNIEnv*, jclass) {
  return view().drawFrame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                             jfloat y) {
  view().fingerDown({id, {x, y}});
}
JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                            jfloatArray xs, jfloatArray ys) {
  handFingers(env, ids, xs, ys, &AndroidGameView::fingersMoved);
}
JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y) {
  view().fingerUp({id, {x, y}});
}
JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                              jfloatArray xs, jfloatArray ys) {
  handFingers(env, ids, xs, ys, &AndroidGameView::fingersCancelled);
}

JNIEXPORT jboolean JNICALL Java_com_common_lqview_LQ_1Renderer_nativeKeyEvent(JNIEnv*, jclass, jint keyCode,
                                                                             jboolean pressed) {
  return view().key(keyCode, pressed == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}
JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeOnSensorChanged(JNIEnv*, jclass, jfloat x,
                                                                                jfloat y, jfloat z,
                                                                                jlong timestampNanos) {
  view().acceleration(x, y, z, timestampNanos);
}

JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeOnPause(JNIEnv*, jclass) { view().pause(); }
JNIEXPORT void JNICALL Java_com_common_lqview_LQ_1Renderer_nativeOnResume(JNIEnv*, jclass) { view().resume(); }

}  // extern "C"
