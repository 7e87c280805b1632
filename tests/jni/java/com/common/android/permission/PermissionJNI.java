package com.common.android.permission;

import com.frostingfair.jnitest.CallLog;

public class PermissionJNI {
  public PermissionJNI() { nativeInit(this); }

  public void requestRuntimePermissions(int requestCode, long mask) {
    CallLog.add("PermissionJNI.requestRuntimePermissions " + requestCode + " " + mask);
  }

  public static native void nativeInit(Object bridge);
  public static native void nativeNotifyGranted(int requestCode, boolean granted);

  public static void answer(int requestCode, boolean granted) throws InterruptedException {
    CallLog.onJavaThread(() -> nativeNotifyGranted(requestCode, granted));
  }
}
