package com.common.alumn;

import com.frostingfair.jnitest.CallLog;

public class AlumnAdapter {
  public static void openAlumn() { CallLog.add("AlumnAdapter.openAlumn"); }

  public static native void resultPath(String path);
}
