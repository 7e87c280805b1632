package com.common.android.analyticscenter;

import com.frostingfair.jnitest.CallLog;
import com.frostingfair.jnitest.Storm;

public class AnalyticsCenterJni {
  public AnalyticsCenterJni() { nativeInit(this); }

  public void sendScreenEvent(String screen) { CallLog.add("AnalyticsCenterJni.sendScreenEvent " + screen); }

  public void endSession() { CallLog.add("AnalyticsCenterJni.endSession"); }

  public static native void nativeInit(Object bridge);

  private static Storm storm;

  /** The activity made again and again on a thread of its own (each time a new bridge) until stopStorm. */
  public static void startStorm() { storm = Storm.start(round -> new AnalyticsCenterJni()); }

  public static void stopStorm() throws InterruptedException { storm.stop(); }
}
