package com.common.android;

import android.app.Activity;
import com.frostingfair.jnitest.CallLog;

public class LaunchActivity extends Activity {
  public static Activity actInstance;

  public int getPlatformCode() {
    CallLog.add("LaunchActivity.getPlatformCode");
    return 33;
  }
}
