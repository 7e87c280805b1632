package com.common.lqview;

/**
 * The game's GL view renderer, as the phone app's GLSurfaceView.Renderer calls it: the surface and the
 * frames on the GL thread; fingers, keys, the sensor, pause and resume from any thread.
 */
public final class LQ_Renderer {
  private LQ_Renderer() {}

  public static native void nativeOnSurfaceCreated(String assetFolder, String writableFolder);
  public static native void nativeOnSurfaceChanged(int width, int height);
  public static native boolean nativeOnDrawFrame();
  public static native void nativeTouchesBegin(int id, float x, float y);
  public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
  public static native void nativeTouchesEnd(int id, float x, float y);
  public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
  public static native boolean nativeKeyEvent(int keyCode, boolean pressed);
  public static native void nativeOnSensorChanged(float x, float y, float z, long timestampNanos);
  public static native void nativeOnPause();
  public static native void nativeOnResume();
}
