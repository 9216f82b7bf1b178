package co.jp.malvorin;

import java.util.ArrayList;
import java.util.List;

/** Every call the stand-in host classes receive, in order, for the native tests to read back. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> notes = new ArrayList<>();

    private CallLog() {}

    static synchronized void add(String call) {
        calls.add(call);
    }

    /** Notes a received text by its code points, so a test sees what Java got, not a round trip. */
    static synchronized void noteCodePoints(String text) {
        StringBuilder points = new StringBuilder();
        text.codePoints().forEach(point -> points.append(points.length() == 0 ? "" : " ")
                .append(Integer.toHexString(point)));
        notes.add(points.toString());
    }

    /** The code points of the texts noted since the last take, one text per line, and forgets them. */
    public static synchronized String takeCodePoints() {
        String all = String.join("\n", notes);
        notes.clear();
        return all;
    }

    /** The calls since the last take, one per line, and forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
