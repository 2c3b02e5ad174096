#!/usr/bin/env python3
"""The screens check: the game's window on screens of several sizes, with and without a window manager.

For each screen size one private Xvfb server runs (all sizes at once). On each, first without a window
manager and then with openbox, the game is started for a number of cases (a first start, F11, F11 twice,
a resize, a start that restores the last window, a start from settings of a display that is gone, ...).
After each case the game's report ("screen": what the last drawn frame put where) must show:
  - the window inside the screen, where the X server has it too, and fullscreen when it should be;
  - a drawable the size of the window (no scaling on these screens);
  - every interface piece and every label inside the drawable, and no two labels overlapping;
  - at least the floor of visible labels for the screen size.
Every failure is one line naming the size, the case and the offending rects. Exit status: 0 when all
pass, 1 on a failure, 77 (skipped) when a tool it needs is not installed.

usage: check_screens.py --binary build/debug/bathhouse [--sizes 1024x600,1280x720] [--keep]
       check_screens.py --self-test    (the rules on made-up reports, no X server)
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SIZES = ["1024x600", "1280x720", "1920x1080", "720x1280"]
# The fewest labels a player must see on the first screen of the whole bath house, by screen size.
LABEL_FLOORS = {"1024x600": 3, "1280x720": 4, "1920x1080": 4, "720x1280": 3}
TOOLS = ["Xvfb", "xdotool", "xwininfo", "xprop", "openbox"]
# Slack for rects that end on the drawable's edge and for labels that touch (pixels).
EPSILON = 0.5


class Failure(Exception):
    pass


def rect_text(r):
    return "%gx%g at %g,%g" % (r["w"], r["h"], r["x"], r["y"])


class Screen:
    """One private Xvfb of a given size, and openbox on it when asked."""

    def __init__(self, size, scratch):
        self.size = size
        self.width, self.height = (int(v) for v in size.split("x"))
        self.scratch = scratch
        self.xvfb = None
        self.wm = None
        self.display = None

    def start(self):
        # A number from a high range, on its socket file only (-nolisten local: no abstract socket), as
        # the other windowed tests do; one whose lock is taken makes Xvfb exit, and another is drawn.
        for _ in range(10):
            number = random.randrange(1000, 51000)
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            proc = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0", self.size + "x24", "-noreset", "-nolisten", "tcp",
                 "-nolisten", "local"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if proc.poll() is not None:
                    break
                if os.path.exists("/tmp/.X11-unix/X%d" % number):
                    self.xvfb, self.display = proc, ":%d" % number
                    if self.ask(["xdotool", "getmouselocation"], tries=30):
                        return
                    break
                time.sleep(0.1)
            proc.kill()
            proc.wait()
        raise Failure("%s: Xvfb did not start" % self.size)

    def env(self, config=None):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        if config:
            env["XDG_CONFIG_HOME"] = config
        # Under the sanitizers, the leak check at a game's exit stops every thread; with the GL
        # driver's threads of many games at once its tracer now and then dies (signal 11) and takes
        # the run with it. Leaks are the other window tests' to find: here only what is drawn where.
        asan = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith("detect_leaks=")]
        env["ASAN_OPTIONS"] = ":".join(asan + ["detect_leaks=0"])
        return env

    def ask(self, args, tries=1):
        for attempt in range(tries):
            if attempt:
                time.sleep(0.1)
            done = subprocess.run(args, env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, timeout=60)
            if done.returncode == 0:
                return done.stdout
        return None

    def start_window_manager(self):
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        for _ in range(100):
            out = self.ask(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]) or ""
            if "window id" in out:
                return
            time.sleep(0.1)
        raise Failure("%s: openbox did not start" % self.size)

    def stop(self):
        for proc in (self.wm, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


class Case:
    """One start of the game and what is done to its window. `config` names the settings folder: a
    fresh one, or the one an earlier case left."""

    def __init__(self, name, actions=(), fullscreen=False, config=None, settings=None, frames=None):
        self.name, self.actions, self.fullscreen = name, actions, fullscreen
        self.config, self.settings, self.frames = config, settings, frames


def cases(screen):
    w, h = screen.width, screen.height
    stale = {"x": 5 * w, "y": 5 * h, "width": 3 * w, "height": 3 * h, "fullscreen": False}
    return [
        # The game ends by itself after its frames, as the first start of a new player.
        Case("first start", frames=60, config="first"),
        Case("after F11", actions=["F11"], fullscreen=True, config="fullscreen"),
        Case("fullscreen again on the next start", fullscreen=True, config="fullscreen"),
        Case("after F11 twice", actions=["F11", "F11"], config=None),
        Case("after a resize", actions=["resize %d %d" % (w * 3 // 5, h // 2)], config="resized"),
        Case("restored after the resize", config="resized"),
        Case("after a resize and F11", actions=["resize %d %d" % (w // 2, h * 3 // 5), "F11"], fullscreen=True),
        Case("from settings of a display that is gone", config="stale", settings=stale),
    ]


def play(binary, screen, case, folder, log):
    """Runs the game for `case`; the report's "screen" and the X server's own view of the window."""
    config = os.path.join(screen.scratch, "config-" + (case.config or case.name.replace(" ", "-")))
    if case.settings:
        os.makedirs(os.path.join(config, "bathhouse"), exist_ok=True)
        with open(os.path.join(config, "bathhouse", "window.json"), "w") as f:
            json.dump(case.settings, f)
    report = os.path.join(folder, "report.json")
    args = [binary, "--open-all", "--save-dir", os.path.join(folder, "save"), "--report", report,
            "--frames", str(case.frames or 1000000)]
    with open(log, "w") as out:
        game = subprocess.Popen(args, env=screen.env(config), stdout=out, stderr=subprocess.STDOUT)
    try:
        ids = screen.ask(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                          str(game.pid)], tries=3)
        if not ids:
            raise Failure("no window appeared")
        window = ids.split()[0]
        settle(screen, window)  # its first frames
        for action in case.actions:
            if action == "F11":
                before = x_geometry(screen, window)
                screen.ask(["xdotool", "key", "--window", window, "F11"])
                settle(screen, window, changed_from=before)
            else:
                _, width, height = action.split()
                screen.ask(["xdotool", "windowsize", window, width, height])
                settle(screen, window)
        seen = None
        if not case.frames:
            seen = x_geometry(screen, window)
            game.send_signal(signal.SIGTERM)
        code = game.wait(120)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    if code != 0:
        raise Failure("the game ended with status %d" % code)
    try:
        with open(report) as f:
            return json.load(f)["screen"], seen
    except (OSError, ValueError, KeyError) as e:
        raise Failure("no screen in the report (%s)" % e)


def settle(screen, window, changed_from=None):
    """Waits until the X server has the window in one place for a moment (and somewhere else than
    `changed_from`, after a key that moves it), up to half a minute on a busy machine; then for the
    frames the game draws after it."""
    last, steady = None, 0
    deadline = time.time() + 30
    while time.time() < deadline and steady < 3:
        time.sleep(0.2)
        now = x_geometry(screen, window)
        moved = changed_from is None or now != changed_from
        steady = steady + 1 if now == last and moved else 0
        last = now
    time.sleep(1.0)


def x_geometry(screen, window):
    """The window's inside as the X server has it: x, y, width, height."""
    out = screen.ask(["xwininfo", "-id", window]) or ""
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    try:
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    except (KeyError, ValueError):
        return None


