package com.common;

import com.frostingfair.jnitest.CallLog;

public class FullAdsStatus {
  public static boolean enabled = false;

  public static boolean isEnable() {
    CallLog.add("FullAdsStatus.isEnable");
    return enabled;
  }
}
