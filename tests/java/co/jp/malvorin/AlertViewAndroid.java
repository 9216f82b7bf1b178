package co.jp.malvorin;

/**
 * Stands in for the host's alert dialog. Nothing is shown: a test taps a button with tap(), which
 * answers from a thread of its own, as a user-interface thread would.
 */
public final class AlertViewAndroid {
    private int callbackId = -1;

    public static Object createInstance() {
        CallLog.add("createInstance()");
        return new AlertViewAndroid();
    }

    public void showAlertView(String title, String message, int buttonCount, String first, String second, int id) {
        callbackId = id;
        CallLog.add("showAlertView(" + title + ", " + message + ", " + buttonCount + ", " + first + ", " + second
                + ", " + id + ")");
    }

    /** Answers the dialog with the given button (0 first, 1 second) from a new Java thread. */
    public void tap(final int buttonType) {
        final int id = callbackId;
        Thread ui = new Thread(() -> onClickCallback(buttonType, id), "alert answer");
        ui.start();
    }

    public native void onClickCallback(int buttonType, int id);
}
