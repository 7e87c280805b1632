package com.common.lqview;

import com.frostingfair.jnitest.CallLog;

public class LQ_glView {
  public static void setMultTouch(boolean enabled) { CallLog.add("LQ_glView.setMultTouch " + enabled); }
}
