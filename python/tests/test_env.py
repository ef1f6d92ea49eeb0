"""Env and VectorEnv: spaces, determinism tables, vector trajectories equal to single ones,
asynchronous batches, autoreset, dead and hung workers, bad use."""
import json
import os
import signal
import time

import numpy as np
import pytest

import ombrix
from conftest import COUNTER, DEMO, image


def env_trajectory(path, seed, steps=30, **options):
    with ombrix.Env(path, **options) as env:
        obs, info = env.reset(seed=seed)
        rng = np.random.default_rng(seed)
        out = [(obs, 0.0)]
        for _ in range(steps):
            obs, reward, *_ = env.step(int(rng.integers(env.action_space.n)))
            out.append((obs, reward, env.console.ram.copy()))
        return out


@pytest.mark.parametrize("obs,shape", [("gray84", (4, 84, 84)), ("rgb", (4, 240, 256, 3)),
                                       ("index", (4, 240, 256))])
def test_spaces(obs, shape):
    with ombrix.Env(DEMO, obs=obs) as env:
        assert env.observation_space.shape == shape
        o, _ = env.reset(seed=0)
        assert o.shape == shape and o.dtype == np.uint8
        assert env.observation_space.contains(o)
        assert env.action_space.n == len(ombrix.DEFAULT_ACTIONS)
    with ombrix.Env(DEMO, actions="buttons", stack=1) as env:
        assert env.action_space.shape == (16,)
        assert env.observation_space.shape == (84, 84)


@pytest.mark.parametrize("name,noop_max,seed", [
    ("demo", 30, 1), ("demo", 0, 2), ("counter", 10, 3),
    ("demos/mapper4_blade_buster.nes", 30, 4), ("mappers/mapper7_oam3.nes", 30, 5),
])
def test_same_seed_same_episode(name, noop_max, seed):
    a = env_trajectory(image(name), seed, noop_max=noop_max)
    b = env_trajectory(image(name), seed, noop_max=noop_max)
    for x, y in zip(a, b):
        for u, v in zip(x, y):
            np.testing.assert_array_equal(u, v)


def test_sticky_buttons_follow_the_seed():
    # Right then A on the counter fixture: with sticky buttons the frames that kept the old
    # buttons differ between seeds, but not between runs of one seed.
    def pads(seed):
        with ombrix.Env(COUNTER, actions="buttons", sticky=0.5, noop_max=0, frame_skip=1) as env:
            env.reset(seed=seed)
            seen = []
            for k in range(40):
                env.step(np.eye(16, dtype=np.int8)[k % 2])
                seen.append(int(env.console.ram[0x12]))
            return seen[4:]  # once the game reads the controller
    assert pads(7) == pads(7)
    assert pads(7) != pads(8)
    assert set(pads(7)) <= {1, 2}


def test_snapshot_inside_an_episode():
    with ombrix.Env(DEMO, sticky=0) as env:
        env.reset(seed=3)
        for _ in range(10):
            env.step(1)
        state = env.console.snapshot()
        first = [env.step(k % 5)[0] for k in range(10)]
        env.console.restore(state)
        second = [env.step(k % 5)[0] for k in range(10)]
        # The frame stack is the environment's, not the console's: compare the newest frame.
        for x, y in zip(first[4:], second[4:]):
            np.testing.assert_array_equal(x, y)


@pytest.mark.parametrize("actions,action,error", [
    ("discrete", 38, ValueError), ("discrete", -1, ValueError), ("discrete", 1.5, ValueError),
    ("discrete", "A", ValueError), ("buttons", np.zeros(8), ValueError),
    ("buttons", np.full(16, 2), ValueError),
])
def test_bad_actions_refused(actions, action, error):
    with ombrix.Env(DEMO, actions=actions) as env:
        env.reset(seed=0)
        with pytest.raises(error):
            env.step(action)
        env.step(env.action_space.sample())  # still usable


def test_bad_use_of_env():
    with pytest.raises(ombrix.Error, match="Unknown observation"):
        ombrix.Env(DEMO, obs="grey")
    with pytest.raises(ombrix.Error, match="Unknown actions"):
        ombrix.Env(DEMO, actions="analog")
    env = ombrix.Env(DEMO)
    with pytest.raises(ombrix.Error, match="reset"):
        env.step(0)
    env.close()
    with pytest.raises(ombrix.Error, match="closed"):
        env.reset()
    other = _write(b"")
    with ombrix.Console(COUNTER) as c:
        c.run(3)
        c.save_state(other)
    with ombrix.Env(DEMO) as env:
        with pytest.raises(ombrix.Error, match="another image"):
            env.reset(options={"state": other})


