package com.common.android.analyticscenter;

import com.frostingfair.jnitest.CallLog;

public class AnalyticsCenterJni {
  public AnalyticsCenterJni() { nativeInit(this); }

  public void sendScreenEvent(String screen) { CallLog.add("AnalyticsCenterJni.sendScreenEvent " + screen); }

  public void endSession() { CallLog.add("AnalyticsCenterJni.endSession"); }

  public static native void nativeInit(Object bridge);

  private static Thread storm;
  private static volatile boolean calm;

  /** The activity made again and again on a thread of its own (each time a new bridge) until stopStorm. */
  public static void startStorm() throws InterruptedException {
    java.util.concurrent.CountDownLatch running = new java.util.concurrent.CountDownLatch(1);
    calm = false;
    storm = new Thread(() -> {
      running.countDown();
      while (!calm) new AnalyticsCenterJni();
    }, "platform-activity");
    storm.start();
    running.await();
  }

  public static void stopStorm() throws InterruptedException {
    calm = true;
    storm.join();
  }
}
