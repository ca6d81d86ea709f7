"""A save past the file-size limit, with real input in a real X server: the
program runs under a limit of 4096 bytes a file (as `prlimit --fsize` sets
it), loads a design of 300 tiles by a double click and saves it under a new
name. The write fails: the program says so in a message box and goes on, with
nothing written and the canvas kept; closing it then ends it normally."""

import os
import resource
import subprocess
import sys

from xsession import Program, XSession, wait_for

FIRST_ENTRY = (16 + 30, 56 + 8)
BRICK_PATH = b"source\\\xea\xe8\xf0\xef\xe8\xf71.gif"  # "кирпич1" in Windows-1251
TILE_AT = (1000, 400)  # pixels, on the canvas
LIMIT = 4096


def big_design():
    lines = [b" 300 "]
    for _ in range(300):
        lines += [b" %d " % (TILE_AT[0] * 15), b" %d " % (TILE_AT[1] * 15), BRICK_PATH]
    lines += [b" 0 ", b""]
    return b"".join(line + b"\r\n" for line in lines)


def limit_file_size():
    _, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, hard))


def main(bin_dir):
    with XSession() as x:
        program = Program(x, bin_dir)
        with open(os.path.join(program.design_folder, "big.txt"), "wb") as f:
            f.write(big_design())
        assert len(big_design()) > LIMIT
        program.proc = subprocess.Popen([os.path.join(program.folder, "telvora")], cwd=program.folder,
                                        env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=limit_file_size)
        try:
            main_window, files = x.open_main_by_click()
            x.wait_gone("Фасад")
            left, top, _, _ = x.geometry(main_window)
            tile = (left + TILE_AT[0] + 5, top + TILE_AT[1] + 5)
            bare = x.pixel(*tile)

            fx, fy, _, _ = x.geometry(files)
            x.double_click(fx + FIRST_ENTRY[0], fy + FIRST_ENTRY[1])
            wait_for(lambda: x.pixel(*tile) != bare, "the loaded tiles")

            x.save_design(files, "copy")
            x.wait_window("Telvora")
            assert program.proc.poll() is None, "the program ended"
            assert not os.path.exists(os.path.join(program.design_folder, "copy.txt"))
            x.key("Return")
            x.wait_gone("Telvora")
            assert x.pixel(*tile) != bare, "the canvas was lost"

            x.close_window(main_window)
            assert program.wait_exit() == 0
        finally:
            program.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