def inside(r, width, height):
    return (r["x"] >= -EPSILON and r["y"] >= -EPSILON and r["x"] + r["w"] <= width + EPSILON
            and r["y"] + r["h"] <= height + EPSILON)


def overlap(a, b):
    return (min(a["x"] + a["w"], b["x"] + b["w"]) - max(a["x"], b["x"]) > EPSILON
            and min(a["y"] + a["h"], b["y"] + b["h"]) - max(a["y"], b["y"]) > EPSILON)


def check(screen, case, shown, seen):
    """Every way the report breaks the rules, one line each."""
    problems = []
    win = shown["window"]
    wx, wy, ww, wh = win["x"], win["y"], win["width"], win["height"]
    if wx < 0 or wy < 0 or wx + ww > screen.width or wy + wh > screen.height:
        problems.append("window %dx%d at %d,%d reaches out of the screen %s" % (ww, wh, wx, wy, screen.size))
    if seen and seen != (wx, wy, ww, wh):
        problems.append("the game drew for a window %dx%d at %d,%d, the X server has it %dx%d at %d,%d"
                        % (ww, wh, wx, wy, seen[2], seen[3], seen[0], seen[1]))
    if bool(win["fullscreen"]) != case.fullscreen:
        problems.append("fullscreen is %s, should be %s" % (win["fullscreen"], case.fullscreen))
    if case.fullscreen and (wx, wy, ww, wh) != (0, 0, screen.width, screen.height):
        problems.append("fullscreen window %dx%d at %d,%d does not cover the screen %s" % (ww, wh, wx, wy, screen.size))
    width, height = shown["width"], shown["height"]
    if (width, height) != (ww, wh):
        problems.append("the drawable %dx%d is not the window's size %dx%d" % (width, height, ww, wh))
    for piece in shown.get("interface", []):
        if not inside(piece, width, height):
            problems.append("interface piece '%s' %s reaches out of the drawable %dx%d"
                            % (piece.get("name"), rect_text(piece), width, height))
    labels = shown.get("labels", [])
    for label in labels:
        if not inside(label, width, height):
            problems.append("label '%s' %s reaches out of the drawable %dx%d"
                            % (label.get("text"), rect_text(label), width, height))
    for i, a in enumerate(labels):
        for b in labels[i + 1:]:
            if overlap(a, b):
                problems.append("labels '%s' %s and '%s' %s overlap"
                                % (a.get("text"), rect_text(a), b.get("text"), rect_text(b)))
    floor = LABEL_FLOORS.get(screen.size, 1)
    laid_out = labels or shown.get("hidden_labels", 0)
    if len(labels) < floor:
        problems.append("%d labels visible (%d hidden), fewer than %d" % (len(labels), shown.get("hidden_labels", 0), floor))
    return problems, bool(laid_out)


