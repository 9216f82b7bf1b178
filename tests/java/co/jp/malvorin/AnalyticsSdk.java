package co.jp.malvorin;

/** Stands in for the analytics SDK's Java class: its one start call. */
public final class AnalyticsSdk {
    private AnalyticsSdk() {}

    public static void start(String applicationNumber, String applicationKey) {
        CallLog.add("start(" + applicationNumber + ", " + applicationKey.length() + " characters)");
    }
}
