"""N consoles in N worker processes (the core's state is global, one console per process),
with the method shapes of Gymnasium's VectorEnv: batched step, and asynchronous send/recv by
environment id with a batch smaller than N. Observations travel in shared memory."""
import multiprocessing as mp
import multiprocessing.connection
import os
import time
import traceback
from multiprocessing import shared_memory

import numpy as np

from . import spaces
from ._ombrix import Error

AUTORESET_MODES = ("next", "same", "disabled")
_ERRORS = {"ValueError": ValueError, "TypeError": TypeError}


def _worker(index, conn, image, env_kwargs):
    """One environment: answers the parent's commands until told to close."""
    from .env import Env  # in the child, after the spawn

    shm = None
    env_kwargs = dict(env_kwargs)
    autoreset = env_kwargs.pop("_autoreset", "next")
    try:
        env = Env(image, **env_kwargs)
        conn.send(("ready", tuple(env.observation_space.shape), env.button_sets))
        _, shm_name = conn.recv()
        shm = shared_memory.SharedMemory(name=shm_name)
        size = int(np.prod(env.observation_space.shape))
        slot = np.ndarray(env.observation_space.shape, np.uint8, shm.buf, offset=index * size)
    except Exception as e:  # refused image or options: the parent raises it
        conn.send(("error", type(e).__name__, str(e)))
        return
    ended = False
    while True:
        try:
            command = conn.recv()
        except (EOFError, OSError):
            break
        try:
            if command[0] == "close":
                break
            if command[0] == "reset":
                _, seed, options = command
                obs, info = env.reset(seed=seed, options=options)
                env.observe_into(slot)
                ended = False
                conn.send(("ok", info))
            elif command[0] == "step":
                action = command[1]
                if ended and autoreset == "next":
                    env.reset()
                    env.observe_into(slot)
                    ended = False
                    conn.send(("ok", 0.0, False, False, env._info()))
                    continue
                obs, reward, term, trunc, info = env.step(action)
                ended = term or trunc
                if ended and autoreset == "same":
                    info = dict(env.reset()[1], final_obs=obs, final_info=info)
                    ended = False
                env.observe_into(slot)
                conn.send(("ok", reward, term, trunc, info))
        except Exception as e:
            conn.send(("error", type(e).__name__, str(e) or traceback.format_exc()))
    env.close()
    if shm is not None:
        shm.close()


def _raise(kind, message):
    raise _ERRORS.get(kind, Error)(message)


def _batch_info(infos, n, ids):
    """Gymnasium's form: each key an array over the batch, with a '_key' mask beside it."""
    out = {}
    for row, info in enumerate(infos):
        for key, value in info.items():
            if key not in out:
                dtype = object if key in ("final_obs", "final_info") or not np.isscalar(value) \
                    else type(value)
                out[key] = np.zeros(n, dtype=dtype) if dtype is not object \
                    else np.full(n, None, dtype=object)
                out["_" + key] = np.zeros(n, dtype=bool)
            out[key][row] = value
            out["_" + key][row] = True
    out["env_id"] = np.asarray(ids, dtype=np.int64)
    return out


