"""Small builders of scene-file parts that several content generators share.

Each returns the plain JSON value of a rect or a component as our scene files spell it; tuples
become lists so that the written files read the same whoever built them.
"""


def rect(**kw):
    """A rect transform: anchors, anchorMin, anchorMax, pivot, pos, size... as given."""
    return {k: list(v) if isinstance(v, tuple) else v for k, v in kw.items()}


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
