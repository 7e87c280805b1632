package com.frostingfair.jnitest;

import com.common.lqview.LQ_Renderer;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Plays the phone's GLSurfaceView for the test: a GL thread of its own, with the test program's EGL
 * surface current on it, calling the renderer's natives as GLSurfaceView does; and a stand-in UI thread
 * (a new Java thread per call) sending fingers, keys, the sensor and the activity's pause and resume.
 * Every call waits until its thread has done.
 */
public final class GLViewDriver {
  private GLViewDriver() {}

  // The test program's EGL (tests/jni/JniGameViewTest.cpp): a pbuffer of the view's size made current on
  // the calling thread; fresh makes a new context, as when the old one is lost.
  private static native boolean makeSurfaceCurrent(int width, int height, boolean fresh);
  private static native void releaseSurface();
  // One pixel of the surface as 0xRRGGBBAA, x and y from its top left corner.
  private static native int pixel(int x, int y);

  private static ExecutorService glThread;
  private static int width;
  private static int height;
  private static boolean lastFrame = true;

  private static <T> T onGl(java.util.concurrent.Callable<T> work) throws Exception {
    Future<T> done = glThread.submit(work);
    return done.get();
  }

  private static void onUi(Runnable work) throws InterruptedException {
    Thread ui = new Thread(work, "main-ui");
    ui.start();
    ui.join();
  }

  public static boolean open(int viewWidth, int viewHeight) throws Exception {
    glThread = Executors.newSingleThreadExecutor(work -> new Thread(work, "GLThread"));
    width = viewWidth;
    height = viewHeight;
    return onGl(() -> makeSurfaceCurrent(width, height, false));
  }

  public static void close() throws Exception {
    onGl(() -> {
      releaseSurface();
      return null;
    });
    glThread.shutdown();
  }

  public static void surfaceCreated(String assetFolder, String writableFolder) throws Exception {
    onGl(() -> {
      LQ_Renderer.nativeOnSurfaceCreated(assetFolder, writableFolder);
      return null;
    });
  }

  public static void surfaceChanged(int viewWidth, int viewHeight) throws Exception {
    onGl(() -> {
      if (viewWidth != width || viewHeight != height) makeSurfaceCurrent(viewWidth, viewHeight, false);
      width = viewWidth;
      height = viewHeight;
      LQ_Renderer.nativeOnSurfaceChanged(viewWidth, viewHeight);
      return null;
    });
  }

  /** The context lost: a new one current, then onSurfaceCreated and onSurfaceChanged as GLSurfaceView calls them. */
  public static void loseContext(String assetFolder, String writableFolder) throws Exception {
    onGl(() -> {
      makeSurfaceCurrent(width, height, true);
      LQ_Renderer.nativeOnSurfaceCreated(assetFolder, writableFolder);
      LQ_Renderer.nativeOnSurfaceChanged(width, height);
      return null;
    });
  }

  /** Frames one after the other; what the last returned. */
  public static boolean drawFrames(int frames) throws Exception {
    lastFrame = onGl(() -> {
      boolean going = true;
      for (int i = 0; i < frames; ++i) going = LQ_Renderer.nativeOnDrawFrame();
      return going;
    });
    return lastFrame;
  }

  /** Frames about 16 ms apart for this long on the wall clock, as a 60 Hz screen draws them. */
  public static boolean drawFor(int millis) throws Exception {
    lastFrame = onGl(() -> {
      boolean going = true;
      long end = System.nanoTime() + millis * 1_000_000L;
      while (System.nanoTime() < end) {
        going = LQ_Renderer.nativeOnDrawFrame();
        Thread.sleep(16);
      }
      return going;
    });
    return lastFrame;
  }

  public static int pixelAt(int x, int y) throws Exception {
    return onGl(() -> pixel(x, y));
  }

  // --- the UI thread

  public static void tap(int id, float x, float y) throws InterruptedException {
    onUi(() -> {
      LQ_Renderer.nativeTouchesBegin(id, x, y);
      LQ_Renderer.nativeTouchesEnd(id, x, y);
    });
  }

  public static void fingerDown(int id, float x, float y) throws InterruptedException {
    onUi(() -> LQ_Renderer.nativeTouchesBegin(id, x, y));
  }

  public static void fingersMoved(int[] ids, float[] xs, float[] ys) throws InterruptedException {
    onUi(() -> LQ_Renderer.nativeTouchesMove(ids, xs, ys));
  }

  public static void fingersCancelled(int[] ids, float[] xs, float[] ys) throws InterruptedException {
    onUi(() -> LQ_Renderer.nativeTouchesCancel(ids, xs, ys));
  }

  public static void fingerUp(int id, float x, float y) throws InterruptedException {
    onUi(() -> LQ_Renderer.nativeTouchesEnd(id, x, y));
  }

  /**
   * A finger down, `moves` moves and up from the UI thread while the GL thread draws frame after frame,
   * then one frame more; how many frames were drawn meanwhile.
   */
  public static int dragWhileDrawing(int moves) throws Exception {
    Thread ui = new Thread(() -> {
      LQ_Renderer.nativeTouchesBegin(9, 10.0f, 10.0f);
      for (int i = 1; i <= moves; ++i) {
        LQ_Renderer.nativeTouchesMove(new int[] {9}, new float[] {10.0f + i % 300}, new float[] {10.0f});
      }
      LQ_Renderer.nativeTouchesEnd(9, 20.0f, 10.0f);
    }, "main-ui");
    return onGl(() -> {
      int frames = 0;
      ui.start();
      while (ui.isAlive()) {
        LQ_Renderer.nativeOnDrawFrame();
        ++frames;
      }
      ui.join();
      LQ_Renderer.nativeOnDrawFrame();
      return frames;
    });
  }

  private static boolean keyTaken;

  /** A press and a release from the UI thread; whether the game took the key. */
  public static boolean key(int keyCode) throws InterruptedException {
    onUi(() -> {
      boolean down = LQ_Renderer.nativeKeyEvent(keyCode, true);
      boolean up = LQ_Renderer.nativeKeyEvent(keyCode, false);
      keyTaken = down && up;
    });
    return keyTaken;
  }

  public static void sensor(float x, float y, float z) throws InterruptedException {
    onUi(() -> LQ_Renderer.nativeOnSensorChanged(x, y, z, System.nanoTime()));
  }

  /** The activity's pause and resume from the UI thread, straight into the natives. */
  public static void pauseFromUi() throws InterruptedException {
    onUi(LQ_Renderer::nativeOnPause);
  }

  public static void resumeFromUi() throws InterruptedException {
    onUi(LQ_Renderer::nativeOnResume);
  }

  /** As the activity should: queued to the GL thread (GLSurfaceView.queueEvent) before the view pauses. */
  public static void pauseOnGl() throws Exception {
    onGl(() -> {
      LQ_Renderer.nativeOnPause();
      return null;
    });
  }

  public static void resumeOnGl() throws Exception {
    onGl(() -> {
      LQ_Renderer.nativeOnResume();
      return null;
    });
  }
}
