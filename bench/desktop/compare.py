#!/usr/bin/python3
"""The editor beside SciTE as a user meets them: each program started in turn on
its own Xvfb with the same files, runs alternating, medians and their ratio.

Shown means text on the screen: for an open, the first look at the window's
top-left corner that finds text drawn on white paper; for typed keys, the last
change of the window's picture (a blinking caret aside) once the program has
gone quiet. Keys go in through XTEST to the focused window, at the start of the
script or, after Ctrl+End, at its end. Memory is the peak resident set (VmHWM)
when shown. SciTE reads its installed global properties; the user's properties
(in the private HOME) only make it open Pawn scripts as the editor does.
"""

import argparse
import os
import random
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

QUIET = 0.25          # seconds without CPU activity or change on screen that count as done
ACTIVE_NS = 300_000   # CPU time per sample above which the program counts as busy
TIMEOUT = 60.0        # no case waits longer than this
CORNER = (480, 320)   # the part of the window where a script's first lines show
INK_MIN = 60          # dark pixels beside white paper that count as text shown (an empty script: 0-15)


def cpu_ns(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def wait_quiet(pid, since):
    """Time of the last CPU activity after `since`, once the program has gone quiet."""
    last_cpu = cpu_ns(pid)
    last_active = since
    deadline = since + TIMEOUT
    while True:
        time.sleep(0.002)
        now = time.monotonic()
        cpu = cpu_ns(pid)
        if cpu - last_cpu > ACTIVE_NS:
            last_active = now
        last_cpu = cpu
        if now - last_active >= QUIET or now > deadline:
            return last_active


class Desktop:
    def __init__(self, window_manager=None):
        # A display number no other server holds or may be starting on.
        for number in random.sample(range(100, 1000), 900):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            self.server = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 10
            while self.server.poll() is None and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                if time.monotonic() > deadline:
                    raise RuntimeError("Xvfb did not start")
                time.sleep(0.02)
            if self.server.poll() is None:
                break
        else:
            raise RuntimeError("no free display number")
        self.name = f":{number}"
        self.dpy = xdisplay.Display(self.name)
        self.wm = None
        if window_manager:
            self.wm = subprocess.Popen([window_manager], env=dict(os.environ, DISPLAY=self.name),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        self.root = self.dpy.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        self.dpy.sync()

    def close(self):
        if self.wm:
            self.wm.terminate()
            self.wm.wait()
        self.dpy.close()
        self.server.terminate()
        self.server.wait()

    def drain(self):
        while self.dpy.pending_events():
            self.dpy.next_event()

    def window_pid(self, window):
        try:
            prop = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        except Exception:
            return None
        return prop.value[0] if prop and len(prop.value) else None

    def wait_mapped(self, pid, since):
        """The first top-level window of `pid` mapped, and when."""
        deadline = since + TIMEOUT
        while time.monotonic() < deadline:
            if not self.dpy.pending_events():
                select.select([self.dpy.fileno()], [], [], 0.01)
                if not self.dpy.pending_events():
                    continue
            event = self.dpy.next_event()
            if event.type == X.MapNotify and not event.override:
                window = self.own_window(event.window, pid)
                if window:
                    return window, time.monotonic()
        raise RuntimeError("no window was mapped")

    def own_window(self, window, pid, depth=3):
        """`window`, or the one a window manager framed in it, if `pid` owns it."""
        if self.window_pid(window) == pid:
            return window
        if depth:
            try:
                children = window.query_tree().children
            except Exception:
                return None
            for child in children:
                found = self.own_window(child, pid, depth - 1)
                if found:
                    return found
        return None

    def focus(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.dpy.sync()

    def picture(self, window, width=None, height=None):
        """The window's pixels (BGRX rows) and its row length in bytes."""
        geometry = window.get_geometry()
        w = min(width or geometry.width, geometry.width)
        h = min(height or geometry.height, geometry.height)
        return window.get_image(0, 0, w, h, X.ZPixmap, 0xffffffff).data, w * 4

    def wait_text(self, window, since):
        """When the window's corner first shows text on white paper."""
        deadline = since + TIMEOUT
        while time.monotonic() < deadline:
            now = time.monotonic()
            try:
                data, stride = self.picture(window, *CORNER)
            except Exception:
                time.sleep(0.002)
                continue
            if ink_on_paper(data, stride) >= INK_MIN:
                return now
        raise RuntimeError("no text was shown")

    def wait_settled(self, window, pid, since):
        """When the window's picture last changed (a caret blink aside), once it and the program are quiet."""
        previous, stride = self.picture(window)
        last_change = since
        last_cpu, last_busy = cpu_ns(pid), since
        deadline = since + TIMEOUT
        while time.monotonic() < deadline:
            data, stride = self.picture(window)
            now = time.monotonic()
            if data != previous and not caret_only(previous, data, stride):
                last_change = now
            previous = data
            cpu = cpu_ns(pid)
            if cpu - last_cpu > ACTIVE_NS:
                last_busy = now
            last_cpu = cpu
            if now - max(last_change, last_busy) >= QUIET:
                break
        return last_change

    def key(self, keysym, modifier=None):
        code = self.dpy.keysym_to_keycode(keysym)
        if modifier:
            xtest.fake_input(self.dpy, X.KeyPress, self.dpy.keysym_to_keycode(modifier))
        xtest.fake_input(self.dpy, X.KeyPress, code)
        xtest.fake_input(self.dpy, X.KeyRelease, code)
        if modifier:
            xtest.fake_input(self.dpy, X.KeyRelease, self.dpy.keysym_to_keycode(modifier))
        self.dpy.flush()

    def keys(self, char, count):
        """Sends `count` presses of `char` at once; returns when they went out."""
        code = self.dpy.keysym_to_keycode(ord(char))
        sent = time.monotonic()
        for _ in range(count):
            xtest.fake_input(self.dpy, X.KeyPress, code)
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.flush()
        return sent


# A dark pixel beside a white one (BGRX), found at C speed: text on an editor's paper.
INK = re.compile(rb"[\x00-\x6f]{3}[\x00\xff]\xff\xff\xff|\xff\xff\xff[\x00\xff][\x00-\x6f]{3}")


def ink_on_paper(data, stride):
    return len(INK.findall(data))


def caret_only(before, after, stride):
    """Whether the pictures differ in one narrow upright strip: a caret blinking."""
    rows = [r for r in range(0, len(after), stride) if before[r:r + stride] != after[r:r + stride]]
    if not rows or len(rows) > 40:
        return not rows
    low, high = stride, 0
    for r in rows:
        diff = int.from_bytes(before[r:r + stride], "little") ^ int.from_bytes(after[r:r + stride], "little")
        low = min(low, ((diff & -diff).bit_length() - 1) // 8)
        high = max(high, (diff.bit_length() - 1) // 8)
    return high - low < 4 * 4


class Programs:
    def __init__(self, args, work, desktop):
        self.desktop = desktop
        self.work = work
        self.quillo_build = args.quillo
        self.env = dict(os.environ, DISPLAY=desktop.name, HOME=os.path.join(work, "home"),
                        XDG_CONFIG_HOME=os.path.join(work, "home/.config"),
                        XDG_DATA_HOME=os.path.join(work, "home/.local/share"), QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SciTE_HOME", None)
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        os.makedirs(self.env["XDG_DATA_HOME"], exist_ok=True)

    def prepare(self, natives):
        """The editor in its own folder with its include files; SciTE with the same as its API file."""
        prog = os.path.join(self.work, f"quillo-{natives}")
        if not os.path.isdir(prog):
            os.makedirs(os.path.join(prog, "include"))
            shutil.copy2(self.quillo_build, os.path.join(prog, "quillo"))
            write_includes(os.path.join(prog, "include"), natives)
        api = os.path.join(self.work, f"natives-{natives}.api")
        if not os.path.exists(api):
            write_api(os.path.join(prog, "include"), api)
        with open(os.path.join(self.env["HOME"], ".SciTEUser.properties"), "w") as f:
            f.write("file.patterns.pawn=*.pwn;*.inc\nlexer.$(file.patterns.pawn)=cpp\n"
                    f"api.$(file.patterns.pawn)={api if natives else ''}\n"
                    "save.session=0\nsave.recent=0\nload.on.activate=0\ncheck.if.already.open=0\n"
                    "max.file.size=2000000000\n")
        return prog

    def run(self, which, natives, script, keys=0, at_end=False):
        prog = self.prepare(natives)
        command = [os.path.join(prog, "quillo"), script] if which == "quillo" else ["scite", script]
        self.desktop.drain()
        start = time.monotonic()
        proc = subprocess.Popen(command, cwd=prog if which == "quillo" else self.work, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window, mapped = self.desktop.wait_mapped(proc.pid, start)
            shown = self.desktop.wait_text(window, mapped)
            result = {"time": shown - start, "mb": peak_mb(proc.pid)}
            if keys:
                wait_quiet(proc.pid, time.monotonic())
                self.desktop.focus(window)
                if at_end:
                    self.desktop.key(XK.XK_End, XK.XK_Control_L)
                self.desktop.wait_settled(window, proc.pid, time.monotonic())
                cpu = cpu_ns(proc.pid)
                sent = self.desktop.keys("a", keys)
                done = self.desktop.wait_settled(window, proc.pid, sent)
                result["time"] = max(0.0, done - sent)
                result["cpu"] = (cpu_ns(proc.pid) - cpu) / 1e9
            return result
        finally:
            proc.send_signal(signal.SIGKILL)
            proc.wait()


def native_line(i):
    prefixes = ["Set", "Get", "Is", "Create", "Destroy", "Player", "Vehicle", "Text"]
    tag = "Float:" if i % 3 == 0 else ""
    return (f"native {tag}{prefixes[i % 8]}Thing{i:06d}"
            "(playerid, Float:x, Float:y, const name[], len = sizeof name);")


def write_includes(folder, natives):
    for f in range((natives + 99) // 100):
        with open(os.path.join(folder, f"file{f:04d}.inc"), "w", newline="\r\n") as out:
            out.write("/* generated */\n#if defined _inc\n\t#endinput\n#endif\n\n")
            for i in range(f * 100, min(natives, f * 100 + 100)):
                out.write(f"// Thing {i} does a thing\n{native_line(i)}\n")


TAG = re.compile(r"^(float|file|bool):\s?", re.IGNORECASE)


def write_api(folder, api):
    """One API line per declaration: the name without its tag, then its parameters."""
    with open(api, "w") as out:
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), encoding="latin-1") as f:
                for line in f:
                    line = line.strip()
                    if line.startswith("native ") and "(" in line:
                        decl = TAG.sub("", line[7:])
                        out.write(decl[:decl.find(")") + 1] if ")" in decl else decl)
                        out.write("\n")


def write_script(path, size):
    body = ("public OnPlayerConnect(playerid)\n{\n"
            "\tnew Float:x, Float:y, name[24];\n\tGetPlayerName(playerid, name, sizeof name);\n"
            "\tSetPlayerPos(playerid, x + 1.0, y - 2.0); // move the player\n\treturn 1;\n}\n\n")
    # CR LF, as most scripts come: the editor turns each into LF as it loads them, SciTE keeps them.
    with open(path, "w", newline="\r\n") as f:
        f.write("#include <a_things>\n\nmain()\n{\n\tprint(\"hello\");\n}\n\n")
        block = body * 1024
        written = 0
        while written < size:
            f.write(block)
            written += len(block)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quillo", required=True, help="the editor's program file")
    parser.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", "5")))
    parser.add_argument("--only", default="", help="run the rows whose name holds this text")
    parser.add_argument("--wm", default="", help="a window manager to run on the server first, such as openbox")
    args = parser.parse_args()
    if not shutil.which("scite"):
        sys.exit("scite is not installed")

    work = tempfile.mkdtemp(prefix="quillo-desktop-")
    desktop = Desktop(args.wm)
    try:
        scripts = {}
        for label, size in [("small", 0), ("1 MB", 1 << 20), ("25 MB", 25 << 20), ("100 MB", 100 << 20)]:
            scripts[label] = os.path.join(work, f"script-{label.replace(' ', '')}.pwn")
            write_script(scripts[label], size)
        cases = [
            ("time to window, no include files", 0, "small", 0, False),
            ("time to window, 20,000 natives", 20000, "small", 0, False),
            ("time to window, 100,000 natives", 100000, "small", 0, False),
            ("open a 25 MB script until shown", 0, "25 MB", 0, False),
            ("open a 100 MB script until shown", 0, "100 MB", 0, False),
        ]
        for at_end in (False, True):
            where = "end" if at_end else "start"
            cases += [(f"200 typed keys shown, {label} script, at the {where}", 0, label, 200, at_end)
                      for label in ("1 MB", "25 MB", "100 MB")]
            cases += [(f"first key alone, {label} script, at the {where}", 0, label, 1, at_end)
                      for label in ("25 MB", "100 MB")]
        programs = Programs(args, work, desktop)
        print(f"{args.runs} runs each, alternating, medians")
        print("| case | quillo | SciTE | ratio |\n|---|---|---|---|")
        for name, natives, script, keys, at_end in cases:
            if args.only not in name:
                continue
            results = {"quillo": [], "scite": []}
            for _ in range(args.runs):
                for which in ("quillo", "scite"):
                    results[which].append(programs.run(which, natives, scripts[script], keys, at_end))
            med = {w: {k: statistics.median(r[k] for r in rs) for k in rs[0]} for w, rs in results.items()}
            q, s = med["quillo"], med["scite"]
            if keys:
                cells = (f"{q['time']:.3f} s ({q['cpu']:.3f} s of CPU)", f"{s['time']:.3f} s ({s['cpu']:.3f} s of CPU)",
                         f"{q['time'] / s['time']:.2f}x, CPU {q['cpu'] / s['cpu']:.2f}x")
            else:
                cells = (f"{q['time']:.2f} s, {q['mb']:.0f} MB", f"{s['time']:.2f} s, {s['mb']:.0f} MB",
                         f"{q['time'] / s['time']:.2f}x, {q['mb'] / s['mb']:.2f}x")
            print(f"| {name} | {cells[0]} | {cells[1]} | {cells[2]} |", flush=True)
    finally:
        desktop.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
