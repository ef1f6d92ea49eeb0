#!/usr/bin/python3
"""Speed of the environments against the headless host, in one run (not a test).

    PYTHONPATH=build/python bench/env_bench.py BUILD [ROMS] [--workers 1,2,4]

For each image: headless frames per second (every frame drawn, as --bench runs it), Env steps
per second at frame skip 4 with 84 x 84 grey observations, and their ratio to headless / 4;
then VectorEnv steps per second by worker count against N x one worker; then snapshot and
restore in microseconds."""
import argparse
import os
import re
import subprocess
import time

import numpy as np

import ombrix


def headless_fps(build, image, frames=12000):
    out = subprocess.run([os.path.join(build, "ombrix-headless"), image, "--frames", str(frames),
                          "--bench"], capture_output=True, text=True, check=True).stdout
    return float(re.search(r"([\d.]+) frames per second", out).group(1))


def env_steps(image, steps=3000):
    with ombrix.Env(image) as env:
        env.reset(seed=0)
        actions = np.random.default_rng(0).integers(env.action_space.n, size=steps)
        start = time.perf_counter()
        for a in actions:
            env.step(int(a))
        return steps / (time.perf_counter() - start)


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
        fps, steps = headless_fps(args.build, image), env_steps(image)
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