class VectorEnv:
    """num_envs environments, each an Env(image, **options) in its own process.

    reset(seed=s) seeds environment i with s + i, so its trajectory is that of a single Env
    reset with seed s + i. autoreset: 'next' (an ended environment resets on the next step,
    which ignores its action), 'same' (it resets within the step that ended it, the last
    observation and info in info['final_obs'] and info['final_info']) or 'disabled' (reset it
    with reset(options={'reset_mask': mask})). A worker that dies, or does not answer within
    `timeout` seconds, raises Error in the caller; the environment is then closed."""

    metadata = {"autoreset_mode": None}

    def __init__(self, image, num_envs, autoreset="next", batch_size=None, timeout=1.0,
                 start_timeout=60.0, copy=True, context="spawn", **env_options):
        if autoreset not in AUTORESET_MODES:
            raise Error(f"Unknown autoreset mode '{autoreset}': use one of {AUTORESET_MODES}.")
        if int(num_envs) < 1:
            raise Error("num_envs must be at least 1.")
        self.num_envs = int(num_envs)
        self.batch_size = self.num_envs if batch_size is None else int(batch_size)
        if not 1 <= self.batch_size <= self.num_envs:
            raise Error(f"batch_size must be 1-{self.num_envs}.")
        self.autoreset = autoreset
        self.metadata = {"autoreset_mode": autoreset}
        self.timeout = float(timeout)
        self.copy = copy
        self._closed = False
        self._shm = None
        self._pending = set()
        self._conns, self._procs = [], []
        ctx = mp.get_context(context)
        options = dict(env_options, _autoreset=autoreset)
        try:
            for i in range(self.num_envs):
                parent, child = ctx.Pipe()
                p = ctx.Process(target=_worker, args=(i, child, os.fspath(image) if not
                                                      isinstance(image, (bytes, bytearray))
                                                      else bytes(image), options),
                                daemon=True, name=f"ombrix-env-{i}")
                p.start()
                child.close()
                self._conns.append(parent)
                self._procs.append(p)
            self._start(start_timeout)
        except BaseException:
            self.close()
            raise

    def _start(self, start_timeout):
        answers = self._gather(range(self.num_envs), start_timeout)
        shape, button_sets = answers[0][1], answers[0][2]
        self.single_observation_space = spaces.box(0, 255, shape, np.uint8)
        self.single_action_space = spaces.discrete(len(button_sets)) if button_sets \
            else spaces.multi_binary(16)
        self.observation_space = spaces.batch(self.single_observation_space, self.num_envs)
        self.action_space = spaces.batch(self.single_action_space, self.num_envs)
        size = int(np.prod(shape))
        self._shm = shared_memory.SharedMemory(create=True, size=max(1, size * self.num_envs))
        self._obs = np.ndarray((self.num_envs,) + tuple(shape), np.uint8, self._shm.buf)
        for conn in self._conns:
            conn.send(("shm", self._shm.name))

    # --- Talking to the workers. ---

    def _fail(self, message):
        self.close(kill=True)
        raise Error(message)

    def _gather(self, ids, timeout):
        """Every answer of the workers in ids, in that order; raises Error for a dead or late
        worker (closing everything) and the worker's own error for a refused command."""
        ids = list(ids)
        answers = {}
        waiting = {self._conns[i]: i for i in ids}
        deadline = time.monotonic() + timeout
        while waiting:
            left = deadline - time.monotonic()
            ready = mp.connection.wait(list(waiting), timeout=max(0.0, left))
            if not ready:
                late = sorted(waiting.values())
                self._fail(f"Environment worker {late[0]} did not answer within {timeout:g} s "
                           f"(workers {late} still busy).")
            for conn in ready:
                i = waiting.pop(conn)
                answers[i] = self._receive(i, conn)
        self._pending.difference_update(ids)
        errors = [answers[i] for i in ids if answers[i][0] == "error"]
        if errors:
            _raise(errors[0][1], errors[0][2])
        return [answers[i] for i in ids]

    def _receive(self, i, conn):
        try:
            return conn.recv()
        except (EOFError, OSError):
            self._procs[i].join(0.5)
            self._fail(f"Environment worker {i} died (exit code {self._procs[i].exitcode}).")

    def _need_open(self):
        if self._closed:
            raise Error("The environment is closed.")

    def _ids(self, env_ids):
        if env_ids is None:
            return list(range(self.num_envs))
        ids = [int(i) for i in np.asarray(env_ids).reshape(-1)]
        for i in ids:
            if not 0 <= i < self.num_envs:
                raise ValueError(f"No environment {i}: ids are 0-{self.num_envs - 1}.")
        if len(set(ids)) != len(ids):
            raise ValueError("An environment id appears twice.")
        return ids

    # --- The environment's methods. ---

    def reset(self, *, seed=None, options=None):
        """Resets every environment (or those of options['reset_mask']); (obs, info)."""
        self._need_open()
        if self._pending:
            raise Error("Call recv() for the actions sent before resetting.")
        options = dict(options or {})
        mask = options.pop("reset_mask", None)
        ids = list(range(self.num_envs)) if mask is None else \
            [i for i, m in enumerate(np.asarray(mask, dtype=bool)) if m]
        if isinstance(seed, (list, tuple, np.ndarray)):
            seeds = [None if s is None else int(s) for s in seed]
            if len(seeds) != self.num_envs:
                raise ValueError(f"seed must be one int or {self.num_envs} of them.")
        else:
            seeds = [None if seed is None else int(seed) + i for i in range(self.num_envs)]
        for i in ids:
            self._conns[i].send(("reset", seeds[i], options))
        self._pending.update(ids)
        answers = self._gather(ids, self.timeout + 5.0)
        obs = self._obs.copy() if self.copy else self._obs
        return obs, _batch_info([a[1] for a in answers], len(ids), ids)

    def send(self, actions, env_ids=None):
        """Starts the given environments (all by default) on one step each."""
        self._need_open()
        ids = self._ids(env_ids)
        actions = list(actions) if not isinstance(actions, np.ndarray) else actions
        if len(actions) != len(ids):
            raise ValueError(f"{len(ids)} actions are needed, one per environment; "
                             f"{len(actions)} were given.")
        busy = self._pending.intersection(ids)
        if busy:
            raise Error(f"Environment {min(busy)} has a step in flight: recv() it first.")
        for i, action in zip(ids, actions):
            self._conns[i].send(("step", np.asarray(action) if not np.isscalar(action)
                                 else action))
        self._pending.update(ids)
        self._sent_at = time.monotonic()

    def recv(self):
        """The first batch_size environments to finish (or all in flight, if fewer):
        (obs, rewards, terminated, truncated, info) with info['env_id'] naming them."""
        self._need_open()
        if not self._pending:
            raise Error("No step is in flight: send() actions first.")
        want = min(self.batch_size, len(self._pending))
        waiting = {self._conns[i]: i for i in self._pending}
        done = []
        deadline = time.monotonic() + self.timeout
        while len(done) < want:
            left = deadline - time.monotonic()
            ready = mp.connection.wait(list(waiting), timeout=max(0.0, left))
            if not ready:
                late = sorted(waiting.values())
                self._fail(f"Environment worker {late[0]} did not answer within "
                           f"{self.timeout:g} s.")
            for conn in ready:
                if len(done) < want:
                    i = waiting.pop(conn)
                    done.append((i, self._receive(i, conn)))
        ids = [i for i, _ in done]
        self._pending.difference_update(ids)
        for _, answer in done:
            if answer[0] == "error":
                _raise(answer[1], answer[2])
        answers = [a for _, a in done]
        return (self._obs[ids].copy(),
                np.array([a[1] for a in answers], dtype=np.float64),
                np.array([a[2] for a in answers], dtype=bool),
                np.array([a[3] for a in answers], dtype=bool),
                _batch_info([a[4] for a in answers], len(ids), ids))

    def step(self, actions):
        """One step of every environment; results in environment order."""
        self._need_open()
        if self._pending:
            raise Error("Call recv() for the actions sent before stepping all.")
        ids = list(range(self.num_envs))
        self.send(actions)
        answers = self._gather(ids, self.timeout)
        obs = self._obs.copy() if self.copy else self._obs
        return (obs,
                np.array([a[1] for a in answers], dtype=np.float64),
                np.array([a[2] for a in answers], dtype=bool),
                np.array([a[3] for a in answers], dtype=bool),
                _batch_info([a[4] for a in answers], self.num_envs, ids))

    def render(self):
        return None

    def close(self, kill=False):
        if self._closed:
            return
        self._closed = True
        for conn, p in zip(self._conns, self._procs):
            if not kill and p.is_alive():
                try:
                    conn.send(("close",))
                except (OSError, ValueError):
                    pass
        for p in self._procs:
            p.join(0.0 if kill else 2.0)
            if p.is_alive():
                p.kill()
                p.join(1.0)
        for conn in self._conns:
            conn.close()
        if self._shm is not None:
            self._shm.close()
            self._shm.unlink()
            self._shm = None

    @property
    def closed(self):
        return self._closed

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close(kill=True)
        except Exception:
            pass
