"""Small builders of scene-file parts that several content generators share.

Each returns the plain JSON value of a rect or a component as our scene files spell it; tuples
become lists so that the written files read the same whoever built them.
"""


def rect(**kw):
    """A rect transform: anchors, anchorMin, anchorMax, pivot, pos, size... as given."""
    return {k: list(v) if isinstance(v, tuple) else v for k, v in kw.items()}


# A lesson's play area: where a dragged piece may come to rest, clear of the lesson's controls (the
# way home, the exit slider and restart end 160 units below the top edge, the arrows and the corner
# buttons 164 units in from the side edges). Its corners are anchored to the screen's corners, so
# it follows every screen shape.
PLAY_TOP_INSET = 172
PLAY_SIDE_INSET = 172
PLAY_BOTTOM_INSET = 8


def play_area_corners():
    """The scene objects "LeftUp" and "RightDown" that mark a lesson's play area (canvas units)."""
    return [
        {"name": "LeftUp", "note": "The play area's top-left corner, clear of the controls.",
         "rect": rect(anchors=(0, 1), pos=(PLAY_SIDE_INSET, -PLAY_TOP_INSET), size=(0, 0))},
        {"name": "RightDown", "note": "The play area's bottom-right corner.",
         "rect": rect(anchors=(1, 0), pos=(-PLAY_SIDE_INSET, PLAY_BOTTOM_INSET), size=(0, 0))},
    ]


def image(sprite, raycast=False, **extra):
    """An Image of `sprite`; it takes no touches unless `raycast`."""
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    c.update(extra)
    return c


def source(clip=None):
    """A sound source that stays silent until it is played."""
    c = {"type": "AudioSource", "playOnAwake": False}
    if clip:
        c["clip"] = clip
    return c


def compact_json(value, width, indent=0, shrink=2):
    """Indented JSON that keeps an object or list on one line when it fits: in `width` characters
    less `shrink` for every level of indent. The generators' content files are written this way,
    so that the many small keys, vectors and components stay readable."""
    import json

    pad = "  " * (indent + 1)
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or len(flat) <= width - shrink * indent:
        return flat
    if isinstance(value, dict):
        inner = ",\n".join(pad + json.dumps(k, ensure_ascii=False) + ": " +
                           compact_json(v, width, indent + 1, shrink) for k, v in value.items())
        return "{\n" + inner + "\n" + "  " * indent + "}"
    inner = ",\n".join(pad + compact_json(v, width, indent + 1, shrink) for v in value)
    return "[\n" + inner + "\n" + "  " * indent + "]"


def write_outputs(files, content, check):
    """Brings the generated files (path under `content` -> text) up to date.

    Writes each file whose text differs; with `check`, writes nothing and lists them instead.
    Returns the tool's exit status: 1 when `check` found a file out of date, else 0.
    """
    import os

    stale = []
    for rel, text in files.items():
        file = os.path.join(content, rel)
        try:
            with open(file, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        stale.append(rel)
        if not check:
            os.makedirs(os.path.dirname(file), exist_ok=True)
            with open(file, "w", encoding="utf-8") as f:
                f.write(text)
    if check:
        for rel in stale:
            print("out of date: " + rel)
        return 1 if stale else 0
    print("wrote %d files" % len(stale))
    return 0
