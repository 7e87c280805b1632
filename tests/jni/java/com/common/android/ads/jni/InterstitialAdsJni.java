package com.common.android.ads.jni;

import com.frostingfair.jnitest.CallLog;

public class InterstitialAdsJni {
  public static boolean showAnswer = true;

  public InterstitialAdsJni() { nativeInit(this); }

  public boolean show() {
    CallLog.add("InterstitialAdsJni.show");
    return showAnswer;
  }

  public void preload() { CallLog.add("InterstitialAdsJni.preload"); }

  public static native void nativeInit(Object bridge);
  public static native void nativeOnInterstitialLoaded();
  public static native void nativeOnInterstitialFailed(String error);
  public static native void nativeOnInterstitialClicked();
  public static native void nativeOnInterstitialExpanded();
  public static native void nativeOnInterstitialCollapsed();

  /** The ad SDK's call-backs, each on a thread of its own. */
  public static void fire(String event) throws InterruptedException {
    CallLog.onJavaThread(() -> {
      switch (event) {
        case "loaded": nativeOnInterstitialLoaded(); break;
        case "failed": nativeOnInterstitialFailed("no fill"); break;
        case "clicked": nativeOnInterstitialClicked(); break;
        case "expanded": nativeOnInterstitialExpanded(); break;
        case "collapsed": nativeOnInterstitialCollapsed(); break;
        default: throw new IllegalArgumentException(event);
      }
    });
  }
}
