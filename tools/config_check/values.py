"""Type tests that match how the game reads JSON values (booleans are not numbers)."""
import difflib

INT32 = (-(2**31), 2**31 - 1)


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def is_int32(value):
    return isinstance(value, int) and not isinstance(value, bool) and INT32[0] <= value <= INT32[1]


def type_name(value):
    if value is None:
        return "null"
    if isinstance(value, bool):
        return "a boolean"
    if isinstance(value, int):
        return "an integer"
    if isinstance(value, float):
        return "a number with a fraction"
    if isinstance(value, str):
        return "a string"
    if isinstance(value, list):
        return "an array"
    return "an object"


def numbers(out, key, value, minimum_entries, needed_because):
    """Checks an array of numbers; returns the numbers by index (None where an entry is not a number)."""
    if not isinstance(value, list):
        out.error(key, f"is {type_name(value)}; expected an array of numbers")
        return None
    result = []
    for i, entry in enumerate(value):
        if is_number(entry):
            result.append(float(entry))
        else:
            out.error(f"{key}[{i}]", f"is {type_name(entry)}; expected a number")
            result.append(None)
    if len(value) < minimum_entries:
        out.error(key, f"has {len(value)} entries; {needed_because}, so {minimum_entries} are needed")
    return result


def unknown_keys(out, prefix, document, known):
    for key in document:
        if key not in known:
            close = difflib.get_close_matches(key, known, n=1)
            hint = f"; did you mean \"{close[0]}\"?" if close else ""
            out.warning(f"{prefix}{key}", f"is not read by the game{hint}")
