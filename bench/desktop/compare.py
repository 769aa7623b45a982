#!/usr/bin/python3
"""The editor beside SciTE as a user meets them: each program started in turn on
its own Xvfb with the same files, runs alternating, medians and their ratio.

Shown means: the program's top-level window is mapped and the program has then
gone quiet (no CPU time for QUIET seconds); the time counts to the last CPU
activity. Keys go in through XTEST to the focused window. Memory is the peak
resident set (VmHWM) when shown.
"""

import argparse
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

QUIET = 0.25          # seconds without CPU activity that count as done
ACTIVE_NS = 300_000   # CPU time per sample above which the program counts as busy
TIMEOUT = 60.0        # no case waits longer than this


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
    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read], [], [], 10)
            if not ready:
                raise RuntimeError("Xvfb did not start")
            number += os.read(read, 16)
        os.close(read)
        self.name = ":" + number.decode().strip()
        self.dpy = xdisplay.Display(self.name)
        self.root = self.dpy.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        self.dpy.sync()

    def close(self):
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
            if event.type == X.MapNotify and not event.override and self.window_pid(event.window) == pid:
                return event.window, time.monotonic()
        raise RuntimeError("no window was mapped")

    def focus(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.dpy.sync()

    def keys(self, char, count):
        """Sends `count` presses of `char` at once; returns when they went out."""
        code = self.dpy.keysym_to_keycode(ord(char))
        sent = time.monotonic()
        for _ in range(count):
            xtest.fake_input(self.dpy, X.KeyPress, code)
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.flush()
        return sent


class Programs:
    def __init__(self, args, work, desktop):
        self.desktop = desktop
        self.work = work
        self.quillo_build = args.quillo
        self.env = dict(os.environ, DISPLAY=desktop.name, HOME=os.path.join(work, "home"),
                        XDG_CONFIG_HOME=os.path.join(work, "home/.config"),
                        XDG_DATA_HOME=os.path.join(work, "home/.local/share"),
                        SciTE_HOME=os.path.join(work, "scite"), QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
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
        scite = self.env["SciTE_HOME"]
        os.makedirs(scite, exist_ok=True)
        with open(os.path.join(scite, ".SciTEUser.properties"), "w") as f:
            f.write("file.patterns.pawn=*.pwn;*.inc\nlexer.$(file.patterns.pawn)=cpp\n"
                    f"api.$(file.patterns.pawn)={api if natives else ''}\n"
                    "save.session=0\nsave.recent=0\nload.on.activate=0\ncheck.if.already.open=0\n"
                    "max.file.size=2000000000\n")
        return prog

    def run(self, which, natives, script, keys=0):
        prog = self.prepare(natives)
        command = [os.path.join(prog, "quillo"), script] if which == "quillo" else ["scite", script]
        self.desktop.drain()
        start = time.monotonic()
        proc = subprocess.Popen(command, cwd=prog if which == "quillo" else self.work, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window, mapped = self.desktop.wait_mapped(proc.pid, start)
            shown = max(mapped, wait_quiet(proc.pid, mapped))
            result = {"time": shown - start, "mb": peak_mb(proc.pid)}
            if keys:
                self.desktop.focus(window)
                wait_quiet(proc.pid, time.monotonic())
                cpu = cpu_ns(proc.pid)
                sent = self.desktop.keys("a", keys)
                done = wait_quiet(proc.pid, sent)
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
    with open(path, "w") as f:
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
    args = parser.parse_args()
    if not shutil.which("scite"):
        sys.exit("scite is not installed")

    work = tempfile.mkdtemp(prefix="quillo-desktop-")
    desktop = Desktop()
    try:
        scripts = {}
        for label, size in [("small", 0), ("1 MB", 1 << 20), ("25 MB", 25 << 20), ("100 MB", 100 << 20)]:
            scripts[label] = os.path.join(work, f"script-{label.replace(' ', '')}.pwn")
            write_script(scripts[label], size)
        cases = [
            ("time to window, no include files", 0, "small", 0),
            ("time to window, 20,000 natives", 20000, "small", 0),
            ("time to window, 100,000 natives", 100000, "small", 0),
            ("open a 25 MB script until shown", 0, "25 MB", 0),
            ("open a 100 MB script until shown", 0, "100 MB", 0),
            ("200 typed keys shown, 1 MB script", 0, "1 MB", 200),
            ("200 typed keys shown, 25 MB script", 0, "25 MB", 200),
            ("200 typed keys shown, 100 MB script", 0, "100 MB", 200),
            ("first key alone, 25 MB script", 0, "25 MB", 1),
            ("first key alone, 100 MB script", 0, "100 MB", 1),
        ]
        programs = Programs(args, work, desktop)
        print(f"{args.runs} runs each, alternating, medians")
        print("| case | quillo | SciTE | ratio |\n|---|---|---|---|")
        for name, natives, script, keys in cases:
            if args.only not in name:
                continue
            results = {"quillo": [], "scite": []}
            for _ in range(args.runs):
                for which in ("quillo", "scite"):
                    results[which].append(programs.run(which, natives, scripts[script], keys))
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
