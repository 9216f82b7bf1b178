"""Reads a configuration file the way the game's JSON parser will, reporting what it would reject."""
import json


class DuplicateKey(ValueError):
    pass


def _no_constants(name):
    raise ValueError(f"{name} is not JSON")


def _pairs(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise DuplicateKey(key)
        seen[key] = value
    return seen


def load(path, out):
    """Returns the parsed document, or None after reporting why the game could not read it."""
    try:
        raw = path.read_bytes()
    except OSError as e:
        out.error("", f"cannot be read ({e.strerror}); the game would ask the player to retry or quit")
        return None
    if raw.startswith(b"\xef\xbb\xbf"):
        out.error("", "starts with a byte-order mark, which the game's parser rejects; save as UTF-8 without BOM")
        return None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        out.error("", f"byte {e.start} is not UTF-8; save the file as UTF-8")
        return None
    try:
        return json.loads(text, object_pairs_hook=_pairs, parse_constant=_no_constants)
    except DuplicateKey as e:
        out.error(str(e), "appears twice in one object; the game reads only the first, so remove one")
    except RecursionError:
        out.error("", "arrays and objects nest too deeply to be read; the game's files nest four levels at most")
    except json.JSONDecodeError as e:
        out.error("", f"not valid JSON at line {e.lineno}, column {e.colno}: {e.msg}")
    except ValueError as e:
        out.error("", f"not valid JSON: {e}")
    return None
