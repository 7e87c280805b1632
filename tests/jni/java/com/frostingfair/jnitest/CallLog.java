package com.frostingfair.jnitest;

import java.util.ArrayList;
import java.util.List;

/** What the stand-ins were asked, one line per call, read (and emptied) by the native test. */
public final class CallLog {
  private static final List<String> calls = new ArrayList<>();

  public static synchronized void add(String call) { calls.add(call); }

  public static synchronized String take() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }

  /** Runs `event` on a new Java thread and waits for it, as a platform's ad or permission SDK calls back. */
  public static void onJavaThread(Runnable event) throws InterruptedException {
    Thread thread = new Thread(event, "platform-sdk");
    thread.start();
    thread.join();
  }
}
