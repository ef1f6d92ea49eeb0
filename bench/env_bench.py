#!/usr/bin/python3
"""Speed of the environments against the headless host, in one run (not a test).

    PYTHONPATH=build/python bench/env_bench.py BUILD [ROMS] [--workers 1,2,4]

For each image: Env steps per second at frame skip 4 with 84 x 84 grey observations, headless
frames per second on the same input (the step's buttons held for its four frames, given as a
script, so both run the same game, not one a title screen the other a level), and their
ratio to headless / 4;
then VectorEnv steps per second by worker count against N x one worker; then snapshot and
restore in microseconds."""
import argparse
import os
import re
import subprocess
import time

import numpy as np

import ombrix


BUTTONS = ["A", "B", "Select", "Start", "Up", "Down", "Left", "Right"]


def script_of(presses, frame_skip=4):
    """A headless input script holding each step's buttons for its frames."""
    lines = []
    for k, (pad1, pad2) in enumerate(presses):
        words = [BUTTONS[b] for b in range(8) if pad1 >> b & 1]
        words += ["2:" + BUTTONS[b] for b in range(8) if pad2 >> b & 1]
        lines.append(" ".join([str(k * frame_skip)] + words))
    return "\n".join(lines) + "\n"


def headless_fps(build, image, script, frames):
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"env-bench-{os.getpid()}.txt")
    with open(path, "w") as f:
        f.write(script)
    try:
        out = subprocess.run([os.path.join(build, "ombrix-headless"), image, "--frames",
                              str(frames), "--input", path, "--bench"],
                             capture_output=True, text=True, check=True).stdout
    finally:
        os.remove(path)
    return float(re.search(r"([\d.]+) frames per second", out).group(1))


def env_steps(image, steps=3000):
    """Env steps per second on random actions, and the buttons each step pressed."""
    with ombrix.Env(image) as env:
        env.reset(seed=0)
        actions = np.random.default_rng(0).integers(env.action_space.n, size=steps)
        start = time.perf_counter()
        for a in actions:
            env.step(int(a))
        rate = steps / (time.perf_counter() - start)
        return rate, [env.buttons(int(a)) for a in actions]


def vector_steps(image, n, steps=1500):
    with ombrix.VectorEnv(image, n) as venv:
        venv.reset(seed=0)
        actions = np.zeros(n, dtype=np.int64)
        for _ in range(50):
            venv.step(actions)
        start = time.perf_counter()
        for _ in range(steps):
            venv.step(actions)
        return n * steps / (time.perf_counter() - start)


def snapshot_us(image, rounds=2000):
    with ombrix.Console(image) as c:
        c.run(120)
        start = time.perf_counter()
        for _ in range(rounds):
            state = c.snapshot()
        save = (time.perf_counter() - start) / rounds * 1e6
        start = time.perf_counter()
        for _ in range(rounds):
            c.restore(state)
        load = (time.perf_counter() - start) / rounds * 1e6
        return save, load, len(state)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("roms", nargs="?", default=os.environ.get("OMBRIX_ROMS_DIR", ""))
    parser.add_argument("--workers", default="1,2,4")
    args = parser.parse_args()
    images = [os.path.join(args.build, "demo.nes")]
    for rel in ("demos/mapper4_blade_buster.nes", "mappers/mapper1_a12.nes"):
        if args.roms and os.path.isfile(os.path.join(args.roms, rel)):
            images.append(os.path.join(args.roms, rel))
    print(f"{'image':34} {'headless fps':>12} {'env steps/s':>12} {'ratio':>6}")
    for image in images:
        steps, presses = env_steps(image)
        fps = headless_fps(args.build, image, script_of(presses), 4 * len(presses))
        print(f"{os.path.basename(image):34} {fps:12.0f} {steps:12.0f} {steps / (fps / 4):6.2f}")
    one = None
    for n in [int(w) for w in args.workers.split(",")]:
        rate = vector_steps(images[0], n)
        one = one or rate / n
        print(f"VectorEnv {n} workers: {rate:8.0f} steps/s, {rate / (n * one):.2f} x N x one")
    save, load, size = snapshot_us(images[0])
    print(f"snapshot {save:.1f} us, restore {load:.1f} us ({size} bytes, through Python)")


if __name__ == "__main__":
    main()
