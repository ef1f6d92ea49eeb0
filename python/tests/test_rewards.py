"""Reward files: variable types, measurements, operations and done rules on hand-made RAM, and
one integration folder end to end on a fixture that counts in RAM."""
import json

import numpy as np
import pytest

import ombrix
from conftest import COUNTER


def memories(writes):
    ram, sram = np.zeros(0x800, np.uint8), np.zeros(0x2000, np.uint8)
    for address, value in writes.items():
        (ram if address < 0x2000 else sram)[address & (0x7FF if address < 0x2000 else 0x1FFF)] \
            = value
    return ram, sram


@pytest.mark.parametrize("type_,writes,value", [
    ("|u1", {0x10: 0xFE}, 254),
    ("|i1", {0x10: 0xFE}, -2),
    ("<u2", {0x10: 0x34, 0x11: 0x12}, 0x1234),
    (">u2", {0x10: 0x34, 0x11: 0x12}, 0x3412),
    ("<i2", {0x10: 0x00, 0x11: 0x80}, -32768),
    (">u3", {0x10: 1, 0x11: 2, 0x12: 3}, 0x010203),  # 3 bytes: not a power of two
    ("<i3", {0x10: 0xFF, 0x11: 0xFF, 0x12: 0xFF}, -1),
    (">d3", {0x10: 0x12, 0x11: 0x34, 0x12: 0x56}, 123456),  # BCD, two digits a byte
    ("<d2", {0x10: 0x99, 0x11: 0x01}, 199),
    (">n3", {0x10: 0x17, 0x11: 0x02, 0x12: 0x39}, 729),  # low nibbles only
    ("=u2", {0x10: 0x01, 0x11: 0x01}, 0x0101),
    ("|u1", {0x6000 + 5: 42}, 42),  # cartridge RAM
    ("|u1", {0x0815: 9}, 9),  # work RAM mirror
])
def test_variable_types(type_, writes, value):
    address = min(writes)
    r = ombrix.Rewards([("v", address, type_)], {})
    assert r.value(0, *memories(writes)) == value


def frames(rewards, sequence, address=0x10):
    """Rewards and done flags over a sequence of values of the byte at address."""
    out = []
    rewards.start(*memories({address: sequence[0]}))
    for v in sequence[1:]:
        out.append(rewards.frame(*memories({address: v})))
    return out


@pytest.mark.parametrize("term,sequence,rewards", [
    ({"reward": 2}, [0, 1, 3, 3, 2], [2, 4, 0, -2]),  # delta by default
    ({"reward": 1, "measurement": "absolute"}, [0, 1, 3], [1, 3]),
    ({"penalty": 1}, [5, 4, 4], [1, 0]),  # a penalty counts against the change
    ({"reward": 1, "op": "positive"}, [0, 2, 1, 4], [2, 0, 3]),  # only gains
    ({"reward": 1, "op": "negative"}, [4, 2, 3], [-2, 0]),
    ({"reward": 1, "op": "equal", "reference": 2}, [0, 2, 3, 5], [2, 0, 2]),
    ({"reward": 1, "op": "not-equal", "reference": 1}, [0, 1, 3], [0, 2]),
    ({"reward": 1, "op": "greater-than", "reference": 1}, [0, 1, 3], [0, 2]),
    ({"reward": 1, "op": "less-than", "reference": 2}, [0, 1, 4], [1, 0]),
    ({"reward": 1, "op": "greater-or-equal", "reference": 2}, [0, 2, 3], [2, 0]),
    ({"reward": 1, "op": "less-or-equal", "reference": 1}, [0, 1, 3], [1, 0]),
    ({"reward": 1, "op": "zero", "measurement": "absolute"}, [1, 0, 2], [0, 0]),
    ({"reward": 1, "op": "nonzero", "measurement": "absolute"}, [0, 3, 0], [3, 0]),
])
def test_reward_terms(term, sequence, rewards):
    r = ombrix.Rewards([("v", 0x10, "|u1")], {"reward": [dict(term, variable="v")]})
    assert [reward for reward, _ in frames(r, sequence)] == rewards


def test_time_reward_per_frame():
    r = ombrix.Rewards([("v", 0x10, "|u1")], {"time_reward": -0.5})
    assert [reward for reward, _ in frames(r, [0, 0, 0])] == [-0.5, -0.5]


