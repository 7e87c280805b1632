package com.common.android.analyticscenter;

import com.frostingfair.jnitest.CallLog;

public class AnalyticsCenterJni {
  public AnalyticsCenterJni() { nativeInit(this); }

  public void sendScreenEvent(String screen) { CallLog.add("AnalyticsCenterJni.sendScreenEvent " + screen); }

  public void endSession() { CallLog.add("AnalyticsCenterJni.endSession"); }

  public static native void nativeInit(Object bridge);
}
