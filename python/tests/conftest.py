"""Paths of the build's images and the test images by others, for the module's tests."""
import os

import pytest

BUILD = os.environ.get("OMBRIX_BUILD_DIR", "")
FIXTURES = os.environ.get("OMBRIX_FIXTURE_DIR", os.path.join(BUILD, "fixtures"))
ROMS = os.environ.get("OMBRIX_ROMS_DIR", "")

DEMO = os.path.join(BUILD, "demo.nes")
COUNTER = os.path.join(FIXTURES, "ram_counter.nes")


def rom(relative):
    """An image by others, or the test is skipped when they were not found."""
    path = os.path.join(ROMS, relative) if ROMS else ""
    if not path or not os.path.isfile(path):
        pytest.skip("test images not found: put them at ../shared/roms beside the project")
    return path


def image(name):
    """'demo', 'counter', or a path under the test images."""
    return {"demo": DEMO, "counter": COUNTER}.get(name) or rom(name)
