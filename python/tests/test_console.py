"""The Console: memories, frames, snapshots, determinism, and bad use refused."""
import os

import numpy as np
import pytest

import ombrix
from conftest import COUNTER, DEMO, image, rom


def test_views_are_zero_copy_and_writable():
    with ombrix.Console(COUNTER) as c:
        c.run(3)
        ram = c.ram
        assert (ram.shape, c.sram.shape, c.vram.shape, c.oam.shape) == \
            ((2048,), (8192,), (16384,), (256,))
        assert ram[0x10] == 1  # the first NMI came at the end of frame 2
        ram[0x10] = 50  # the game sees the write: it counts on from there
        c.run(2)
        assert c.ram[0x10] == 52 and ram[0x10] == 52
        assert c.frame.shape == (240, 256) and c.frame.dtype == np.uint8
        assert not c.frame.flags.writeable
        assert c.rgb().shape == (240, 256, 3)


def test_buttons_reach_the_game_and_lag_frames_count():
    with ombrix.Console(COUNTER) as c:
        c.run(2)  # it waits for a vertical blank before its NMI reads the controller
        assert c.lag_frames == 2
        for pad in (1, 0x81, 0x40):
            c.run(2, pad1=pad)
            assert c.ram[0x12] == pad
        assert (c.frame_count, c.lag_frames) == (8, 2)


def test_sound_samples_when_asked():
    with ombrix.Console(DEMO) as c:
        assert len(c.samples()) == 0
        c.sound = True
        c.run(60)
        samples = c.samples()
        # 44100 a second at 60.1 frames a second: about 735 a frame.
        assert 700 * 60 < len(samples) < 770 * 60
        assert samples.std() > 0


def trajectory(path, start, seed, frames=40):
    """RAM and frames of a run with random buttons from a seed, after `start` frames."""
    rng = np.random.default_rng(seed)
    with ombrix.Console(path) as c:
        c.run(start)
        out = []
        for _ in range(frames):
            c.run(2, int(rng.integers(256)), int(rng.integers(256)))
            out.append((c.ram.copy(), c.frame.copy()))
        return out


@pytest.mark.parametrize("name,start,seed", [
    ("demo", 0, 1), ("demo", 100, 2), ("counter", 7, 3),
    ("demos/mapper4_blade_buster.nes", 200, 4), ("mappers/mapper1_a12.nes", 50, 5),
])
def test_same_seed_same_run(name, start, seed):
    a = trajectory(image(name), start, seed)
    b = trajectory(image(name), start, seed)
    for (ram_a, frame_a), (ram_b, frame_b) in zip(a, b):
        np.testing.assert_array_equal(ram_a, ram_b)
        np.testing.assert_array_equal(frame_a, frame_b)


@pytest.mark.parametrize("name,start", [("demo", 30), ("demos/mapper4_blade_buster.nes", 300),
                                        ("mappers/mapper2_240pee.nes", 60)])
def test_snapshot_run_restore_run_again(name, start):
    with ombrix.Console(image(name)) as c:
        c.run(start, pad1=8)
        state = c.snapshot()
        assert c.snapshot() == state  # save -> save: the same bytes

        def run():
            for pad in (0, 8, 1, 128, 16):
                c.run(7, pad)
            return c.ram.copy(), c.vram.copy(), c.frame.copy(), c.snapshot()

        first = run()
        c.restore(state)
        assert c.snapshot() == state  # save -> restore -> save: the same bytes
        second = run()
        for x, y in zip(first, second):
            assert np.array_equal(np.frombuffer(x, np.uint8) if isinstance(x, bytes) else x,
                                  np.frombuffer(y, np.uint8) if isinstance(y, bytes) else y)


def test_power_and_reset():
    with ombrix.Console(COUNTER) as c:
        c.run(10)
        c.ram[0x40] = 7
        c.reset()  # the reset button keeps work RAM...
        assert c.ram[0x40] == 7
        c.run(5)
        c.power()  # ...a power cycle does not
        assert c.ram[0x40] == 0 and c.ram[0x10] == 0


def test_open_from_bytes():
    with open(DEMO, "rb") as f:
        data = f.read()
    with ombrix.Console(data) as a:
        a.run(30)
        from_bytes = a.ram.copy()
    with ombrix.Console(DEMO) as b:
        b.run(30)
        np.testing.assert_array_equal(b.ram, from_bytes)


def bad_image(tmp_path):
    p = tmp_path / "bad.nes"
    p.write_bytes(b"not an image at all")
    return str(p)


@pytest.mark.parametrize("make,message", [
    (lambda t: str(t / "missing.nes"), "no such file"),
    (bad_image, "isn't a NES format file"),
    (lambda t: b"NES\x1a\x02\x01" + b"\0" * 10, "is cut short"),
    (lambda t: b"NES\x1a\x01\x00\xe0\xf0" + b"\0" * 8 + b"\0" * 0x4000, "Mapper #254 is unsupported"),
])
def test_bad_images_refused(tmp_path, make, message):
    with pytest.raises(ombrix.Error, match=message):
        ombrix.Console(make(tmp_path))
    with ombrix.Console(DEMO):  # nothing was left open
        pass


def test_second_console_and_closed_console_refused():
    c = ombrix.Console(DEMO)
    with pytest.raises(ombrix.Error, match="already open in this process"):
        ombrix.Console(COUNTER)
    c.close()
    c.close()
    for use in (lambda: c.run(1), lambda: c.ram, lambda: c.snapshot(), c.power):
        with pytest.raises(ombrix.Error, match="closed"):
            use()
    ombrix.Console(COUNTER).close()  # the process may open one again


def test_state_of_another_image_refused():
    with ombrix.Console(DEMO) as c:
        c.run(5)
        state = c.snapshot()
    with ombrix.Console(COUNTER) as c:
        c.run(5)
        before = c.ram.copy()
        with pytest.raises(ombrix.Error, match="another image"):
            c.restore(state)
        with pytest.raises(ombrix.Error, match="not an Ombrix save state"):
            c.restore(b"junk" * 20)
        np.testing.assert_array_equal(c.ram, before)  # untouched
