package com.frostingfair.jnitest;

import com.common.android.LaunchActivity;
import com.common.android.ads.jni.BannerAdsJni;
import com.common.android.ads.jni.InterstitialAdsJni;
import com.common.android.analyticscenter.AnalyticsCenterJni;
import com.common.android.moregame.SSCMoreGame;
import com.common.android.permission.PermissionJNI;
import com.common.android.system.SystemFunction;

/** Starts the app's native side the way the launch activity does: load the library, then the bridges register. */
public final class Boot {
  public static void start() {
    System.loadLibrary("frosting");
    LaunchActivity.actInstance = new LaunchActivity();
    new BannerAdsJni();
    new InterstitialAdsJni();
    new AnalyticsCenterJni();
    new PermissionJNI();
    new SystemFunction();
    new SSCMoreGame();
    startAudio();
  }

  /** The sound bridge, when this set of classes has one (the partial set does not). */
  private static void startAudio() {
    try {
      Class.forName("com.common.android.audio.AudioBridge").getConstructor().newInstance();
    } catch (ClassNotFoundException missing) {
      // the game then plays silently
    } catch (ReflectiveOperationException failed) {
      throw new IllegalStateException(failed);
    }
  }

  /** An object of the wrong class registers as the interstitial bridge: none of its methods exist. */
  public static void registerBrokenInterstitial() { InterstitialAdsJni.nativeInit(new Object()); }
}