def self_test():
    """The rules on made-up reports: each fault found, with its rects named; a good report passes."""
    screen = Screen("1024x600", "")
    good = {"width": 942, "height": 529, "hidden_labels": 1,
            "window": {"x": 41, "y": 35, "width": 942, "height": 529, "fullscreen": False},
            "interface": [{"name": "money", "x": 400, "y": 8, "w": 140, "h": 30}],
            "labels": [{"text": "RECEPTION", "x": 10, "y": 10, "w": 90, "h": 20},
                       {"text": "SAUNA", "x": 100, "y": 10, "w": 60, "h": 20},
                       {"text": "LOCKER", "x": 100, "y": 30, "w": 60, "h": 20}]}
    faults = [
        ("window", {"x": -128, "y": -60, "width": 1280, "height": 720}, None,
         "window 1280x720 at -128,-60 reaches out of the screen 1024x600"),
        ("width", 1280, None, "the drawable 1280x529 is not the window's size 942x529"),
        ("interface", [{"name": "options", "x": 930, "y": 8, "w": 40, "h": 40}], None,
         "interface piece 'options' 40x40 at 930,8 reaches out of the drawable 942x529"),
        ("labels", good["labels"] + [{"text": "SHOWER", "x": 150, "y": 25, "w": 60, "h": 20}], None,
         "labels 'SAUNA' 60x20 at 100,10 and 'SHOWER' 60x20 at 150,25 overlap"),
        ("labels", good["labels"][:2], None, "2 labels visible (1 hidden), fewer than 3"),
        ("labels", [{"text": "BATH HOUSE", "x": -5, "y": 10, "w": 90, "h": 20}] + good["labels"][1:], None,
         "label 'BATH HOUSE' 90x20 at -5,10 reaches out of the drawable 942x529"),
        (None, None, (-128, -60, 1280, 720),
         "the game drew for a window 942x529 at 41,35, the X server has it 1280x720 at -128,-60"),
    ]
    wrong = []
    problems, _ = check(screen, Case("good"), good, (41, 35, 942, 529))
    if problems:
        wrong.append("a good report fails: %s" % problems)
    for key, value, seen, expected in faults:
        shown = json.loads(json.dumps(good))
        if key == "window":
            shown["window"].update(value)
            shown["width"], shown["height"] = value["width"], value["height"]
        elif key:
            shown[key] = value
        problems, _ = check(screen, Case("fault"), shown, seen or (shown["window"]["x"], shown["window"]["y"],
                                                                  shown["window"]["width"], shown["window"]["height"]))
        if expected not in problems:
            wrong.append("not found: %s (found: %s)" % (expected, problems))
    for line in wrong:
        print("screens: self-test: " + line)
    print("screens: self-test: %s" % ("FAILED" if wrong else "ok"))
    return 1 if wrong else 0


