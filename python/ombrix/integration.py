"""Integration folders as many NES environments write them: data.json (variables),
scenario.json (rewards, done, restricted actions) and metadata.json (the start state).

The files are read here; the values and rules are checked and computed in C++ (Rewards)."""
import itertools
import json
import os

from ._ombrix import Error, Rewards

# Button names of the files, by controller bit.
_BUTTON_BITS = {"A": 1, "B": 2, "SELECT": 4, "START": 8, "UP": 16, "DOWN": 32, "LEFT": 64,
                "RIGHT": 128}


def _read(folder, name, required):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        if required:
            raise Error(f"{path}: no such file.")
        return {}
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        raise Error(f"{path}: can't read it ({e}).") from None
    if not isinstance(data, dict):
        raise Error(f"{path}: not a JSON object.")
    return data


def _terms(section, kind):
    terms = []
    for name, entry in (section.get("variables") or {}).items():
        if not isinstance(entry, dict):
            raise Error(f"scenario.json: the {kind} term of '{name}' is not an object.")
        terms.append(dict(entry, variable=name))
    return terms


def _time_reward(reward):
    time = reward.get("time")
    if time is None:
        return 0.0
    if isinstance(time, (int, float)):
        return float(time)
    return float(time.get("reward", 0)) - float(time.get("penalty", 0))


def _combo(names):
    bits = 0
    for name in names:
        bit = _BUTTON_BITS.get(str(name).upper())
        if bit is None:
            raise Error(f"scenario.json: unknown button '{name}' in the actions.")
        bits |= bit
    return bits


def _actions(groups):
    """Restricted actions: a list of groups, each a list of button lists; the discrete set is
    every choice of one entry per group."""
    if groups is None:
        return None
    if not isinstance(groups, list) or not groups:
        raise Error("scenario.json: \"actions\" must be a list of groups of button lists.")
    choices = [[_combo(option) for option in group] for group in groups]
    combos = []
    for pick in itertools.product(*choices):
        bits = 0
        for b in pick:
            bits |= b
        if bits not in combos:
            combos.append(bits)
    return combos


class Integration:
    """One integration folder: variables, scenario, start state and restricted actions."""

    def __init__(self, folder):
        self.folder = os.fspath(folder)
        data = _read(self.folder, "data.json", True)
        scenario = _read(self.folder, "scenario.json", True)
        metadata = _read(self.folder, "metadata.json", False)
        self.variables = []
        for name, entry in (data.get("info") or {}).items():
            if not isinstance(entry, dict) or "address" not in entry or "type" not in entry:
                raise Error(f"data.json: variable '{name}' needs an address and a type.")
            self.variables.append((str(name), int(entry["address"]), str(entry["type"])))
        reward = scenario.get("reward") or {}
        done = scenario.get("done") or {}
        condition = done.get("condition", "any")
        if condition not in ("any", "all"):
            raise Error(f"scenario.json: unknown done condition '{condition}' (any or all).")
        self.scenario = {"reward": _terms(reward, "reward"), "done": _terms(done, "done"),
                         "done_all": condition == "all", "time_reward": _time_reward(reward)}
        self.actions = _actions(scenario.get("actions"))
        self.state = None
        default = metadata.get("default_state")
        if default:
            self.state = self._state_path(str(default))
        # Checked now, so a bad file is refused when the environment is made.
        Rewards(self.variables, self.scenario)

    def _state_path(self, name):
        for candidate in (name, name + ".state"):
            path = os.path.join(self.folder, candidate)
            if os.path.isfile(path):
                return path
        raise Error(f"metadata.json: the default state '{name}' is not in {self.folder}.")
