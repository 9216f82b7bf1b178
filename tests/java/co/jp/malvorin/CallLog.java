package co.jp.malvorin;

import java.util.ArrayList;
import java.util.List;

/** Every call the stand-in host classes receive, in order, for the native tests to read back. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    static synchronized void add(String call) {
        calls.add(call);
    }

    /** The calls since the last take, one per line, and forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