def run_screen(binary, size, scratch, results):
    screen = Screen(size, os.path.join(scratch, size))
    os.makedirs(screen.scratch)
    lines = []
    try:
        screen.start()
        for managed in (False, True):
            if managed:
                screen.start_window_manager()
            where = "with openbox" if managed else "no window manager"
            # Each half starts from settings of its own.
            screen.scratch = os.path.join(scratch, size, "openbox" if managed else "bare")
            os.makedirs(screen.scratch)
            for n, case in enumerate(cases(screen)):
                folder = os.path.join(screen.scratch, "case%d" % n)
                os.makedirs(folder)
                log = os.path.join(folder, "game.log")
                label = "screens: %s, %s, %s" % (size, where, case.name)
                started = time.time()
                try:
                    shown, seen = play(binary, screen, case, folder, log)
                    problems, laid_out = check(screen, case, shown, seen)
                except Failure as e:
                    problems, laid_out = [str(e) + " (log: %s)" % log], False
                if problems:
                    lines.extend("%s: %s" % (label, p) for p in problems)
                else:
                    lines.append("%s: ok in %.1f s%s" % (label, time.time() - started,
                                                          "" if laid_out else " (no labels laid out)"))
    except Failure as e:
        lines.append("screens: %s" % e)
    except Exception as e:  # a broken check must fail, never pass
        lines.append("screens: %s: the check itself failed: %r" % (size, e))
    finally:
        screen.stop()
    results[size] = lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary")
    parser.add_argument("--self-test", action="store_true", help="check the rules on made-up reports only")
    parser.add_argument("--sizes", default=",".join(SIZES))
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder (logs, reports)")
    options = parser.parse_args()
    if options.self_test:
        return self_test()
    if not options.binary:
        parser.error("--binary is needed")
    missing = [t for t in TOOLS if not shutil.which(t)]
    if missing:
        print("screens: skipped: not installed: %s (scripts/setup installs them)" % " ".join(missing))
        return 77
    scratch = tempfile.mkdtemp(prefix="bathhouse-screens-")
    results = {}
    started = time.time()
    threads = [threading.Thread(target=run_screen, args=(os.path.abspath(options.binary), s, scratch, results))
               for s in options.sizes.split(",")]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for size in options.sizes.split(","):
        for line in results.get(size, ["screens: %s: no result" % size]):
            print(line)
    failed = any(": ok in " not in line for lines in results.values() for line in lines) or \
        len(results) != len(threads)
    print("screens: %s in %.0f s%s" % ("FAILED" if failed else "all ok", time.time() - started,
                                      " (scratch kept in %s)" % scratch if options.keep or failed else ""))
    if not (options.keep or failed):
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
