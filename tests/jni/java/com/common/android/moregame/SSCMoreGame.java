package com.common.android.moregame;

import com.frostingfair.jnitest.CallLog;
import java.util.HashMap;

public class SSCMoreGame {
  public SSCMoreGame() { nativeInit(this); }

  public void show(int animationType, HashMap<String, String> entries) {
    CallLog.add("SSCMoreGame.show " + animationType + " " + entries);
  }

  public static native void nativeInit(Object bridge);
}
