"""Ombrix for programs: the console, environments and reward files.

``Console`` drives the one console of this process; ``Env`` and ``VectorEnv`` are
environments with the method shapes of Gymnasium's ``Env`` and ``VectorEnv``.
"""
from ._ombrix import Console, Error, Rewards
from .env import Env, BUTTONS, DEFAULT_ACTIONS
from .integration import Integration
from .vector import VectorEnv, AUTORESET_MODES
from . import spaces

__all__ = ["Console", "Error", "Rewards", "Env", "VectorEnv", "Integration", "spaces",
           "BUTTONS", "DEFAULT_ACTIONS", "AUTORESET_MODES"]

spaces.register_with_gymnasium()
