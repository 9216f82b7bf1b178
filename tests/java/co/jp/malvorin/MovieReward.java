package co.jp.malvorin;

/**
 * Stands in for the rewarded-video SDK's Java class: a video is prepared once initialised, and play()
 * answers from a thread of its own with the call-backs of a video watched to its end.
 */
public final class MovieReward {
    private static boolean prepared;

    private MovieReward() {}

    public static void initializeWithAppID(String appId) {
        CallLog.add("initializeWithAppID(" + appId + ")");
        prepared = true;
    }

    public static boolean isPrepared(String appId) {
        CallLog.add("isPrepared(" + appId + ")");
        return prepared;
    }

    /** Plays the video and returns once its answering thread has called back. */
    public static void play(final String appId) throws InterruptedException {
        CallLog.add("play(" + appId + ")");
        Thread player = new Thread(() -> {
            onStartPlaying(appId, "stand-in");
            onFinishedPlaying(appId);
            onAdClose(appId);
        }, "video player");
        player.start();
        player.join();
    }

    public static native void onPrepareSuccess(String appId);

    public static native void onStartPlaying(String appId, String network);

    public static native void onFinishedPlaying(String appId);

    public static native void onFailedPlaying(String appId);

    public static native void onAdClose(String appId);
}
