"""Pictures of the program for the README: a facade loaded with a double click
on its design, and the materials window. With TELVORA_SCREENSHOT_DIR set they
are kept there; otherwise the test only checks that they were taken."""

import os
import sys
import tempfile
import time

from xsession import Program, XSession, wait_for

FIRST_ENTRY = (16 + 30, 56 + 8)
MATERIALS_LINK = (100, 200)

MATERIAL = {
    "brick": "source\\кирпич1.gif", "half": "source\\кирпич1p.gif",
    "white": "source\\кирпич4.gif", "window": "source\\окно1.gif", "door": "source\\door2.gif",
    "trim": "source\\отлив3.gif", "tree": "source\\Дерево.gif", "shrub": "source\\Кустарник.gif",
    "tulip": "source\\Тюльпан.gif", "rose": "source\\роза.gif",
}


def facade():
    """A small house: a brick wall on the grid with windows, a door and plants."""
    tiles = []
    x0, y0 = 6300, 3450  # twips, on the 450 x 345 grid
    for row in range(12):
        offset = 450 if row % 2 else 0
        for col in range(14):
            left = x0 + offset + col * 900
            if row % 2 and col == 13:
                tiles.append((x0 + 13 * 900 + 450, y0 + row * 345, MATERIAL["half"]))
                tiles.append((x0, y0 + row * 345, MATERIAL["half"]))
                continue
            tiles.append((left, y0 + row * 345, MATERIAL["brick"]))
    for col in range(16):
        tiles.append((x0 - 450 + col * 900, y0 - 345, MATERIAL["white"]))
    for wx in (x0 + 1350, x0 + 4500, x0 + 9900):
        tiles.append((wx, y0 + 690, MATERIAL["window"]))
        tiles.append((wx - 150, y0 + 690 - 900 + 345, MATERIAL["trim"]))
    tiles.append((x0 + 7200, y0 + 12 * 345 - 1425, MATERIAL["door"]))
    tiles.append((x0 + 10500, y0 + 12 * 345 - 1590, MATERIAL["tree"]))
    tiles.append((x0 + 12800, y0 + 12 * 345 - 990, MATERIAL["shrub"]))
    for i in range(4):
        tiles.append((x0 + 5400 + i * 330, y0 + 12 * 345 - 525, MATERIAL["tulip"]))
    tiles.append((x0 + 8400, y0 + 12 * 345 - 900, MATERIAL["rose"]))
    lines = [" %d " % len(tiles)]
    for left, top, path in tiles:
        lines += [" %d " % left, " %d " % top, path]
    lines += [" 0 ", "Дом с садом"]
    return "".join(line + "\r\n" for line in lines).encode("cp1251")


def main(bin_dir):
    keep = os.environ.get("TELVORA_SCREENSHOT_DIR")
    out = keep or tempfile.mkdtemp(prefix="telvora-shots-")
    with XSession(1280, 800) as x:
        program = Program(x, bin_dir)
        with open(os.path.join(program.design_folder, "дом.txt"), "wb") as f:
            f.write(facade())
        program.start()
        try:
            main_window, files = x.open_main_by_click()
            fx, fy, _, _ = x.geometry(files)
            x.double_click(fx + FIRST_ENTRY[0], fy + FIRST_ENTRY[1])
            left, top, _, _ = x.geometry(main_window)
            # The tree lands left of the wall, over the meadow: wait until it shows.
            wait_for(lambda: x.pixel(left + 700, top + 560) != x.pixel(left + 1270 - 10, top + 790 - 10),
                     "the facade")
            # The whole screen: the main window fills it, with the Files window in front.
            main_shot = os.path.join(out, "main-window.png")
            x.run(["xdotool", "windowactivate", "--sync", files])
            x.screenshot(main_shot)

            x.click(left + MATERIALS_LINK[0], top + MATERIALS_LINK[1])
            materials = x.wait_window("Склад стройматириалов")
            time.sleep(1.0)  # let the banner movie run a little: this is a picture, not a check
            materials_shot = os.path.join(out, "materials-window.png")
            x.run(["import", "-frame", "-window", materials, materials_shot])
            for shot in (main_shot, materials_shot):
                assert os.path.getsize(shot) > 10000, shot
        finally:
            program.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
