"""A real X server for the end-to-end tests: Xvfb with openbox, the program
started from a program folder of the test's own, and real input through
xdotool. Everything waits on conditions with generous time-outs."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

TIMEOUT = 30.0


def wait_for(condition, what, timeout=TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


class XSession:
    def __init__(self, width=1920, height=1080):
        self.width = width
        self.height = height
        self.procs = []

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ)
        self.env["DISPLAY"] = ":" + number
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(wm)
        wait_for(lambda: self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
                 .find("window id") >= 0, "the window manager")
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        return False

    def run(self, args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (args, result.stderr))
        return result.stdout

    # Windows -------------------------------------------------------------

    def visible_windows(self, name):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name], check=False)
        return [w for w in out.split() if w]

    def wait_window(self, name, timeout=TIMEOUT):
        return wait_for(lambda: (self.visible_windows(name) or [None])[0], "window " + name, timeout)

    def wait_gone(self, name, timeout=TIMEOUT):
        wait_for(lambda: not self.visible_windows(name), "window %s to go" % name, timeout)

    def stacking(self):
        """Client windows from the bottom up, as decimal ids."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        ids = out.split("#")[-1].replace(",", " ").split()
        return [str(int(i, 16)) for i in ids]

    def is_above(self, upper, lower):
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def geometry(self, window):
        """The client area: absolute x, y, width, height."""
        info = self.run(["xwininfo", "-id", window])
        values = {}
        for line in info.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def open_main_by_click(self):
        """A click on the intro movie: the main window and the Files window open."""
        intro = self.wait_window("Фасад")
        ix, iy, iw, ih = self.geometry(intro)
        self.click(ix + iw // 2, iy + ih // 2)
        return self.wait_window("ФАСАД"), self.wait_window("Файлы")

    def close_window(self, window):
        self.run(["xdotool", "windowactivate", "--sync", window])
        self.key("alt+F4")

    def save_design(self, files, name):
        """Types a name into the Files window's name box and presses "Сохранить"."""
        fx, fy, _, _ = self.geometry(files)
        self.click(fx + 16 + 40, fy + 264 + 12)
        self.key("ctrl+a")
        self.type_text(name)
        self.click(fx + 16 + 50, fy + 224 + 12)

    # Input ---------------------------------------------------------------

    def move(self, x, y):
        # --sync waits for the pointer to arrive, so never ask it to stay put.
        here = self.run(["xdotool", "getmouselocation", "--shell"])
        position = dict(line.split("=", 1) for line in here.split())
        if (int(position["X"]), int(position["Y"])) != (int(x), int(y)):
            self.run(["xdotool", "mousemove", "--sync", str(int(x)), str(int(y))])
        time.sleep(0.1)

    def click(self, x, y):
        self.move(x, y)
        self.run(["xdotool", "click", "1"])
        time.sleep(0.1)

    def double_click(self, x, y):
        self.move(x, y)
        self.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        time.sleep(0.1)

    def drag(self, start, end, steps=8):
        self.move(*start)
        self.move(start[0] + 1, start[1])  # a move over the control records the grab point
        self.move(*start)
        self.run(["xdotool", "mousedown", "1"])
        time.sleep(0.1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.move(x, y)
        time.sleep(0.1)
        self.run(["xdotool", "mouseup", "1"])
        time.sleep(0.2)

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "30", text])

    def key(self, *keys):
        self.run(["xdotool", "key"] + list(keys))

    # Screen --------------------------------------------------------------

    def screenshot(self, path):
        self.run(["import", "-window", "root", path])

    def pixel(self, x, y):
        out = self.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                        "txt:-"])
        for line in out.splitlines():
            if line.startswith("0,0:"):
                rgb = line.split("(")[1].split(")")[0].split(",")
                return tuple(int(float(c)) for c in rgb[:3])
        raise RuntimeError("no pixel in " + out)


class Program:
    """The program, laid out in a program folder of the test's own."""

    def __init__(self, session, bin_dir):
        self.session = session
        self.folder = tempfile.mkdtemp(prefix="telvora-e2e-")
        shutil.copy2(os.path.join(bin_dir, "telvora"), self.folder)
        shutil.copytree(os.path.join(bin_dir, "source"), os.path.join(self.folder, "source"))
        self.proc = None

    @property
    def design_folder(self):
        return os.path.join(self.folder, "source")

    def start(self):
        self.proc = subprocess.Popen([os.path.join(self.folder, "telvora")], cwd=self.folder,
                                     env=self.session.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        return self

    def wait_exit(self, timeout=TIMEOUT):
        return self.proc.wait(timeout)

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def wait_file(self, name, timeout=TIMEOUT):
        path = os.path.join(self.design_folder, name)
        wait_for(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, "file " + name, timeout)
        # The save is atomic, so once the file is there it is whole.
        with open(path, "rb") as f:
            return f.read()
