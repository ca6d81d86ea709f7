"""The road of one typical action, with real input in a real X server: a click
on the intro movie opens the main window at once; the rose is chosen in the
materials window and dragged onto the canvas twice; the design is saved under
a typed name and compared byte for byte; the canvas is cleared, a double click
on the listed design loads it back, and saving it under a new name gives the
same bytes."""

import sys

from xsession import Program, XSession, wait_for

TEMPLATE_GRAB = (64 + 10, 296 + 20)  # 150, 300 twips into the template
MATERIALS_LINK = (100, 200)
FILES_LINK = (60, 235)
CLEAR = (64 + 60, 624 + 8)
ROSE = (208 + 10, 360 + 30)  # on the materials window
FIRST_ENTRY = (16 + 30, 56 + 8)

ROSE_PATH = b"source\\\xf0\xee\xe7\xe0.gif"  # "роза" in Windows-1251


def expected_design():
    # Snapping is on: drop minus grab, down to the grid (450 x 345).
    lines = [b" 2 ",
             b" 10350 ", b" 5520 ", ROSE_PATH,   # dropped at 700, 400 px
             b" 13050 ", b" 6900 ", ROSE_PATH,   # dropped at 900, 500 px
             b" 2 ", b" 1 ", b" 2 ", b""]
    return b"".join(line + b"\r\n" for line in lines)


def main(bin_dir):
    with XSession() as x:
        program = Program(x, bin_dir).start()
        try:
            main_window, files = x.open_main_by_click()
            x.wait_gone("Фасад")
            left, top, _, _ = x.geometry(main_window)

            def on_main(p):
                return (left + p[0], top + p[1])

            x.click(*on_main(MATERIALS_LINK))
            materials = x.wait_window("Склад стройматириалов")
            mx, my, _, _ = x.geometry(materials)
            x.click(mx + ROSE[0], my + ROSE[1])

            x.drag(on_main(TEMPLATE_GRAB), on_main((700, 400)))
            x.drag(on_main(TEMPLATE_GRAB), on_main((900, 500)))

            x.click(*on_main(FILES_LINK))
            wait_for(lambda: x.is_above(files, materials), "the Files window in front")
            x.save_design(files, "dom")
            saved = program.wait_file("dom.txt")
            assert saved == expected_design(), saved

            x.click(*on_main(CLEAR))
            x.click(*on_main(FILES_LINK))
            wait_for(lambda: x.is_above(files, main_window), "the Files window in front")
            fx, fy, _, _ = x.geometry(files)
            x.double_click(fx + FIRST_ENTRY[0], fy + FIRST_ENTRY[1])
            wait_for(lambda: x.run(["xdotool", "getwindowname", files]).strip() == "Файлы", "the Files window")
            x.save_design(files, "dom2")
            assert program.wait_file("dom2.txt") == saved

            x.close_window(main_window)
            assert program.wait_exit() == 0
        finally:
            program.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
