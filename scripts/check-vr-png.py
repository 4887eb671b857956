#!/usr/bin/env python3
"""Reads the viewer's two eye pictures with libpng (through ctypes, not the
viewer's own code) and checks that they show the scene: enough pixels other
than the clear grey, and the two eyes' pictures apart by the eye offset (the
left eye sees the scene further right).

check-vr-png.py <left.png> <right.png> [min pixel share]"""
import ctypes
import ctypes.util
import sys

PNG_IMAGE_VERSION = 1
PNG_FORMAT_RGBA = 3  # colour and alpha bits


class PngImage(ctypes.Structure):
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


def load_libpng():
    for name in (ctypes.util.find_library("png16"), "libpng16.so.16"):
        if name:
            try:
                return ctypes.CDLL(name)
            except OSError:
                pass
    sys.exit("check-vr-png: libpng16 cannot be loaded")


def read_rgba(png, path):
    image = PngImage()
    image.version = PNG_IMAGE_VERSION
    if not png.png_image_begin_read_from_file(ctypes.byref(image), path.encode()):
        sys.exit(f"check-vr-png: {path}: {image.message.decode(errors='replace')}")
    image.format = PNG_FORMAT_RGBA
    if image.width == 0 or image.height == 0 or image.width * image.height > 4096 * 4096:
        sys.exit(f"check-vr-png: {path}: a size of {image.width} x {image.height}")
    buf = ctypes.create_string_buffer(image.width * image.height * 4)
    if not png.png_image_finish_read(ctypes.byref(image), None, buf, 0, None):
        sys.exit(f"check-vr-png: {path}: {image.message.decode(errors='replace')}")
    return image.width, image.height, buf.raw


def scene_pixels(width, height, data):
    """The clear colour is the corner's; counts and mean x of the others."""
    clear = data[0:3]
    count, sum_x = 0, 0
    for y in range(height):
        row = y * width * 4
        for x in range(width):
            at = row + x * 4
            px = data[at:at + 3]
            if max(abs(px[k] - clear[k]) for k in range(3)) > 8:
                count += 1
                sum_x += x
    return clear, count, (sum_x / count if count else 0.0)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    share = float(sys.argv[3]) if len(sys.argv) > 3 else 0.02
    png = load_libpng()
    png.png_image_begin_read_from_file.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    png.png_image_finish_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int32,
                                          ctypes.c_void_p]
    eyes = []
    for name, path in (("left", sys.argv[1]), ("right", sys.argv[2])):
        w, h, data = read_rgba(png, path)
        clear, count, mean_x = scene_pixels(w, h, data)
        # The clear grey 0.1 in an sRGB target: 89 of 255.
        if any(abs(c - 89) > 2 for c in clear):
            sys.exit(f"check-vr-png: {path}: the corner is {tuple(clear)}, not the clear grey")
        print(f"png: {name} eye {path}: {w} x {h}, {count} scene pixels, mean x {mean_x:.2f}")
        if count < share * w * h:
            sys.exit(f"check-vr-png: {path}: {count} pixels show the scene, fewer than {share:.0%}")
        eyes.append((w, mean_x))
    apart = eyes[0][1] - eyes[1][1]
    print(f"png: the left eye sees the scene {apart:.2f} pixels further right")
    if apart < 0.5:
        sys.exit("check-vr-png: the two eyes' pictures are not apart by the eye offset")


if __name__ == "__main__":
    main()
