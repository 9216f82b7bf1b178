/*
 * Turns a recorded game into a compact byte string and back. `encodeReplay` writes the magic, the
 * format number, the version, two hashes, the start, the summary and the steps through `Writer`,
 * then a checksum over all of it; `decodeReplay` checks the magic and the checksum first and reads
 * the same order through `Reader`. Fields carry no names or tags, so each write function and its
 * read function must change together. The steps are stored as changes from the ones before, for
 * which both sides follow the last step time and a `FingerTrack` in step.
 */
#include "ReplayFile.h"

#include "Fnv1a.h"
#include "engine/scene/SceneController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace hanatama {

namespace {

// The first bytes of a replay, compared before anything else is read.
constexpr std::string_view kMagic = "HNTMRPLY";
constexpr std::uint64_t kFormat = 1;

// Beyond these a file is no game of ours: a paused window for hours, not a damaged count.
constexpr std::uint64_t kMaxSteps = 1'000'000;
constexpr std::uint64_t kMaxTouchesPerStep = 256;
constexpr std::uint64_t kMaxEventsPerStep = 16;
constexpr std::uint64_t kMaxSaved = 4096;
constexpr std::uint64_t kMaxText = 65536;
constexpr double kMaxStepSeconds = 1.0;
constexpr float kMaxCoordinate = 1e6f;

// The two lowest bits hold one number from 0 to 3, not two separate flags; 0 means the same time
// as the last step. They are compared after masking with `kTimeMask`, while `kTouches` and
// `kEvents` are tested as single bits.
enum StepFlag : std::uint8_t {
    kTimeMask = 3,          // how the step's time differs from the last one's:
    kMillisecondChange = 1, // by whole milliseconds (the window's steps), as a signed change
    kMicroseconds = 2,      // whole microseconds
    kRawSeconds = 3,        // a double
    kTouches = 4,
    kEvents = 8,
};

// std::bit_cast, which the browser build's library lacks.
template <class To, class From> To sameBits(From value) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &value, sizeof to);
    return to;
}

class Writer {
public:
    void bytes(std::string_view b) { out_.append(b); }
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02, and values below 128 take one byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small changes either way stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3, and -64..63 fits in one byte.
    void signedVarint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Lowest byte first by shifting, so the file does not depend on the byte order of the machine.
    template <class Unsigned> void little(Unsigned v) {
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void u64(std::uint64_t v) { little(v); }
    void f64(double v) { little(sameBits<std::uint64_t>(v)); }
    void f32(float v) { little(sameBits<std::uint32_t>(v)); }
    void text(std::string_view s) {
        varint(s.size());
        bytes(s);
    }
    // Not const, because `encodeReplay` first hashes the bytes and at the end moves them out.
    std::string& result() { return out_; }

private:
    std::string out_;
};

/// Reads until the first fault; after one every read yields zero and `error` names the first.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return at_ == in_.size(); }
    // Later faults are mostly consequences of the first, so the first message stays.
    void fail(const std::string& why) {
        if (error_.empty()) {
            error_ = why;
        }
    }

