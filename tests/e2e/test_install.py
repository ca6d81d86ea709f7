"""The installed program: `cmake --install` into a prefix of the test's own,
then the launcher on the PATH started from another folder opens the program in
its own folder, so the materials are found and a design is saved into the
installed design folder."""

import os
import shutil
import subprocess
import sys
import tempfile

from xsession import XSession, wait_for

TEMPLATE = (64 + 30, 296 + 11)
BARE = (1200, 700)
SNAP_BOX = (64 + 8, 608 + 8)


def main(bin_dir):
    prefix = tempfile.mkdtemp(prefix="telvora-prefix-")
    elsewhere = tempfile.mkdtemp(prefix="telvora-cwd-")
    try:
        subprocess.run(["cmake", "--install", bin_dir, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        for path in ("bin/telvora", "lib/telvora/telvora", "lib/telvora/source/house.swf",
                     "lib/telvora/source/кирпич1.gif", "share/applications/telvora.desktop",
                     "share/icons/hicolor/32x32/apps/telvora.png",
                     "share/icons/hicolor/48x48/apps/telvora.png"):
            assert os.path.exists(os.path.join(prefix, path)), path

        with XSession() as x:
            env = dict(x.env)
            env["PATH"] = os.path.join(prefix, "bin") + os.pathsep + env.get("PATH", "")
            proc = subprocess.Popen(["telvora"], cwd=elsewhere, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                main_window, files = x.open_main_by_click()
                left, top, _, _ = x.geometry(main_window)
                brick = x.pixel(left + TEMPLATE[0], top + TEMPLATE[1])
                x.click(left + SNAP_BOX[0], top + SNAP_BOX[1])
                x.drag((left + TEMPLATE[0], top + TEMPLATE[1]), (left + BARE[0], top + BARE[1]))
                wait_for(lambda: x.pixel(left + BARE[0], top + BARE[1]) == brick, "the brick on the canvas")

                x.run(["xdotool", "windowactivate", "--sync", files])
                x.save_design(files, "installed")
                saved = os.path.join(prefix, "lib/telvora/source/installed.txt")
                wait_for(lambda: os.path.isfile(saved), "the design in the installed design folder")
                assert not os.listdir(elsewhere), "wrote outside the program folder"

                x.close_window(main_window)
                assert proc.wait(30) == 0
            finally:
                if proc.poll() is None:
                    proc.kill()
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
        shutil.rmtree(elsewhere, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