def _write(data):
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"ombrix-test-{os.getpid()}.state")
    with open(path, "wb") as f:
        f.write(data)
    return path


# --- The vector environment. ---

def test_vector_trajectories_equal_single_environments():
    n, seed, steps = 3, 11, 20
    rng = np.random.default_rng(0)
    actions = rng.integers(len(ombrix.DEFAULT_ACTIONS), size=(steps, n))
    with ombrix.VectorEnv(DEMO, n, noop_max=20) as venv:
        obs, _ = venv.reset(seed=seed)
        vector = [obs]
        for a in actions:
            vector.append(venv.step(a)[0])
    for i in range(n):
        with ombrix.Env(DEMO, noop_max=20) as env:
            single = [env.reset(seed=seed + i)[0]]
            single += [env.step(int(a))[0] for a in actions[:, i]]
        for t in range(steps + 1):
            np.testing.assert_array_equal(vector[t][i], single[t])


def test_send_recv_with_a_smaller_batch():
    with ombrix.VectorEnv(COUNTER, 4, batch_size=2, sticky=0, noop_max=0, obs="index",
                          stack=1) as venv:
        venv.reset(seed=0)
        venv.send(np.zeros(4, dtype=np.int64))
        got = []
        for _ in range(2):
            obs, rew, term, trunc, info = venv.recv()
            assert obs.shape == (2, 240, 256) and len(info["env_id"]) == 2
            got += list(info["env_id"])
        assert sorted(got) == [0, 1, 2, 3]
        venv.send([1, 1], env_ids=[2, 0])
        with pytest.raises(ombrix.Error, match="in flight"):
            venv.send([0], env_ids=[0])
        _, _, _, _, info = venv.recv()
        assert sorted(info["env_id"]) == [0, 2]


@pytest.mark.parametrize("mode", ["next", "same", "disabled"])
def test_autoreset_modes(tmp_path, mode):
    (tmp_path / "data.json").write_text(json.dumps(
        {"info": {"count": {"address": 16, "type": "|u1"}}}))
    (tmp_path / "scenario.json").write_text(json.dumps(
        {"done": {"variables": {"count": {"op": "greater-or-equal", "reference": 12}}}}))
    with ombrix.VectorEnv(COUNTER, 2, autoreset=mode, sticky=0, noop_max=0,
                          integration=tmp_path) as venv:
        venv.reset(seed=0)
        ends = [venv.step([0, 0]) for _ in range(5)]
        term = [e[2][0] for e in ends]
        # Without an autoreset the episode stays over.
        assert term == [False, False, False, True, mode == "disabled"]
        after = ends[4][4]["count"][0]
        if mode == "next":  # the step after the end was the reset
            assert after < 4
        elif mode == "same":  # the end step already reset; its last view is kept
            assert ends[3][4]["count"][0] < 4 and ends[3][4]["final_info"][0]["count"] >= 12
            assert ends[3][4]["final_obs"][0].shape == (4, 84, 84)
        else:  # nothing resets by itself
            assert after >= 15
            venv.reset(options={"reset_mask": [True, False]})
            assert venv.step([0, 0])[4]["count"][0] < 8


@pytest.mark.parametrize("how", ["kill", "stop"])
def test_dead_or_hung_worker_raises_quickly(how):
    venv = ombrix.VectorEnv(DEMO, 2, timeout=1.0)
    try:
        venv.reset(seed=0)
        pid = venv._procs[1].pid
        os.kill(pid, signal.SIGKILL if how == "kill" else signal.SIGSTOP)
        start = time.monotonic()
        with pytest.raises(ombrix.Error, match="died" if how == "kill" else "did not answer"):
            venv.step([0, 0])
        # Within a second of asking; the bound here is generous for a loaded machine.
        assert time.monotonic() - start < 5.0
        assert venv.closed
        with pytest.raises(ombrix.Error, match="closed"):
            venv.step([0, 0])
    finally:
        venv.close()


def test_vector_bad_use():
    with pytest.raises(ombrix.Error, match="no such file"):
        ombrix.VectorEnv("/nonexistent.nes", 2)
    with ombrix.VectorEnv(DEMO, 2) as venv:
        venv.reset(seed=0)
        with pytest.raises(ValueError, match="2 actions are needed"):
            venv.step([0])
        with pytest.raises(ValueError, match="integer"):
            venv.step([0, 99])
        venv.step([0, 0])  # still usable after a refused action
