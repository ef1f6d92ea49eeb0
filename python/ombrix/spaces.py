"""Observation and action spaces: Gymnasium's when it can be imported, else small ones of the
same shape (Box, Discrete, MultiBinary with shape, dtype, sample, contains, seed)."""
import numpy as np

try:  # pragma: no cover - depends on the machine
    import gymnasium as _gym
except ImportError:
    _gym = None

HAVE_GYMNASIUM = _gym is not None


class Space:
    def __init__(self, shape, dtype):
        self.shape = tuple(shape)
        self.dtype = np.dtype(dtype)
        self.np_random = np.random.default_rng()

    def seed(self, seed=None):
        self.np_random = np.random.default_rng(seed)
        return [seed]

    def __contains__(self, x):
        return self.contains(x)


class Box(Space):
    def __init__(self, low, high, shape, dtype=np.uint8):
        super().__init__(shape, dtype)
        self.low = np.full(self.shape, low, dtype=self.dtype)
        self.high = np.full(self.shape, high, dtype=self.dtype)

    def sample(self):
        return self.np_random.integers(self.low, self.high, self.shape, dtype=self.dtype,
                                       endpoint=True)

    def contains(self, x):
        x = np.asarray(x)
        return x.shape == self.shape and bool(np.all(x >= self.low) and np.all(x <= self.high))

    def __repr__(self):
        return f"Box({self.low.flat[0]}, {self.high.flat[0]}, {self.shape}, {self.dtype})"


class Discrete(Space):
    def __init__(self, n):
        super().__init__((), np.int64)
        self.n = int(n)
        self.start = 0

    def sample(self):
        return int(self.np_random.integers(self.n))

    def contains(self, x):
        try:
            v = int(x)
        except (TypeError, ValueError):
            return False
        return v == x and 0 <= v < self.n

    def __repr__(self):
        return f"Discrete({self.n})"


class MultiBinary(Space):
    def __init__(self, n):
        super().__init__((int(n),), np.int8)
        self.n = int(n)

    def sample(self):
        return self.np_random.integers(0, 2, self.shape, dtype=self.dtype)

    def contains(self, x):
        x = np.asarray(x)
        return x.shape == self.shape and bool(np.all((x == 0) | (x == 1)))

    def __repr__(self):
        return f"MultiBinary({self.n})"


def box(low, high, shape, dtype=np.uint8):
    if _gym:
        return _gym.spaces.Box(low, high, shape, dtype)
    return Box(low, high, shape, dtype)


def discrete(n):
    return _gym.spaces.Discrete(n) if _gym else Discrete(n)


def multi_binary(n):
    return _gym.spaces.MultiBinary(n) if _gym else MultiBinary(n)


def batch(space, n):
    """The space of n stacked samples of space (a vector environment's)."""
    if _gym:
        return _gym.vector.utils.batch_space(space, n)
    if isinstance(space, Discrete):
        out = Box(0, space.n - 1, (n,), np.int64)
        return out
    if isinstance(space, MultiBinary):
        return Box(0, 1, (n, space.n), np.int8)
    return Box(space.low.flat[0], space.high.flat[0], (n,) + space.shape, space.dtype)


def register_with_gymnasium():
    """Registers "Ombrix-v0" (kwargs as Env's) when Gymnasium is there."""
    if not _gym or "Ombrix-v0" in _gym.envs.registry:
        return
    _gym.register(id="Ombrix-v0", entry_point="ombrix.env:Env")
