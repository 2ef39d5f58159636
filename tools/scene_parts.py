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


# ---- The lesson scenes' common frame (canvas units; the reference is 1920 x 1080) --------------

LESSON_BUTTON = 136  # a lesson button's side
# Where the corner and side buttons sit: their centres this far in from the screen's edges.
BUTTON_SIDE_GAP = 28 + LESSON_BUTTON / 2
BUTTON_TOP_GAP = 24 + LESSON_BUTTON / 2


def fill_parent():
    """A rect that covers its parent whatever the screen's shape."""
    return rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0))


def lesson_camera():
    """The scene object "LessonCamera": the lessons' camera, kept to the screen's shape."""
    return {"name": "LessonCamera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#B5E4FA"},
        {"type": "aspectRationManage", "cam": "LessonCamera", "def_width": 9.6,
         "def_height": 5.4, "mainTainWidth": True, "SetAsStartUp": False,
         "tabOnly": True, "setCustom": False, "customSize": 0}]}


def lesson_canvas(children):
    """The scene object "CanvasUi": the lesson's overlay canvas, scaled from the reference size and
    taking touches, over the lesson camera."""
    return {"name": "CanvasUi", "rect": {}, "components": [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 10, "worldCamera": "LessonCamera"},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
         "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"}],
        "children": children}


# The sky picture's top and bottom colours (ui/sky.svg): a screen of another shape than the scene
# (a phone held upright) sees the sky go on above the picture and the grass below it.
SKY_TOP_COLOR = "#6EC6F2"
GRASS_FOOT_COLOR = "#5DAE45"
BEYOND_THE_PICTURE = 3000  # canvas units: more than any screen shape leaves beyond it


def sky_background(pivot=None, components=(), aspect=1.78):
    """The sky behind a lesson, as the canvas's first children: the picture covers any screen shape
    without being stretched (cut where the screen is narrower or wider, more on the side away from
    `pivot`), and on a screen taller than the scene the sky goes on above it and the grass below,
    in the picture's own colours."""
    r = fill_parent()
    if pivot:
        r["pivot"] = list(pivot)
    beyond = lambda name, edge, color: {  # noqa: E731
        "name": name, "rect": rect(anchorMin=(0, edge), anchorMax=(1, edge), pivot=(0.5, 1 - edge),
                                   size=(0, BEYOND_THE_PICTURE)),
        "components": [{"type": "Image", "color": color, "raycastTarget": False}]}
    return [beyond("SkyAbove", 1, SKY_TOP_COLOR), beyond("GrassBelow", 0, GRASS_FOOT_COLOR),
            {"name": "Background", "rect": r,
             "components": [image("ui/sky"), *components,
                            {"type": "AspectRatioFitter", "aspectMode": 4, "aspectRatio": aspect}]}]


def lesson_button(name, picture, anchor, pos, target, method):
    """An animated lesson button showing `picture` ("ui/btn_next"): its figure rests on the
    "Idle_2" bounce; a touch calls `method` on the object `target` (none when `method` is None)."""
    comps = [{"type": "SkeletonGraphic", "rig": "lesson/" + picture.split("/")[1],
              "startingAnimation": "Idle_2", "startingLoop": False}, {"type": "Button"}]
    if method:
        comps[1]["onClick"] = [{"target": target, "method": method}]
    return {"name": name, "rect": rect(anchors=anchor, pos=pos, size=(LESSON_BUTTON, LESSON_BUTTON)),
            "components": comps}


def lesson_buttons(target, side_y=0, restart=None):
    """Restart (top right), previous and next (the side edges, `side_y` from the middle)."""
    return [
        lesson_button("RestartButton", "ui/btn_restart", (1, 1), (-BUTTON_SIDE_GAP, -BUTTON_TOP_GAP),
                      target, restart),
        lesson_button("PrevButton", "ui/btn_previous", (0, 0.5), (BUTTON_SIDE_GAP, side_y), target,
                      "OnPreviousButtonClick"),
        lesson_button("NextButton", "ui/btn_next", (1, 0.5), (-BUTTON_SIDE_GAP, side_y), target,
                      "OnNextButtonClick")]


def home_button(target, method):
    """The way home, in the top-left corner."""
    return lesson_button("BackButton", "ui/btn_home", (0, 1), (BUTTON_SIDE_GAP, -BUTTON_TOP_GAP),
                         target, method)


def layer(name, children, tag=None, note=None):
    """A group that covers the canvas, holding `children`."""
    g = {"name": name}
    if tag:
        g["tag"] = tag
    if note:
        g["note"] = note
    g["rect"] = fill_parent()
    g["children"] = children
    return g


# The templates drawn over every lesson: the feedback characters and the exit slider.
OVERLAY_TEMPLATES = [{"template": "Feedback/FeedbackManager"}, {"template": "Lesson/ExitSlider"}]


def overlays():
    """The group "Overlays", the last of a lesson canvas's children."""
    return layer("Overlays", [dict(t) for t in OVERLAY_TEMPLATES])
