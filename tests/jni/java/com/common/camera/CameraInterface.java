package com.common.camera;

import com.frostingfair.jnitest.CallLog;

/** The camera as the native side sees it: static methods to drive it, and the native picture call. */
public class CameraInterface {
  /** What isCameraEnable answers (permission granted and a camera there). */
  public static volatile boolean enabled = true;

  public static void openCamera() { CallLog.add("CameraInterface.openCamera"); }

  public static void closeCamera() { CallLog.add("CameraInterface.closeCamera"); }

  public static void switchCamera() { CallLog.add("CameraInterface.switchCamera"); }

  public static boolean isCameraEnable() {
    CallLog.add("CameraInterface.isCameraEnable");
    return enabled;
  }

  public static void capture() { CallLog.add("CameraInterface.capture"); }

  public static native void pictureCaptureNative(int unused, String path);

  public static void pictureTaken(String path) throws InterruptedException {
    CallLog.onJavaThread(() -> pictureCaptureNative(0, path));
  }
}