@pytest.mark.parametrize("done_all,lives,flag,done", [
    (False, 0, 0, True), (False, 2, 1, True), (False, 2, 0, False),
    (True, 0, 0, False), (True, 0, 1, True),
])
def test_done_any_and_all(done_all, lives, flag, done):
    r = ombrix.Rewards([("lives", 0x10, "|u1"), ("flag", 0x11, "|u1")], {
        "done": [{"variable": "lives", "op": "zero"},
                 {"variable": "flag", "op": "equal", "reference": 1}],
        "done_all": done_all})
    r.start(*memories({0x10: 3}))
    assert r.frame(*memories({0x10: lives, 0x11: flag}))[1] is done


@pytest.mark.parametrize("variables,scenario,message", [
    ([("v", 0x10, "|x1")], {}, "unknown type '|x1'"),
    ([("v", 0x10, "u1")], {}, "unknown type 'u1'"),
    ([("v", 0x10, "<u9")], {}, "unknown type '<u9'"),
    ([("v", 0x10, "<u0")], {}, "unknown type"),
    ([("v", 0x3000, "|u1")], {}, "outside work RAM"),
    ([("v", 0x10, "|u1")], {"reward": [{"variable": "w", "reward": 1}]},
     "names the variable 'w', which data.json does not define"),
    ([("v", 0x10, "|u1")], {"done": [{"variable": "v", "op": "about"}]},
     "unknown operation 'about'"),
    ([("v", 0x10, "|u1")], {"done": [{"variable": "v"}]}, "needs an \"op\""),
    ([("v", 0x10, "|u1")], {"reward": [{"variable": "v", "measurement": "sum"}]},
     "unknown measurement"),
])
def test_bad_reward_files_refused(variables, scenario, message):
    with pytest.raises(ombrix.Error, match=message):
        ombrix.Rewards(variables, scenario)


def write_integration(folder, state=None, data=None, scenario=None):
    data = data or {"info": {"count": {"address": 0x10, "type": "|u1"},
                             "digits": {"address": 0x20, "type": ">n3"},
                             "packed": {"address": 0x30, "type": "|d1"},
                             "over": {"address": 0x11, "type": "|u1"}}}
    scenario = scenario or {"reward": {"variables": {"digits": {"reward": 1.0}}},
                            "done": {"variables": {"over": {"op": "equal", "reference": 1}}},
                            "actions": [[[], ["A"]], [[], ["RIGHT"], ["LEFT"]]]}
    (folder / "data.json").write_text(json.dumps(data))
    (folder / "scenario.json").write_text(json.dumps(scenario))
    (folder / "metadata.json").write_text(json.dumps({"default_state": state} if state else {}))
    return folder


def test_integration_end_to_end(tmp_path):
    folder = write_integration(tmp_path)
    with ombrix.Env(COUNTER, frame_skip=4, sticky=0, noop_max=0, integration=folder) as env:
        assert env.action_space.n == 6  # {none, A} x {none, right, left}
        obs, info = env.reset(seed=0)
        assert set(info) >= {"count", "digits", "packed", "over"}
        first = info["count"]
        total, steps, terminated = 0.0, 0, False
        while not terminated:
            obs, reward, terminated, truncated, info = env.step(1)
            total += reward
            steps += 1
            assert info["digits"] == info["count"] and info["packed"] == info["count"] % 100
        # The count reaches 100 on a frame of the last step; its rewards stop there.
        # The count passes 100 within the last step (its frames all run); rewards stop there.
        assert info["over"] == 1 and 100 <= info["count"] < 104 and steps > 20
        assert total == 100 - first
        assert env.button_sets[1] == 128 and env.console.ram[0x12] == 128  # Right, held


def test_integration_start_state_and_bad_files(tmp_path):
    with ombrix.Console(COUNTER) as c:
        c.run(50)
        start = c.ram[0x10]
        c.save_state(str(tmp_path / "Level1.state"))
    folder = write_integration(tmp_path, state="Level1")
    with ombrix.Env(COUNTER, sticky=0, noop_max=0, integration=folder) as env:
        _, info = env.reset(seed=0)
        assert info["count"] == start + 1  # the start state, then the reset's one frame
    bad = tmp_path / "bad"
    bad.mkdir()
    write_integration(bad, data={"info": {"x": {"address": 16, "type": "<q2"}}})
    with pytest.raises(ombrix.Error, match="unknown type"):
        ombrix.Env(COUNTER, integration=bad)
    (bad / "scenario.json").write_text("{not json")
    with pytest.raises(ombrix.Error, match="can't read it"):
        ombrix.Env(COUNTER, integration=bad)
