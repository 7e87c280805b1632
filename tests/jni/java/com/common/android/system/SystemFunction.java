package com.common.android.system;

import com.frostingfair.jnitest.CallLog;

public class SystemFunction {
  public SystemFunction() { nativeInit(this); }

  public void rateUs() { CallLog.add("SystemFunction.rateUs"); }

  public boolean isTablet() {
    CallLog.add("SystemFunction.isTablet");
    return true;
  }

  public float densityScale() {
    CallLog.add("SystemFunction.densityScale");
    return 2.625f;
  }

  public int listAssetFiles(String folder) {
    CallLog.add("SystemFunction.listAssetFiles " + folder);
    return 12;
  }

  public boolean saveToAlbum(String path) {
    CallLog.add("SystemFunction.saveToAlbum " + path);
    return true;
  }

  public void sendEmail(String subject, String body) { CallLog.add("SystemFunction.sendEmail " + subject + "|" + body); }

  public void sendEmailAndFilePic(String subject, String body, String path) {
    CallLog.add("SystemFunction.sendEmailAndFilePic " + subject + "|" + body + "|" + path);
  }

  public void openPrivacyPage() { CallLog.add("SystemFunction.openPrivacyPage"); }

  public static native void nativeInit(Object bridge);
}
