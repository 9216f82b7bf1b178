"""Rules for the ad file (gr_ads/json/and_hanatama.json)."""
from .values import is_number, type_name, unknown_keys

# Each kind of advertisement feeds a list of two weights, AdMob first: the game reads the first two
# entries, so a kind needs both spots.
SPOTS = {"interstitial": ["admob10861", "ad_generation10836"], "banner": ["admob10837", "ad_generation10834"]}


def check(document, out):
    if not isinstance(document, dict):
        out.error("", f"the top level is {type_name(document)}; the game only reads an object")
        return
    unknown_keys(out, "", document, ["ad_spots"])
    spots = member(out, "ad_spots", document, "ad_spots")
    if spots is None:
        return
    unknown_keys(out, "ad_spots.", spots, list(SPOTS))
    for kind, names in SPOTS.items():
        where = f"ad_spots.{kind}"
        entry = member(out, where, spots, kind)
        ads = member(out, f"{where}.ads", entry, "ads") if entry is not None else None
        if ads is None:
            continue
        unknown_keys(out, f"{where}.ads.", ads, names)
        rates = [rate(out, f"{where}.ads.{name}", ads, name) for name in names]
        if None in rates:
            continue
        total = sum(rates)
        if total == 0:
            out.error(f"{where}.ads", "weights sum to 0; the draw then always picks Ad Generation")
        elif total < 1:
            out.warning(f"{where}.ads", f"weights sum to {total:g}; the draw runs over 0..{int(total)} "
                                        "(whole numbers), so use weights of 1 or more")


def member(out, where, parent, name, missing="is missing"):
    if name not in parent:
        out.error(where, missing)
        return None
    value = parent[name]
    if not isinstance(value, dict):
        out.error(where, f"is {type_name(value)}; expected an object")
        return None
    return value


def rate(out, where, ads, name):
    spot = member(out, where, ads, name, "is missing; the game reads two weights per kind, AdMob first")
    if spot is None:
        return None
    unknown_keys(out, f"{where}.", spot, ["rate"])
    if "rate" not in spot:
        out.error(f"{where}.rate", "is missing")
        return None
    value = spot["rate"]
    if not is_number(value):
        out.error(f"{where}.rate", f"is {type_name(value)}; expected a number")
        return None
    if value < 0:
        out.error(f"{where}.rate", f"is {value:g}; a weight cannot be negative")
        return None
    return float(value)