    // Compares with what is left rather than adding to `at_`, so a huge `n` cannot wrap round. The
    // view points into the input, which must outlive it; `text` makes a copy.
    std::string_view bytes(std::size_t n, const char* what) {
        if (!ok() || in_.size() - at_ < n) {
            fail(std::string("cut short in ") + what);
            return {};
        }
        std::string_view b = in_.substr(at_, n);
        at_ += n;
        return b;
    }
    std::uint8_t u8(const char* what) {
        std::string_view b = bytes(1, what);
        return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
    }
    std::uint64_t varint(const char* what) {
        std::uint64_t v = 0;
        // At most ten bytes, at shifts 0 to 63, which covers 64 bits; a tenth byte that still
        // announces another is a fault instead of a shift beyond the width.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8(what);
            if (!ok()) {
                return 0;
            }
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        fail(std::string("an overlong number in ") + what);
        return 0;
    }
    // For counts, lengths and packed words: a value above `most` becomes 0 besides the fault, so a
    // damaged count does not drive a loop or an allocation.
    std::uint64_t varint(const char* what, std::uint64_t most) {
        const std::uint64_t v = varint(what);
        if (v > most) {
            fail(std::string(what) + " " + std::to_string(v) + " is above " + std::to_string(most));
            return 0;
        }
        return v;
    }
    std::int64_t signedVarint(const char* what) {
        const std::uint64_t v = varint(what);
        // Undoes the folding of `Writer::signedVarint`: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 =
        // 1.
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::int32_t int32(const char* what) {
        const std::int64_t v = signedVarint(what);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            fail(std::string(what) + " is out of range");
            return 0;
        }
        return static_cast<std::int32_t>(v);
    }
    template <class Unsigned> Unsigned little(const char* what) {
        std::string_view b = bytes(sizeof(Unsigned), what);
        Unsigned v = 0;
        // After a fault `b` is empty and the value stays 0. The detour over `uint8_t` keeps a byte
        // from 0x80 up from being sign-extended into the higher bits.
        for (std::size_t i = 0; i < b.size(); ++i) {
            v |= static_cast<Unsigned>(static_cast<Unsigned>(static_cast<std::uint8_t>(b[i])) << (8 * i));
        }
        return v;
    }
    std::uint64_t u64(const char* what) { return little<std::uint64_t>(what); }
    // Rejects NaN as well as the infinities. The range check of a step's time relies on it, since
    // a NaN compares false with both bounds and would pass.
    template <class Float, class Bits> Float finite(const char* what) {
        const Float v = sameBits<Float>(little<Bits>(what));
        if (!std::isfinite(v)) {
            fail(std::string(what) + " is not a finite number");
            return 0;
        }
        return v;
    }
    double f64(const char* what) { return finite<double, std::uint64_t>(what); }
    float f32(const char* what) { return finite<float, std::uint32_t>(what); }
    std::string text(const char* what) {
        const std::uint64_t n = varint(what, kMaxText);
        return std::string(bytes(static_cast<std::size_t>(n), what));
    }

private:
    std::string_view in_;
    std::size_t at_ = 0;
    std::string error_;
};

// The order of these writes is the format of the start; `readStart` must follow it field by field.
void writeStart(Writer& w, const ReplayStart& s) {
    w.u64(s.randomSeed);
    w.varint(s.randomDraws);
    w.signedVarint(s.clockMicroseconds);
    w.signedVarint(s.utcOffsetSeconds);
    w.varint(s.saved.size());
    for (const SavedEntry& e : s.saved) {
        w.text(e.key);
        w.text(e.value);
    }
    w.signedVarint(s.maxStage);
    w.signedVarint(s.arrivedMaxStage);
    w.signedVarint(s.activeGamePlayCount);
    w.f64(s.movieAdRewardPoint);
    // Three switches in one byte, bits 0 to 2. `readStart` refuses values above 7, so a further
    // switch needs that bound raised too.
    w.u8(static_cast<std::uint8_t>((s.adsInitialized ? 1 : 0) | (s.admobRectangle ? 2 : 0) |
                                   (s.rankingEnabled ? 4 : 0)));
    w.f32(s.timeLimit);
    w.f32(s.visibleSize.width);
    w.f32(s.visibleSize.height);
    const CarriedPoints& c = s.carried;
    for (double v : {c.gained, c.spent, c.loginBonus, c.gift, c.video}) {
        w.f64(v);
    }
}

ReplayStart readStart(Reader& r) {
    ReplayStart s;
    s.randomSeed = r.u64("the random seed");
    s.randomDraws = r.varint("the random draws");
    s.clockMicroseconds = r.signedVarint("the clock");
    s.utcOffsetSeconds = r.int32("the clock's offset");
    // 86400 seconds are one day; exactly a day either way still passes.
    if (s.utcOffsetSeconds < -86400 || s.utcOffsetSeconds > 86400) {
        r.fail("the clock's offset from UTC is more than a day");
    }
    const std::uint64_t saved = r.varint("the saved values' count", kMaxSaved);
    // Stops at the first fault, so a file cut short does not append thousands of empty entries.
    for (std::uint64_t i = 0; i < saved && r.ok(); ++i) {
        SavedEntry e;
        e.key = r.text("a saved key");
        e.value = r.text("a saved value");
        s.saved.push_back(std::move(e));
    }
    s.maxStage = r.int32("the best stage count of the run");
    s.arrivedMaxStage = r.int32("the best stage of the run");
    s.activeGamePlayCount = r.int32("the games since the foreground");
    s.movieAdRewardPoint = r.f64("the video's reward");
    const std::uint8_t flags = r.u8("the flags");
    if (flags > 7) {
        r.fail("unknown flags in the start");
    }
    s.adsInitialized = (flags & 1) != 0;
    s.admobRectangle = (flags & 2) != 0;
    s.rankingEnabled = (flags & 4) != 0;
    s.timeLimit = r.f32("the time limit");
    s.visibleSize.width = r.f32("the visible width");
    s.visibleSize.height = r.f32("the visible height");
    CarriedPoints& c = s.carried;
    // The same five in the same order as the loop in `writeStart`; as all are doubles, a swap
    // would go unnoticed by the reader.
    for (double* v : {&c.gained, &c.spent, &c.loginBonus, &c.gift, &c.video}) {
        *v = r.f64("the points carried into the game");
    }
    return s;
}

