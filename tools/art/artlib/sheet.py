"""Sprite-sheet packer: trims frames, packs them on shelves and writes the texture and its plist."""
import cairo
from xml.sax.saxutils import escape

from artlib import edges

PADDING = 2


def opaque_box(surf):
    """Smallest (x, y, w, h) holding every pixel with alpha > 0, or None for an empty picture."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    top, bottom, left, right = None, None, w, 0
    for y in range(h):
        alpha = data[y * stride + 3:y * stride + 4 * w:4]
        stripped = alpha.lstrip(b"\x00")
        if not stripped:
            continue
        top = y if top is None else top
        bottom = y
        left = min(left, w - len(stripped))
        right = max(right, len(alpha.rstrip(b"\x00")))
    if top is None:
        return None
    return left, top, right - left, bottom - top + 1


def _even_box(box, w, h):
    """Grows the box by a pixel where needed so that its centre offset from the source centre is whole."""
    x, y, bw, bh = box
    if (w - bw) % 2:
        if x + bw < w:
            bw += 1
        else:
            x -= 1
            bw += 1
    if (h - bh) % 2:
        if y + bh < h:
            bh += 1
        else:
            y -= 1
            bh += 1
    return x, y, bw, bh


class Frame:
    def __init__(self, name, surf):
        edges.check_inside(surf, name)
        self.name = name
        self.source_w, self.source_h = surf.get_width(), surf.get_height()
        box = opaque_box(surf) or (0, 0, 2, 2)
        self.trim = _even_box(box, self.source_w, self.source_h)
        self.surf = surf
        self.x = self.y = 0

    @property
    def offset(self):
        # Centre of the trimmed picture relative to the source centre, y up.
        x, y, w, h = self.trim
        return (x + (w - self.source_w) // 2, -(y + (h - self.source_h) // 2))


def pack(frames, width):
    """Shelf packing, tallest first; returns the texture height used."""
    order = sorted(frames, key=lambda f: (-f.trim[3], f.name))
    x = y = PADDING
    shelf = 0
    for f in order:
        w, h = f.trim[2], f.trim[3]
        if w + 2 * PADDING > width:
            raise ValueError(f"frame {f.name} is {w} px wide; the sheet is only {width} px wide")
        if x + w + PADDING > width:
            x = PADDING
            y += shelf + PADDING
            shelf = 0
        f.x, f.y = x, y
        x += w + PADDING
        shelf = max(shelf, h)
    return y + shelf + PADDING


def write_sheet(frames, width, png_path, plist_path, texture_name):
    height = pack(frames, width)
    tex = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(tex)
    for f in frames:
        tx, ty, tw, th = f.trim
        ctx.save()
        ctx.rectangle(f.x, f.y, tw, th)
        ctx.clip()
        ctx.set_source_surface(f.surf, f.x - tx, f.y - ty)
        ctx.set_operator(cairo.OPERATOR_SOURCE)
        ctx.paint()
        ctx.restore()
    tex.write_to_png(png_path)
    with open(plist_path, "w", encoding="utf-8") as out:
        out.write(plist_text(frames, width, height, texture_name))


def plist_text(frames, width, height, texture_name):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for f in sorted(frames, key=lambda f: f.name):
        tx, ty, tw, th = f.trim
        ox, oy = f.offset
        lines += [
            f"        <key>{escape(f.name)}</key>", "        <dict>",
            f"            <key>frame</key><string>{{{{{f.x},{f.y}}},{{{tw},{th}}}}}</string>",
            f"            <key>offset</key><string>{{{ox},{oy}}}</string>",
            "            <key>rotated</key><false/>",
            f"            <key>sourceColorRect</key><string>{{{{{tx},{ty}}},{{{tw},{th}}}}}</string>",
            f"            <key>sourceSize</key><string>{{{f.source_w},{f.source_h}}}</string>",
            "        </dict>"]
    lines += [
        "    </dict>", "    <key>metadata</key>", "    <dict>",
        "        <key>format</key><integer>2</integer>",
        f"        <key>size</key><string>{{{width},{height}}}</string>",
        f"        <key>textureFileName</key><string>{escape(texture_name)}</string>",
        "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)
