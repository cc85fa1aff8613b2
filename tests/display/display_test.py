#!/usr/bin/python3
"""The built program at a real (virtual) display, driven as a person would.

Starts Xvfb (no window manager) and build/tovel, then with xdotool: File >
"&Open..." through the real file dialog, ticks Speed, Hull X and Hull Y,
selects "100 Hz", switches to "ICI" and back, zooms in with 250 notches
of the wheel, out again to the zoom-out limit and back by a drag, saves the graph through
"Save to a .bmp file" and the real save dialog, and leaves by "&Exit".
Screenshots and the written bitmap are checked for the traces and bars in
their series colours. The program runs with a home and a settings folder of
its own: the dialogs' Qt settings must end up there, and the QtProject.conf
of whoever runs the test must stay as it was. Every wait polls with a bound; nothing sleeps for a
fixed time. On failure the screenshots are kept in build/display-failures/
and the failed step is named.

    /usr/bin/python3 tests/display/display_test.py [--build build] [--runs N] [--keep DIR]
"""

import argparse
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageGrab

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "settings"))
from user_settings import state, user_file  # noqa: E402

CAPTION = "Tovel X Data Analysis"
CLIENT_W, CLIENT_H = 1168, 639  # the form's client area
SCREEN = "1400x900x24"

RED, GREEN, BLUE = (255, 0, 0), (0, 128, 0), (0, 0, 255)

# Where the controls lie in the client area (the form description).
PANEL_W = 145
SPEED_BOX = (20, 45)
CHANNEL_BOX = {1: (20, 84), 2: (20, 107)}
RADIO_GROUP = (8, 358, 100, 147)  # left, top, width, height; five items
PAGE_LEFT = 145
CHART_AREA = (PANEL_W + 4, 24, CLIENT_W - 4, 600)  # left, top, right, bottom
ICI_ABOVE_FLOOR = (PANEL_W + 4, 24, CLIENT_W - 4, 480)
LEGEND = (CLIENT_W - 100, 24, CLIENT_W - 4, 150)  # the graph's legend, at its top right

TIMEOUT = 20.0


class StepFailed(Exception):
    pass


