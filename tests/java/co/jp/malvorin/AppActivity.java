package co.jp.malvorin;

/** Stands in for the host activity: the static methods the game calls, each recorded in CallLog. */
public final class AppActivity {
    private static int bannerWidth = 480;

    private AppActivity() {}

    public static void setBannerWidth(int width) {
        bannerWidth = width;
    }

    public static int getBannerWidth() {
        CallLog.add("getBannerWidth()");
        return bannerWidth;
    }

    public static void sendScreenTracking(String screen) {
        CallLog.add("sendScreenTracking(" + screen + ")");
        CallLog.noteCodePoints(screen);
    }

    public static void sendEventTracking(String category, String action, String label, int value) {
        CallLog.add("sendEventTracking(" + category + ", " + action + ", " + label + ", " + value + ")");
    }

    public static void GPGRanking(long highScore, int stage, int eaten) {
        CallLog.add("GPGRanking(" + highScore + ", " + stage + ", " + eaten + ")");
    }

    public static void GPGRankingSubmit(long highScore, int stage, int eaten) {
        CallLog.add("GPGRankingSubmit(" + highScore + ", " + stage + ", " + eaten + ")");
    }

    public static void showLocalNotification(String message, int seconds, int tag) {
        CallLog.add("showLocalNotification(" + message + ", " + seconds + ", " + tag + ")");
    }

    public static void showSelfAdWall(String url) {
        CallLog.add("showSelfAdWall(" + url + ")");
    }

    public static void shareTwitter(String text, String url, String image) {
        CallLog.add("shareTwitter(" + text + ", " + url + ", " + image + ")");
        CallLog.noteCodePoints(text);
    }

    public static void showAdmobRectangle(boolean show) {
        CallLog.add("showAdmobRectangle(" + show + ")");
    }

    public static void showAdGeneRectangle(boolean show) {
        CallLog.add("showAdGeneRectangle(" + show + ")");
    }

    public static void initAdmobBanner() {
        CallLog.add("initAdmobBanner()");
    }

    public static void initADGBanner() {
        CallLog.add("initADGBanner()");
    }

    public static void initAdmobRectangle() {
        CallLog.add("initAdmobRectangle()");
    }

    public static void initADGRectangle() {
        CallLog.add("initADGRectangle()");
    }

    public static void initAdmobFullScreen() {
        CallLog.add("initAdmobFullScreen()");
    }

    public static void initADGInterstitial() {
        CallLog.add("initADGInterstitial()");
    }

    public static void showAdmobInterstitial() {
        CallLog.add("showAdmobInterstitial()");
    }

    public static void showADGInterstitial() {
        CallLog.add("showADGInterstitial()");
    }
}
