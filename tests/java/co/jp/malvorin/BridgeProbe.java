package co.jp.malvorin;

import java.lang.ref.WeakReference;

/** Helpers for the bridge's own tests: every result type, a throwing method, and leak checks. */
public final class BridgeProbe {
    private static WeakReference<Object> kept = new WeakReference<>(null);

    private BridgeProbe() {}

    public static String echo(String text) {
        return text;
    }

    /** Code points and UTF-16 units, so a test sees how the string arrived. */
    public static String measure(String text) {
        return text.codePointCount(0, text.length()) + " " + text.length();
    }

    public static boolean invert(boolean value) {
        return !value;
    }

    public static long twice(long value) {
        return value * 2;
    }

    public static String nothing() {
        return null;
    }

    public static void fail(String why) {
        throw new IllegalStateException(why);
    }

    public static String threadName() {
        return Thread.currentThread().getName();
    }

    /** Live Java threads of that name; a native thread shows up while it is attached. */
    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) {
                ++count;
            }
        }
        return count;
    }

    /** Remembers the argument weakly: if native code still holds a reference to it, it cannot go. */
    public static void keepWeakly(String text) {
        kept = new WeakReference<>(text);
    }

    public static Object newObjectKeptWeakly() {
        Object made = new Object();
        kept = new WeakReference<>(made);
        return made;
    }

    /** Whether the weakly kept object has been collected, after giving the collector every chance. */
    public static boolean keptIsCollected() throws InterruptedException {
        for (int attempt = 0; attempt < 20 && kept.get() != null; ++attempt) {
            System.gc();
            Thread.sleep(5);
        }
        return kept.get() == null;
    }
}
