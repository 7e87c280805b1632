package android.app;

/** Stand-in of the platform's activity: only its type matters to the native side. */
public class Activity {}
