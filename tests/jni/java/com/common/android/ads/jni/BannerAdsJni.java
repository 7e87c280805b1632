package com.common.android.ads.jni;

import com.frostingfair.jnitest.CallLog;

public class BannerAdsJni {
  public BannerAdsJni() { nativeInit(this); }

  public void show() { CallLog.add("BannerAdsJni.show"); }

  public void remove() { CallLog.add("BannerAdsJni.remove"); }

  public static native void nativeInit(Object bridge);
  public static native void nativeOnBannerLoaded();
  public static native void nativeOnBannerFailed(String error);
  public static native void nativeOnBannerClicked();
  public static native void nativeOnBannerExpanded();
  public static native void nativeOnBannerCollapsed();

  public static void fireLoaded() throws InterruptedException { CallLog.onJavaThread(BannerAdsJni::nativeOnBannerLoaded); }
}
