package com.common.android.audio;

import com.frostingfair.jnitest.CallLog;
import com.frostingfair.jnitest.Storm;

/**
 * The phone's sound as the native side sees it: tracks and effects loaded by asset path under handles of
 * this side's choosing (0 = refused, the reason in lastError), voices numbered by the native side. Files
 * whose path contains "missing" are refused, as an asset the app does not have; loading one whose path
 * contains "throws" throws, as a broken decoder would. Queries are not logged.
 */
public class AudioBridge {
  private int lastHandle = 0;
  private boolean musicPlaying = false;
  private String lastError = "";

  public AudioBridge() { nativeInit(this); }

  private int load(String kind, String path) {
    CallLog.add("AudioBridge." + kind + " " + path);
    if (path.contains("throws")) throw new IllegalStateException("the decoder broke on " + path);
    if (path.contains("missing")) {
      lastError = "no such asset: " + path;
      return 0;
    }
    return ++lastHandle;
  }

  public int loadMusic(String path) { return load("loadMusic", path); }

  public void freeMusic(int music) { CallLog.add("AudioBridge.freeMusic " + music); }

  public boolean playMusic(int music, boolean loop) {
    CallLog.add("AudioBridge.playMusic " + music + " " + loop);
    musicPlaying = true;
    return true;
  }

  public void pauseMusic() {
    CallLog.add("AudioBridge.pauseMusic");
    musicPlaying = false;
  }

  public void resumeMusic() {
    CallLog.add("AudioBridge.resumeMusic");
    musicPlaying = true;
  }

  public void stopMusic() {
    CallLog.add("AudioBridge.stopMusic");
    musicPlaying = false;
  }

  public boolean isMusicPlaying() { return musicPlaying; }

  public void setMusicVolume(float volume) { CallLog.add("AudioBridge.setMusicVolume " + volume); }

  public int loadEffect(String path) { return load("loadEffect", path); }

  public void freeEffect(int effect) { CallLog.add("AudioBridge.freeEffect " + effect); }

  /** One second of 44.1 kHz 16-bit stereo, as a decoder would tell. */
  public int effectBytes(int effect) { return 176400; }

  public boolean playVoice(int voice, int effect, boolean loop, float volume, float pan, float pitch) {
    CallLog.add("AudioBridge.playVoice " + voice + " " + effect + " " + loop + " " + volume + " " + pan + " "
        + pitch);
    return true;
  }

  public void pauseVoice(int voice) { CallLog.add("AudioBridge.pauseVoice " + voice); }

  public void resumeVoice(int voice) { CallLog.add("AudioBridge.resumeVoice " + voice); }

  public void stopVoice(int voice) { CallLog.add("AudioBridge.stopVoice " + voice); }

  public void setVoiceVolume(int voice, float volume) { CallLog.add("AudioBridge.setVoiceVolume " + voice + " " + volume); }

  public String lastError() { return lastError; }

  public static native void nativeInit(Object bridge);
  public static native void nativeVoiceFinished(int voice);
  public static native void nativeOnPause();
  public static native void nativeOnResume();

  /** A voice comes to its end: the player's completion call-back, on a thread of its own. */
  public static void finish(int voice) throws InterruptedException {
    CallLog.onJavaThread(() -> nativeVoiceFinished(voice));
  }

  /** The activity goes to the background, or comes back, on the platform's own thread. */
  public static void activityPaused() throws InterruptedException {
    CallLog.onJavaThread(AudioBridge::nativeOnPause);
  }

  public static void activityResumed() throws InterruptedException {
    CallLog.onJavaThread(AudioBridge::nativeOnResume);
  }

  private static Storm storm;

  /**
   * On a thread of its own, until stopStorm, while the native side goes on playing: the activity paused and
   * resumed over and over (ending resumed), in between the ends of voices from `firstUnknownVoice` on, which
   * were never played, and every tenth time the activity made again (a new bridge). Returns once the thread
   * runs.
   */
  public static void startStorm(int firstUnknownVoice) {
    storm = Storm.start(round -> {
      int voice = firstUnknownVoice + round;
      nativeOnPause();
      nativeVoiceFinished(voice);
      if (voice % 10 == 0) new AudioBridge();
      nativeOnResume();
    });
  }

  public static void stopStorm() throws InterruptedException { storm.stop(); }

  /** The activity is made again while the process lives on: a new bridge, knowing none of the old handles. */
  public static void relaunch() { new AudioBridge(); }

  /** An object of the wrong class registers as the audio bridge: none of its methods exist. */
  public static void registerBroken() { nativeInit(new Object()); }
}
