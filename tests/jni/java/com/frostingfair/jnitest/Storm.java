package com.frostingfair.jnitest;

import java.util.concurrent.CountDownLatch;

/** The platform's activity doing something over and over on a thread of its own until stopped. */
public final class Storm {
  /** One round of the storm; `round` counts from 0. */
  public interface Round {
    void run(int round);
  }

  private final Thread thread;
  private volatile boolean calm;

  private Storm(Round round) {
    CountDownLatch running = new CountDownLatch(1);
    thread = new Thread(() -> {
      running.countDown();
      for (int i = 0; !calm; ++i) round.run(i);
    }, "platform-activity");
    thread.start();
    try {
      running.await();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  /** Starts the rounds and returns once their thread runs. */
  public static Storm start(Round round) { return new Storm(round); }

  public void stop() throws InterruptedException {
    calm = true;
    thread.join();
  }
}
