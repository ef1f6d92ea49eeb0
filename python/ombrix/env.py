"""A single environment with the method shapes of Gymnasium's Env and the Atari conventions:
frame skip, sticky buttons, 84 x 84 greyscale with a frame stack, no-op starts."""
import os

import numpy as np

from . import spaces
from ._ombrix import Console, EnvStep, Error
from .integration import Integration

# Controller bits, as Console.run takes them.
BUTTONS = ("A", "B", "SELECT", "START", "UP", "DOWN", "LEFT", "RIGHT")
_A, _B, _SELECT, _START, _UP, _DOWN, _LEFT, _RIGHT = (1 << i for i in range(8))

# The discrete set without an integration's own: nothing, Start, Select, the eight directions
# and each of them with A, B and both.
_DIRECTIONS = (0, _UP, _DOWN, _LEFT, _RIGHT, _UP | _LEFT, _UP | _RIGHT, _DOWN | _LEFT,
               _DOWN | _RIGHT)
DEFAULT_ACTIONS = tuple([d | f for f in (0, _A, _B, _A | _B) for d in _DIRECTIONS]
                        + [_START, _SELECT])

_base = spaces._gym.Env if spaces.HAVE_GYMNASIUM else object


class Env(_base):
    """One console in this process. Observations are uint8 arrays: 'gray84' (stack, 84, 84),
    'rgb' (stack, 240, 256, 3) or 'index' (stack, 240, 256); the stack dimension only when
    stack > 1. Actions are an index into a set of button combinations ('discrete') or 16
    buttons, 8 per controller, as 0/1 ('buttons')."""

    metadata = {"render_modes": ["rgb_array"], "render_fps": 60}

    def __init__(self, image, frame_skip=4, sticky=0.25, obs="gray84", stack=4, noop_max=30,
                 state=None, integration=None, actions="discrete", max_episode_steps=None,
                 render_mode=None):
        if actions not in ("discrete", "buttons"):
            raise Error(f"Unknown actions '{actions}': use 'discrete' or 'buttons'.")
        if render_mode not in (None, "rgb_array"):
            raise Error(f"Unknown render mode '{render_mode}': only 'rgb_array'.")
        if int(noop_max) < 0:
            raise Error("noop_max must not be negative.")
        self.integration = Integration(integration) if integration is not None else None
        self._console = Console(image)
        try:
            self._core = EnvStep(self._console, obs, int(stack), int(frame_skip), float(sticky))
            if self.integration:
                self._core.set_rewards(self.integration.variables, self.integration.scenario)
        except Exception:
            self._console.close()
            raise
        self._names = self._core.names
        self.noop_max = int(noop_max)
        self.frame_skip = int(frame_skip)
        self.max_episode_steps = max_episode_steps
        self.render_mode = render_mode
        if state is None and self.integration is not None:
            state = self.integration.state
        self._state_path = os.fspath(state) if state is not None else None
        self._start = None  # the start state as a snapshot, made at the first reset
        self.actions = actions
        if actions == "discrete":
            combos = self.integration.actions if self.integration and self.integration.actions \
                else DEFAULT_ACTIONS
            self.button_sets = tuple(combos)
            self.action_space = spaces.discrete(len(self.button_sets))
        else:
            self.button_sets = None
            self.action_space = spaces.multi_binary(16)
        self.observation_space = spaces.box(0, 255, tuple(self._core.shape), np.uint8)
        self._steps = None  # None: no episode started
        self._seeded = False

    @property
    def console(self):
        """The Console under the environment (memories, snapshots)."""
        self._need_open()
        return self._console

    def _need_open(self):
        if self._console.closed:
            raise Error("The environment is closed.")

    def _info(self):
        values = self._core.values()
        info = dict(zip(self._names, values))
        info["frame"] = self._console.frame_count
        return info

    def _go_to_start(self):
        if self._state_path is None:
            self._console.power()
            return
        if self._start is None:
            # Read once; later resets restore the same bytes, which is exact and quick.
            self._console.load_state(self._state_path)
            self._start = self._console.snapshot()
        else:
            self._console.restore(self._start)

    def reset(self, *, seed=None, options=None):
        """Starts an episode: the start state, then no-op frames; returns (obs, info)."""
        self._need_open()
        if seed is not None:
            self._core.seed(int(seed) & 0xFFFFFFFFFFFFFFFF)
            self._seeded = True
            self.action_space.seed(seed)
        elif not self._seeded:
            self._core.seed(int.from_bytes(os.urandom(8), "little"))
            self._seeded = True
        options = options or {}
        if "state" in options:
            self._state_path = os.fspath(options["state"])
            self._start = None
        self._go_to_start()
        self._core.begin(self.noop_max)
        self._steps = 0
        return self._core.observe(), self._info()

    def buttons(self, action):
        """The two controllers' buttons for an action; ValueError for a bad one."""
        if self.button_sets is not None:
            if isinstance(action, np.ndarray) and action.shape == ():
                action = action.item()
            if not isinstance(action, (int, np.integer)) or isinstance(action, bool) \
                    or not 0 <= action < len(self.button_sets):
                raise ValueError(f"The action must be an integer 0-{len(self.button_sets) - 1}, "
                                 f"not {action!r}.")
            return self.button_sets[int(action)], 0
        a = np.asarray(action)
        if a.shape != (16,):
            raise ValueError(f"The action must be 16 buttons (8 per controller), "
                             f"not an array of shape {a.shape}.")
        if not np.all((a == 0) | (a == 1)):
            raise ValueError("Each button of the action must be 0 or 1.")
        bits = (a.astype(np.uint32) << np.tile(np.arange(8, dtype=np.uint32), 2))
        return int(bits[:8].sum()), int(bits[8:].sum())

    def step(self, action):
        """Runs frame_skip frames; returns (obs, reward, terminated, truncated, info)."""
        self._need_open()
        pad1, pad2 = self.buttons(action)
        if self._steps is None:
            raise Error("Call reset() before step().")
        reward, done = self._core.step(pad1, pad2)
        self._steps += 1
        truncated = self.max_episode_steps is not None and self._steps >= self.max_episode_steps
        return self._core.observe(), float(reward), bool(done), bool(truncated), self._info()

    def observe_into(self, out):
        """Copies the current observation into out (used by the vector environment)."""
        self._core.observe(out)

    def render(self):
        self._need_open()
        if self.render_mode == "rgb_array":
            return self._console.rgb()
        return None

    def close(self):
        self._console.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