void writeSummary(Writer& w, const ReplayResult& s) {
    w.varint(static_cast<std::uint64_t>(s.game));
    w.u64(s.seed);
    w.f64(s.score);
    w.signedVarint(s.stages);
    w.signedVarint(s.eaten);
    w.text(s.summaryLine);
}

// Mirrors `writeSummary`; the game's number is unsigned in the file and bounded so that it fits an
// int.
ReplayResult readSummary(Reader& r) {
    ReplayResult s;
    s.game = static_cast<int>(r.varint("the game's number", 1'000'000'000));
    s.seed = r.u64("the run's seed");
    s.score = r.f64("the score");
    s.stages = r.int32("the stages");
    s.eaten = r.int32("the eaten count");
    s.summaryLine = r.text("the summary line");
    return s;
}

/// `seconds` as a whole number of `perSecond` units, if it is one (within the step's range).
bool wholeUnits(double seconds, double perSecond, std::int64_t& units) {
    // Written so that NaN fails too.
    if (!(seconds >= 0) || seconds > kMaxStepSeconds) {
        return false;
    }
    units = std::llround(seconds * perSecond);
    // Dividing back as the reader does and comparing exactly means a time stored in units returns
    // as the same double: 0.016 gives 16 and passes, while 1/60 gives 17, and 0.017 is not equal
    // to it.
    return static_cast<double>(units) / perSecond == seconds;
}

// Touches are on the controller's grid: a coordinate is a whole number of grid steps, written as the
// change from where the same finger (or, for a new one, the last finger) was.
std::int64_t gridSteps(float coordinate) {
    return std::llround(static_cast<double>(coordinate) * engine::SceneController::kTouchGrid);
}

/// Where each finger was last, in grid steps, as the writer and the reader both follow it.
struct FingerTrack {
    // Entries stay after a finger is lifted, so a finger that returns under the same id is
    // measured from its last place.
    std::map<int, std::pair<std::int64_t, std::int64_t>> at;
    std::pair<std::int64_t, std::int64_t> last{0, 0};
    int lastId = -1;

    // For an id not seen yet the last finger's place is the nearest guess; before the first touch
    // that is 0, 0.
    std::pair<std::int64_t, std::int64_t> base(int id) const {
        auto it = at.find(id);
        return it != at.end() ? it->second : last;
    }
    void moved(int id, std::pair<std::int64_t, std::int64_t> to) {
        at[id] = to;
        last = to;
        lastId = id;
    }
};

// A record starts with one byte. Below 0x80 it is the common one: after the plain steps of bits
// 0..5 (63: a number follows), a step with one move of the last finger and nothing else, its time
// changed by whole milliseconds when bit 6 is set (the change follows). From 0x80 up,
// the low four bits are StepFlag and bits 4..6 the plain steps before it (7: a number follows); a
// record without flags ends the steps with its plain ones.
constexpr std::uint8_t kGeneral = 0x80;
constexpr std::uint8_t kFastTimeChange = 0x40;
constexpr std::uint64_t kFastSkipEscape = 0x3f;
constexpr std::uint64_t kGeneralSkipEscape = 7;
// The flags fill exactly the low four bits, which leaves bits 4..6 for the plain steps and bit 7
// for `kGeneral`.
static_assert(kTimeMask + kTouches + kEvents == 0x0f);

// Counts below `escape` sit in the head byte itself. With an escape of 63, 5 is stored as 5, 63 as
// 63 followed by 0, and 70 as 63 followed by 7; the following number must be written even when it
// is 0, because the reader expects it.
void writeSkip(Writer& w, std::uint8_t head, std::uint64_t plain, std::uint64_t escape, int shift) {
    w.u8(static_cast<std::uint8_t>(head | (std::min(plain, escape) << shift)));
    if (plain >= escape) {
        w.varint(plain - escape);
    }
}

void writeTouch(Writer& w, FingerTrack& fingers, const ReplayTouch& t, bool withFinger) {
    const std::pair<std::int64_t, std::int64_t> to{gridSteps(t.at.x), gridSteps(t.at.y)};
    const std::pair<std::int64_t, std::int64_t> from = fingers.base(t.id);
    if (withFinger) {
        // The phase takes the two low bits and the id the rest, so id 3 is 12 plus the phase. A
        // common record leaves this word out, as its finger and phase are implied.
        w.varint((static_cast<std::uint64_t>(t.id) << 2) | static_cast<std::uint64_t>(t.phase));
    }
    w.signedVarint(to.first - from.first);
    w.signedVarint(to.second - from.second);
    fingers.moved(t.id, to);
}

// Three empty steps of 0.016 s become 03 81 20 A0: the count, a general record with a millisecond
// change, the change 16 folded to 32, then an end record with two plain steps. `lastDt` starts at
// 0 here and in `readSteps`, so the first step of another length carries its time.
void writeSteps(Writer& w, const std::vector<ReplayStep>& steps) {
    w.varint(steps.size());
    double lastDt = 0;
    std::uint64_t plain = 0;
    FingerTrack fingers;
    for (const ReplayStep& step : steps) {
        if (step.dtSeconds == lastDt && step.touches.empty() && step.events.empty()) {
            ++plain;
            continue;
        }
        std::int64_t units = 0;
        const bool sameTime = step.dtSeconds == lastDt;
        // `units` is filled just when the time changed, and is used below in that case alone.
        // `lastId` is -1 until the first touch, so that touch takes the general record, which
        // names its finger.
        if ((sameTime || wholeUnits(step.dtSeconds, 1e3, units)) && step.events.empty() &&
            step.touches.size() == 1 && step.touches[0].phase == engine::TouchPhase::Moved &&
            step.touches[0].id == fingers.lastId) {
            // Five plain steps and then a move in a step 1 ms longer give the head 0x45, the
            // change 2 (1 folded) and the two coordinate changes.
            writeSkip(w, sameTime ? 0 : kFastTimeChange, plain, kFastSkipEscape, 0);
            if (!sameTime) {
                // The last time is rounded even if it was no whole number of milliseconds; the
                // reader rounds alike. After 1/60 s, which counts as 17, a step of 0.016 s is
                // written as -1.
                w.signedVarint(units - std::llround(lastDt * 1e3));
                lastDt = step.dtSeconds;
            }
            writeTouch(w, fingers, step.touches[0], false);
            plain = 0;
            continue;
        }
        std::uint8_t flags = 0;
        if (step.dtSeconds != lastDt) {
            // Shortest form first. Each call overwrites `units`, so it ends up in the unit of the
            // form chosen; a raw time does not use it.
            flags |= wholeUnits(step.dtSeconds, 1e3, units)   ? kMillisecondChange
                     : wholeUnits(step.dtSeconds, 1e6, units) ? kMicroseconds
                                                              : kRawSeconds;
        }
        flags |= step.touches.empty() ? 0 : kTouches;
        flags |= step.events.empty() ? 0 : kEvents;
        writeSkip(w, static_cast<std::uint8_t>(kGeneral | flags), plain, kGeneralSkipEscape, 4);
        plain = 0;
        switch (flags & kTimeMask) {
        case kMillisecondChange:
            w.signedVarint(units - std::llround(lastDt * 1e3));
            break;
        case kMicroseconds:
            w.varint(static_cast<std::uint64_t>(units));
            break;
        case kRawSeconds:
            w.f64(step.dtSeconds);
            break;
        default:
            break;
        }
        lastDt = step.dtSeconds;
        if (flags & kTouches) {
            w.varint(step.touches.size());
            for (const ReplayTouch& t : step.touches) {
                writeTouch(w, fingers, t, true);
            }
        }
        if (flags & kEvents) {
            w.varint(step.events.size());
            for (ReplayEvent e : step.events) {
                w.u8(static_cast<std::uint8_t>(e));
            }
        }
    }
    // Plain steps are otherwise written with the next record; at the end there is none, so a
    // record without flags carries them. If the last step was not plain, no such record is needed.
    if (plain > 0) {
        writeSkip(w, kGeneral, plain, kGeneralSkipEscape, 4);
    }
}

// Counterpart of `writeSkip`: a field equal to `escape` means the rest follows as a number, which
// is added to it.
std::uint64_t readSkip(Reader& r, std::uint64_t packed, std::uint64_t escape) {
    return packed < escape ? packed : escape + r.varint("a run of plain steps", kMaxSteps);
}

// A step's time in whole milliseconds, written as the change from the last one's.
double readMillisecondChange(Reader& r, double lastDt) {
    const std::int64_t change = r.signedVarint("a step's time");
    // Checked before the sum, which could overflow otherwise.
    const std::int64_t milliseconds =
        change >= -1000 && change <= 1000 ? std::llround(lastDt * 1e3) + change : -1;
    if (milliseconds < 0 || milliseconds > 1000) {
        r.fail("a step's time changes by " + std::to_string(change) + " ms to outside 0..1000 ms");
        return 0;
    }
    // The same division that `wholeUnits` tested, so the recorded double comes back exactly.
    return static_cast<double>(milliseconds) / 1e3;
}

// With `lastFinger` set, the touch is a move of that finger and the file holds just its two
// changes; otherwise the packed word of id and phase comes first.
ReplayTouch readTouch(Reader& r, FingerTrack& fingers, std::optional<int> lastFinger) {
    ReplayTouch t;
    if (lastFinger) {
        t.id = *lastFinger;
        t.phase = engine::TouchPhase::Moved;
    } else {
        const std::uint64_t word = r.varint("a finger", std::numeric_limits<int>::max());
        t.id = static_cast<int>(word >> 2);
        t.phase = static_cast<engine::TouchPhase>(word & 3);
    }
    const std::pair<std::int64_t, std::int64_t> from = fingers.base(t.id);
    const std::int64_t limit =
        static_cast<std::int64_t>(kMaxCoordinate * engine::SceneController::kTouchGrid);
    const std::int64_t dx = r.signedVarint("a touch's x");
    const std::int64_t dy = r.signedVarint("a touch's y");
    // Within bounds before adding, so no sum can overflow.
    if (dx < -2 * limit || dx > 2 * limit || dy < -2 * limit || dy > 2 * limit) {
        r.fail("a touch far off the screen");
        return t;
    }
    const std::pair<std::int64_t, std::int64_t> to{from.first + dx, from.second + dy};
    // Keeps each stored position within the limit, which is what bounds the next sum made from it.
    if (to.first < -limit || to.first > limit || to.second < -limit || to.second > limit) {
        r.fail("a touch far off the screen");
        return t;
    }
    t.at = {static_cast<float>(to.first) / engine::SceneController::kTouchGrid,
            static_cast<float>(to.second) / engine::SceneController::kTouchGrid};
    fingers.moved(t.id, to);
    return t;
}

std::vector<ReplayStep> readSteps(Reader& r) {
    const std::uint64_t count = r.varint("the step count", kMaxSteps);
    std::vector<ReplayStep> steps;
    double lastDt = 0;
    FingerTrack fingers;
    // Counts from 1 and names the step being read, as that one is not in `steps` yet.
    auto stepName = [&steps] { return "step " + std::to_string(steps.size() + 1); };
    while (r.ok() && steps.size() < count) {
        const std::uint8_t head = r.u8("a step");
        const bool general = (head & kGeneral) != 0;
        const std::uint64_t plain = general ? readSkip(r, (head >> 4) & 7, kGeneralSkipEscape)
                                            : readSkip(r, head & kFastSkipEscape, kFastSkipEscape);
        // The loop condition keeps `steps.size()` below `count`, so the difference cannot wrap.
        // The check comes before the insert, which would otherwise allocate whatever a damaged run
        // asks for.
        if (!r.ok() || plain > count - steps.size()) {
            r.fail("more steps than the " + std::to_string(count) + " announced");
            break;
        }
        steps.insert(steps.end(), static_cast<std::size_t>(plain), ReplayStep{lastDt, {}, {}});
        const std::uint8_t flags = head & 0x0f;
        if (general && flags == 0) {
            // The end record must land exactly on the announced count; fewer steps mean the file
            // contradicts itself.
            if (steps.size() != count) {
                r.fail("the steps end before the " + std::to_string(count) + " announced");
            }
            break;
        }
        // A record with content brings a step of its own after its plain ones, and that needs room
        // as well.
        if (steps.size() == count) {
            r.fail("more steps than the " + std::to_string(count) + " announced");
            break;
        }
        ReplayStep step{lastDt, {}, {}};
        if (!general) {
            // A common record names no finger, so without an earlier touch there is nothing it
            // could refer to.
            if (fingers.lastId < 0) {
                r.fail(stepName() + " moves a finger before any was down");
                break;
            }
            if (head & kFastTimeChange) {
                step.dtSeconds = lastDt = readMillisecondChange(r, lastDt);
            }
            step.touches.push_back(readTouch(r, fingers, fingers.lastId));
            steps.push_back(std::move(step));
            continue;
        }
        switch (flags & kTimeMask) {
        case kMillisecondChange:
            step.dtSeconds = readMillisecondChange(r, lastDt);
            break;
        case kMicroseconds:
            step.dtSeconds = static_cast<double>(r.varint("a step's time", 1'000'000)) / 1e6;
            break;
        case kRawSeconds:
            step.dtSeconds = r.f64("a step's time");
            break;
        default:
            break;
        }
        // The millisecond and microsecond forms are bounded as they are read; this catches a raw
        // double that is negative or above one second.
        if (step.dtSeconds < 0 || step.dtSeconds > kMaxStepSeconds) {
            r.fail(stepName() + " lasts " + std::to_string(step.dtSeconds) + " s");
        }
        lastDt = step.dtSeconds;
        if (flags & kTouches) {
            const std::uint64_t n = r.varint("a step's touches", kMaxTouchesPerStep);
            for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
                step.touches.push_back(readTouch(r, fingers, std::nullopt));
            }
        }
        if (flags & kEvents) {
            const std::uint64_t n = r.varint("a step's events", kMaxEventsPerStep);
            for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
                const std::uint8_t e = r.u8("an event");
                // `Foreground` is the highest kind accepted. The value is still appended after the
                // fault, but the loops stop and `decodeReplay` drops the whole replay.
                if (e > static_cast<std::uint8_t>(ReplayEvent::Foreground)) {
                    r.fail("an event of unknown kind " + std::to_string(e));
                }
                step.events.push_back(static_cast<ReplayEvent>(e));
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

} // namespace

std::string encodeReplay(const Replay& replay) {
    Writer w;
    w.bytes(kMagic);
    w.varint(kFormat);
    w.text(replay.version);
    w.u64(replay.configurationHash);
    w.u64(replay.tablesHash);
    writeStart(w, replay.start);
    writeSummary(w, replay.summary);
    writeSteps(w, replay.steps);
    // Taken before it is appended, so it covers the magic and everything up to the last step but
    // not itself.
    const std::uint64_t checksum = fnv1a(w.result());
    w.u64(checksum);
    return std::move(w.result());
}

ReplayReadResult decodeReplay(std::string_view bytes) {
    ReplayReadResult result;
    // `substr` clamps to the input's length, so input shorter than the magic simply compares
    // unequal.
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        result.error = "not a replay (it does not start with " + std::string(kMagic) + ")";
        return result;
    }
    // The 8 bytes are the checksum; without this test the subtraction below could wrap.
    if (bytes.size() < kMagic.size() + 8) {
        result.error = "cut short";
        return result;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader tail(bytes.substr(body.size()));
    if (tail.u64("the checksum") != fnv1a(body)) {
        result.error = "damaged: its checksum does not match its contents (cut short or changed)";
        return result;
    }
    Reader r(body.substr(kMagic.size()));
    // Compared before the other fields, whose layout depends on it. If the number itself cannot be
    // read, the code goes on: the later reads yield zeros and the fault is reported at the end.
    if (const std::uint64_t format = r.varint("the format"); r.ok() && format != kFormat) {
        result.error = "written in format " + std::to_string(format) + "; this program reads format " +
                       std::to_string(kFormat);
        return result;
    }
    Replay& replay = result.replay;
    replay.version = r.text("the version");
    replay.configurationHash = r.u64("the configuration's hash");
    replay.tablesHash = r.u64("the tables' hash");
    replay.start = readStart(r);
    replay.summary = readSummary(r);
    replay.steps = readSteps(r);
    if (r.ok() && !r.atEnd()) {
        r.fail("bytes left over after the last step");
    }
    if (!r.ok()) {
        result.error = "damaged: " + r.error();
        // Emptied, so a caller does not get a half-read replay along with the error; an empty
        // `error` means success.
        result.replay = Replay{};
    }
    return result;
}

} // namespace hanatama