def wait_for(what, predicate, timeout=TIMEOUT, interval=0.05):
    """Polls predicate until it returns a true value; fails the step after timeout."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise StepFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


# ---------------------------------------------------------------- the fixture

ZERO = 8_000_000
SENSITIVITY = 660.0


def bump(i, start, width, height):
    """A half-sine impact of the given height in m/s^2 over width samples."""
    if start <= i < start + width:
        return height * math.sin(math.pi * (i - start + 0.5) / width)
    return 0.0


def acceleration(slot, i):
    if slot == 1:
        return 4.0 * math.sin(i / 37.0) + sum(bump(i, s, 15, 60.0) for s in range(700, 6000, 1100))
    if slot == 2:
        return 2.0 * math.sin(i / 23.0) + sum(bump(i, s, 15, 110.0) for s in range(1200, 6000, 1100))
    return 0.0


def write_recording(path, records=10):
    """A ten-channel recording: swings and impacts in slots 1 and 2, a rising speed."""
    out = bytearray()
    for k in range(records):
        out += struct.pack("<ffHBBI", 10.25 + k / 1000, 59.5 + k / 1000, 100 + 40 * k, 0, 0, 28_335_000 + 600 * k)
        for f in range(600):
            i = 600 * k + f
            # Raw words hold the acceleration with its sign inverted.
            out += struct.pack("<10I", *(ZERO - round(acceleration(s, i) * SENSITIVITY) for s in range(1, 11)))
    with open(path, "wb") as f:
        f.write(out)
    with open(os.path.join(os.path.dirname(path), "S2.txt"), "wb") as f:
        f.write(b"6600,6600,6600\r\n6600,6600,6600\r\n6600,6600,6600,6600\r\nSer. no 1234\r\n")


# ------------------------------------------------------------- the display

class Display:
    def __init__(self, failures):
        self.failures = failures
        self.shots = []
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            self.xvfb.kill()
            raise StepFailed("Xvfb did not start")
        self.name = ":" + number.decode()
        self.env = dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.xvfb.terminate()
        try:
            self.xvfb.wait(10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True, timeout=30)
        return r.stdout if r.returncode == 0 else None

    def visible_windows(self):
        out = self.xdotool("search", "--onlyvisible", "--name", "")
        windows = {}
        for w in (out or "").split():
            g = self.geometry(w)
            if g and g[2] > 1 and g[3] > 1 and (g[2], g[3]) != (1400, 900):
                windows[w] = g
        return windows

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        if not out:
            return None
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def name_of(self, window):
        return (self.xdotool("getwindowname", window) or "").strip()

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)

    def type(self, text):
        self.xdotool("type", "--delay", 10, text)

    def key(self, *keys):
        self.xdotool("key", "--delay", 30, *keys)

    def shot(self, label):
        image = ImageGrab.grab(xdisplay=self.name)
        self.shots.append((label, image))
        return image

    def keep_shots(self, prefix):
        os.makedirs(self.failures, exist_ok=True)
        for n, (label, image) in enumerate(self.shots[-12:]):
            image.save(os.path.join(self.failures, f"{prefix}{n:02d}-{label}.png"))


def count_colour(image, colour, box, tolerance=0):
    """Pixels of exactly (or within tolerance of) colour inside box = (left, top, right, bottom)."""
    region = image.crop(box).convert("RGB")
    if tolerance == 0:
        return sum(n for n, c in region.getcolors(region.width * region.height) if c == colour)
    return sum(n for n, c in region.getcolors(region.width * region.height)
               if all(abs(a - b) <= tolerance for a, b in zip(c, colour)))


def traces_in_a_spot(image, box, legend, size=8):
    """True when the series colours in box, outside legend, lie within a spot of size x size
    pixels: the whole data drawn a thousand times smaller than the view."""
    region = image.crop(box).convert("RGB")
    px = region.load()
    inside = [(x, y) for y in range(region.height) for x in range(region.width)
              if px[x, y] in (RED, GREEN, BLUE)
              and not (legend[0] <= box[0] + x < legend[2] and legend[1] <= box[1] + y < legend[3])]
    if not inside:
        return False
    xs, ys = [p[0] for p in inside], [p[1] for p in inside]
    return max(xs) - min(xs) < size and max(ys) - min(ys) < size


def darkest(image, box):
    region = image.crop(box).convert("L")
    return min(region.getdata())


def dark_runs(image, box, axis, threshold=100, gap=6):
    """Runs of columns (axis 0) or rows (axis 1) of box that hold text: dark pixels.
    Runs closer than gap pixels are one. Returns (start, end) in screen coordinates."""
    region = image.crop(box).convert("L")
    w, h = region.size
    px = region.load()
    if axis == 0:
        dark = [any(px[x, y] < threshold for y in range(h)) for x in range(w)]
        origin = box[0]
    else:
        dark = [any(px[x, y] < threshold for x in range(w)) for y in range(h)]
        origin = box[1]
    runs = []
    for i, d in enumerate(dark):
        if not d:
            continue
        if runs and i - runs[-1][1] <= gap:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    return [(origin + a, origin + b) for a, b in runs]


def white_run_above(image, x, bottom, top, length=10):
    """The first run, going up from bottom, of at least length pure white pixels in column x:
    the file name field of Qt's file dialog. Returns its middle row or None."""
    px = image.convert("RGB").load()
    run = 0
    for y in range(bottom, top, -1):
        if px[x, y] == (255, 255, 255):
            run += 1
        else:
            if run >= length:
                return y + 1 + run // 2
            run = 0
    return None


# ----------------------------------------------------------------- the run

