package com.common.camera;

import com.frostingfair.jnitest.CallLog;

public class CameraInterface {
  public static void capture() { CallLog.add("CameraInterface.capture"); }

  public static native void pictureCaptureNative(int unused, String path);

  public static void pictureTaken(String path) throws InterruptedException {
    CallLog.onJavaThread(() -> pictureCaptureNative(0, path));
  }
}
