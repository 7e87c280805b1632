package com.common.alumn;

import com.frostingfair.jnitest.CallLog;

public class AlumnAdapter {
  public static void openAlumn() { CallLog.add("AlumnAdapter.openAlumn"); }

  public static native void resultPath(String path);

  public static void picturePicked(String path) throws InterruptedException {
    CallLog.onJavaThread(() -> resultPath(path));
  }

  /** An album answer, then a camera answer, from two platform threads one after the other. */
  public static void pickedThenTaken(String album, String camera) throws InterruptedException {
    CallLog.onJavaThread(() -> resultPath(album));
    com.common.camera.CameraInterface.pictureTaken(camera);
  }
}