class Run:
    def __init__(self, build, display, work):
        self.build, self.d, self.work = build, display, work
        self.app = None
        self.step = "start"
        self.main = None

    def client(self, x, y):
        """Screen position of a point of the window's client area."""
        wx, wy, ww, wh = self.d.geometry(self.main)
        return wx + x, wy + (wh - CLIENT_H) + y

    def client_box(self, box):
        x0, y0 = self.client(box[0], box[1])
        x1, y1 = self.client(box[2], box[3])
        return x0, y0, x1, y1

    def alive(self):
        if self.app.poll() is not None:
            raise StepFailed(f"tovel ended with exit code {self.app.returncode}")
        return True

    def new_window(self, before, what, min_size=(0, 0)):
        def found():
            self.alive()
            for w, g in self.d.visible_windows().items():
                if w not in before and g[2] >= min_size[0] and g[3] >= min_size[1]:
                    return w, g
            return None
        return wait_for(what, found)

    def gone(self, window, what):
        wait_for(what, lambda: self.alive() and window not in self.d.visible_windows())

    def chart_shot(self, label, colours, minimum=30, area=CHART_AREA):
        """Waits until every colour shows in the area with at least `minimum` pixels."""
        box = self.client_box(area)

        def shows():
            self.alive()
            image = self.d.shot(label)
            counts = {c: count_colour(image, c, box) for c in colours}
            return image if all(n >= minimum for n in counts.values()) else None
        return wait_for(f"{label}: colours {colours} in the chart", shows)

    def text_runs(self, label, box, axis, count, what):
        """Waits until box (client coordinates) shows at least count runs of text."""
        def found():
            self.alive()
            runs = dark_runs(self.d.shot(label), self.client_box(box), axis)
            return runs if len(runs) >= count else None
        return wait_for(what, found)

    def click_tab(self, index):
        """The tab's caption, found on the screen: tab 0 "Graph", tab 1 "ICI"."""
        runs = self.text_runs("tabs", (PAGE_LEFT, 3, PAGE_LEFT + 300, 19), 0, 2, "the tab captions")
        a, b = runs[index]
        _, y = self.client(0, 11)
        self.d.click((a + b) // 2, y)

    def open_menu_item(self, keys):
        """File menu by a click on its caption, then the item by keyboard."""
        wx, wy, ww, wh = self.d.geometry(self.main)
        bar = (0, -(wh - CLIENT_H) + 2, 200, -2)  # the menu bar, above the client area
        runs = self.text_runs("menu bar", bar, 0, 2, "the menu bar captions")
        before = self.d.visible_windows()
        self.d.click((runs[0][0] + runs[0][1]) // 2, wy + (wh - CLIENT_H) // 2)
        popup, _ = self.new_window(before, "the File menu to open")
        self.d.key(*keys)
        return popup

    def answer_file_dialog(self, before, path, what):
        dialog, (x, y, w, h) = self.new_window(before, what, (300, 200))
        # Click into the file name field once the dialog has drawn it.
        field = wait_for(f"{what} to show its file name field",
                         lambda: self.alive() and white_run_above(self.d.shot("dialog"), x + w // 2,
                                                                  y + h - 5, y + h - 200))
        self.d.click(x + w // 2, field)
        self.d.key("ctrl+a")
        self.d.type(path)
        self.d.key("Return")
        self.gone(dialog, f"{what} to close")

    def do(self, step, action):
        self.step = step
        action()

    def run(self):
        recording = os.path.join(self.work, "REC01.DAT")
        bitmap = os.path.join(self.work, "graph.bmp")
        write_recording(recording)

        def start():
            env = dict(self.d.env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                       XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                       XDG_RUNTIME_DIR=self.work, HOME=self.work)
            self.app = subprocess.Popen([os.path.join(self.build, "tovel")], env=env, cwd=self.work,
                                        stdout=open(os.path.join(self.work, "tovel.log"), "wb"),
                                        stderr=subprocess.STDOUT)

            def main_window():
                self.alive()
                for w, g in self.d.visible_windows().items():
                    if self.d.name_of(w) == CAPTION and g[2] >= CLIENT_W and g[3] >= CLIENT_H:
                        return w
                return None
            self.main = wait_for("the main window", main_window)
            self.d.shot("started")
            # Without a window manager keys go nowhere until a click: the empty bottom panel.
            self.d.click(*self.client(CLIENT_W // 2, 620))

        def open_recording():
            before = self.d.visible_windows()
            self.open_menu_item(["o"])
            self.answer_file_dialog(before, recording, "the open dialog")
            # The load is done when the channel boxes are enabled: their captions turn from grey to black.
            caption = self.client_box((CHANNEL_BOX[1][0] + 16, CHANNEL_BOX[1][1], CHANNEL_BOX[1][0] + 50,
                                       CHANNEL_BOX[1][1] + 17))
            wait_for("the channel boxes to be enabled",
                     lambda: self.alive() and darkest(self.d.shot("loaded"), caption) < 60)

        def tick_channels():
            for slot in (1, 2):
                self.d.click(*self.client(CHANNEL_BOX[slot][0] + 7, CHANNEL_BOX[slot][1] + 8))
            self.d.click(*self.client(SPEED_BOX[0] + 7, SPEED_BOX[1] + 8))
            self.graph = self.chart_shot("ticked", [RED, GREEN, BLUE])

        def select_filter():
            left, top, width, height = RADIO_GROUP
            # The five item captions, found on the screen; "100 Hz" is the fourth from the bottom.
            rows = self.text_runs("filter items", (left + 22, top, left + width - 4, top + height), 1, 5,
                                  "the filter items")
            a, b = rows[-4]
            x, _ = self.client(left + 30, 0)
            self.d.click(x, (a + b) // 2)
            box = self.client_box(CHART_AREA)
            raw = self.graph.crop(box)
            wait_for("the filtered traces to replace the raw ones",
                     lambda: self.alive() and self.d.shot("filtered").crop(box).tobytes() != raw.tobytes())
            self.chart_shot("filtered", [RED, GREEN, BLUE])

        def ici_tab():
            self.click_tab(1)
            # Empty classes still show a flat slab at the floor: real bars rise well above it.
            self.chart_shot("ici", [RED, GREEN], minimum=200, area=ICI_ABOVE_FLOOR)
            graph_box = self.client_box(CHART_AREA)
            if count_colour(self.d.shot("ici"), BLUE, graph_box) > 0:
                raise StepFailed("the ICI tab shows the speed colour")

        def graph_tab():
            self.click_tab(0)
            self.graph = self.chart_shot("graph again", [RED, GREEN, BLUE])

        def zoom_deep_and_back():
            box = self.client_box(CHART_AREA)
            whole = self.graph.crop(box).tobytes()
            x, y = self.client(PANEL_W + 500, 300)
            self.d.xdotool("mousemove", "--sync", x, y)
            self.d.xdotool("click", "--repeat", 250, "--delay", 2, 4)  # the wheel forward

            def zoomed_in():
                self.alive()
                shot = self.d.shot("zoomed").crop(box).tobytes()
                return shot if shot != whole else None
            zoomed = wait_for("the zoomed graph", zoomed_in)
            self.d.xdotool("click", "--repeat", 250, "--delay", 2, 5)  # and backward
            # 250 notches back reach the zoom-out limit, a thousand times the whole data: the
            # traces shrink to a spot, unlike in the zoomed picture and the whole one.
            legend = self.client_box(LEGEND)

            def zoomed_out():
                self.alive()
                shot = self.d.shot("zoomed out")
                return shot.crop(box).tobytes() not in (whole, zoomed) and traces_in_a_spot(shot, box, legend)
            wait_for("the zoom out to its limit: the traces in a spot", zoomed_out)
            # A drag to the left brings back the whole picture.
            self.d.xdotool("mousedown", 1)
            self.d.xdotool("mousemove", "--sync", x - 80, y + 10)
            self.d.xdotool("mouseup", 1)
            wait_for("the whole picture again after a drag to the left",
                     lambda: self.alive() and self.d.shot("unzoomed").crop(box).tobytes() == whole)

        def save_bitmap():
            before = self.d.visible_windows()
            self.open_menu_item(["Down", "Down", "Down", "Down", "Return"])
            self.answer_file_dialog(before, bitmap, "the save dialog")

            def written():
                try:
                    with Image.open(bitmap) as image:
                        image.load()
                        return image.convert("RGB")
                except (OSError, ValueError):
                    return None
            image = wait_for("the bitmap to be written", written)
            if image.width < 600 or image.height < 300:
                raise StepFailed(f"the bitmap is only {image.width} x {image.height}")
            full = (0, 0, image.width, image.height)
            counts = {c: count_colour(image, c, full) for c in (RED, GREEN, BLUE)}
            if min(counts.values()) < 30:
                raise StepFailed(f"the bitmap lacks a series colour: {counts}")

        def leave():
            self.open_menu_item(["e"])
            try:
                code = self.app.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                raise StepFailed("tovel did not end after Exit")
            if code != 0:
                raise StepFailed(f"tovel ended with exit code {code}")

        self.do("start the program", start)
        self.do("File > Open... through the open dialog", open_recording)
        self.do("tick Speed, Hull X and Hull Y", tick_channels)
        self.do("select 100 Hz", select_filter)
        self.do("switch to ICI", ici_tab)
        self.do("switch back to Graph", graph_tab)
        self.do("zoom in with 250 wheel notches, out again and back by a drag", zoom_deep_and_back)
        self.do("Save to a .bmp file through the save dialog", save_bitmap)
        self.do("Exit", leave)

        def own_settings():
            # The real dialogs keep their recent folders in Qt's settings: in the run's folder.
            if not os.path.exists(os.path.join(self.work, "config", "QtProject.conf")):
                raise StepFailed("the program kept no Qt settings in the run's own settings folder")
        self.do("Qt settings in the run's folder", own_settings)

    def stop(self):
        if self.app and self.app.poll() is None:
            self.app.kill()
            self.app.wait()


def one_run(build, failures, number, keep=None):
    work = tempfile.mkdtemp(prefix="tovel-display-")
    display = Display(failures)
    run = Run(build, display, work)
    try:
        run.run()
        if keep:
            os.makedirs(keep, exist_ok=True)
            for n, (label, image) in enumerate(display.shots):
                image.save(os.path.join(keep, f"{n:02d}-{label}.png"))
            shutil.copy(os.path.join(work, "graph.bmp"), keep)
        return True
    except (StepFailed, subprocess.TimeoutExpired, OSError) as e:
        try:
            display.shot("failed")
        except Exception:
            pass
        prefix = f"run{number}-"
        display.keep_shots(prefix)
        log = os.path.join(work, "tovel.log")
        if os.path.exists(log):
            shutil.copy(log, os.path.join(failures, prefix + "tovel.log"))
        print(f"display test run {number}: FAILED at step '{run.step}': {e}", file=sys.stderr)
        print(f"  screenshots in {failures}/{prefix}*", file=sys.stderr)
        return False
    finally:
        run.stop()
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--keep", help="keep the screenshots and the bitmap of a passing run here")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    failures = os.path.join(build, "display-failures")
    shutil.rmtree(failures, ignore_errors=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    passed = 0
    # The Qt settings file of whoever runs the test must stay as it is.
    settings = user_file()
    before = state(settings)
    for number in range(1, args.runs + 1):
        start = time.monotonic()
        ok = one_run(build, failures, number, args.keep)
        if ok and state(settings) != before:
            print(f"display test run {number}: the program {'changed' if before['exists'] else 'made'} {settings}",
                  file=sys.stderr)
            ok = False
        print(f"display test run {number}: {'passed' if ok else 'FAILED'} in {time.monotonic() - start:.1f} s")
        passed += ok
    print(f"{passed} passed, {args.runs - passed} failed")
    return 0 if passed == args.runs else 1


if __name__ == "__main__":
    sys.exit(main())
