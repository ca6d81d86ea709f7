"""The program in a real X server: it opens through the intro window, the main
window is maximized with the Files window in front, a real drag of the template
puts a tile on the canvas, a drag into the trash takes it away, and closing the
main window ends the process."""

import sys

from xsession import Program, XSession, wait_for

# Places on the main window's canvas, in pixels of its client area.
TEMPLATE = (64 + 30, 296 + 11)
BARE = (700, 400)
TRASH = (64 + 60, 640 + 30)
SNAP_BOX = (64 + 8, 608 + 8)


def close_enough(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main(bin_dir):
    with XSession() as x:
        program = Program(x, bin_dir).start()
        try:
            main_window = x.wait_window("ФАСАД")
            files = x.wait_window("Файлы")
            x.wait_gone("Фасад")
            left, top, width, height = x.geometry(main_window)
            assert width >= 1900 and height >= 1000, "not maximized: %dx%d" % (width, height)

            # The Files window stands in front of the main window.
            wait_for(lambda: x.is_above(files, main_window), "the Files window in front", timeout=10)

            def at(point):
                return (left + point[0], top + point[1])

            brick = x.pixel(*at(TEMPLATE))
            meadow = x.pixel(*at(BARE))
            assert not close_enough(brick, meadow), (brick, meadow)

            # Without snapping the tile lands with its grab point under the pointer.
            x.click(*at(SNAP_BOX))
            x.drag(at(TEMPLATE), at(BARE))
            wait_for(lambda: close_enough(x.pixel(*at(BARE)), brick), "the tile on the canvas")

            x.drag(at(BARE), at(TRASH))
            wait_for(lambda: close_enough(x.pixel(*at(BARE)), meadow), "the tile to leave the canvas")

            x.close_window(main_window)
            assert program.wait_exit() == 0
        finally:
            program.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
