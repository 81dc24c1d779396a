"""The list of every picture the generator makes: path under the sprite folder, size, purpose and drawing function."""

PICTURES = []


def pic(path, w, h, desc):
    """Register a drawing function `fn() -> Canvas` for `path` (relative to assets/UI/Sprites) of size w x h."""
    def deco(fn):
        PICTURES.append((path, w, h, desc, fn))
        return fn
    return deco
