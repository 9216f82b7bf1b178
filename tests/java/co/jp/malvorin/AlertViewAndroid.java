package co.jp.malvorin;

/**
 * Stands in for the host's alert dialog. Nothing is shown: a test taps a button with tap(), which
 * answers from a thread of its own, as a user-interface thread would.
 */
public final class AlertViewAndroid {
    private static AlertViewAndroid lastShown;
    private int callbackId = -1;

    public static Object createInstance() {
        CallLog.add("createInstance()");
        return new AlertViewAndroid();
    }

    public void showAlertView(String title, String message, int buttonCount, String first, String second, int id) {
        callbackId = id;
        synchronized (AlertViewAndroid.class) {
            lastShown = this;
        }
        CallLog.add("showAlertView(" + title + ", " + message + ", " + buttonCount + ", " + first + ", " + second
                + ", " + id + ")");
    }

    /** Answers the dialog with the given button (0 first, 1 second) from a new Java thread. */
    public void tap(final int buttonType) {
        final int id = callbackId;
        Thread ui = new Thread(() -> onClickCallback(buttonType, id), "alert answer");
        ui.start();
    }

    /** As tap(), and returns once the answering thread has called back. */
    public void tapAndWait(final int buttonType) throws InterruptedException {
        final int id = callbackId;
        Thread ui = new Thread(() -> onClickCallback(buttonType, id), "alert answer");
        ui.start();
        ui.join();
    }

    /** Answers the dialog shown last, as tapAndWait(); false when none was shown. */
    public static boolean answerLastShown(int buttonType) throws InterruptedException {
        AlertViewAndroid shown;
        synchronized (AlertViewAndroid.class) {
            shown = lastShown;
        }
        if (shown == null) {
            return false;
        }
        shown.tapAndWait(buttonType);
        return true;
    }

    public native void onClickCallback(int buttonType, int id);
}
