#!/usr/bin/env python3
"""Tries to break palvo the way a hostile user or a careless content author would.

Three kinds of attack, each a fresh run of the real program:
  drive   hostile drive lines: bad bytes, huge and wrong-typed numbers, missing
          keys, unknown commands and components (every reply must be JSON);
  saved   saved values edited behind the game's back (wrong kinds, bad bytes,
          huge numbers, a store that is not a database), then a drive session;
  assets  a copy of the assets with files truncated, values of the wrong JSON
          type, huge numbers and deleted files, then --validate-assets and a
          short headless run.

A crash is a run killed by a signal (an abort, a sanitizer report, SIGSEGV), a
hang past the timeout, or a drive reply that is not JSON. A clean error exit is
fine: broken data is allowed to stop the game, not to crash it.

  tools/breakit.py --binary build/release/palvo            # the full run
  tools/breakit.py --binary build/asan/palvo --quick       # a minute or so, for CI

Exit status 1 when anything crashed; each crash is listed with what reproduces it.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(HERE), "assets")

COMMANDS = ["advance", "tap", "hold", "release", "joystick", "key", "press", "call", "get", "prefs",
            "restart", "state", "log", "screenshot"]
KEYS = ["frames", "seconds", "x", "y", "path", "name", "component", "op", "args", "field", "key", "set",
        "delete", "since", "file"]
COMPONENTS = ["GameManager", "Transform", "RectTransform", "Button", "Animator", "Rigidbody", "Nope", ""]

# Values that have broken parsers and casts before.
NASTY_NUMBERS = ["1e400", "-1e400", "1e300", "-1e300", "4294967297", "-4294967297", "9223372036854775808",
                 "2147483648", "-2147483649", "1e-400", "-0", "0.5", "3.4e38", "3.5e38"]
NASTY_VALUES = ['null', 'true', '[]', '{}', '[1e300]', '"x"', '""', '"\\u0000"', '"' + "a" * 5000 + '"',
                '[[[[[[[[[[]]]]]]]]]]', '{"a": {"b": {"c": 1}}}']
BAD_BYTES = [b"\xff", b"\xc3\x28", b"\xed\xa0\x80", b"\xf0\x28\x8c\x28", b"\x00", b"\xe2\x82"]


class Crash(Exception):
    pass


def value(rng):
    r = rng.random()
    if r < 0.4:
        return rng.choice(NASTY_NUMBERS)
    if r < 0.8:
        return rng.choice(NASTY_VALUES)
    return json.dumps(rng.choice(COMPONENTS + ["/", "a/b/c", "../../etc/passwd", "Canvas/Nope"]))


def hostile_line(rng):
    """One drive line: mostly well-formed commands with nasty fields, some plain garbage."""
    r = rng.random()
    if r < 0.1:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 40)))
    cmd = rng.choice(COMMANDS)
    fields = [f'"cmd": "{cmd}"']
    if cmd in ("call", "get"):
        fields.append(f'"component": {json.dumps(rng.choice(COMPONENTS))}')
    for _ in range(rng.randrange(0, 4)):
        fields.append(f'"{rng.choice(KEYS)}": {value(rng)}')
    line = ("{" + ", ".join(fields) + "}").encode()
    if r < 0.25:  # bad bytes inside a string
        cut = rng.randrange(len(line))
        line = line[:cut] + rng.choice(BAD_BYTES) + line[cut:]
    return line


def run(binary, args, stdin=b"", timeout=60, env=None):
    try:
        p = subprocess.run([binary] + args, input=stdin, capture_output=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        raise Crash(f"hung for more than {timeout} s")
    if p.returncode < 0:
        name = signal.Signals(-p.returncode).name
        tail = p.stderr.decode(errors="replace")[-1500:]
        raise Crash(f"killed by {name}\n{tail}")
    if b"ERROR: AddressSanitizer" in p.stderr or b"runtime error:" in p.stderr:
        raise Crash("sanitizer report\n" + p.stderr.decode(errors="replace")[-1500:])
    return p


def drive(binary, data_dir, lines, timeout=60):
    stdin = b"\n".join(lines) + b'\n{"cmd": "quit"}\n'
    p = run(binary, ["--drive", "--headless", "--seed", "7", "--data-dir", data_dir], stdin, timeout)
    replies = p.stdout.splitlines()
    for r in replies:
        try:
            json.loads(r.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            raise Crash(f"a reply is not JSON: {r[:200]!r}")
    return replies


def attack_drive(binary, rng, rounds, work):
    """Batches of hostile lines; a crashing batch is narrowed down to its line."""
    for n in range(rounds):
        lines = [hostile_line(rng) for _ in range(25)]
        # Lines never contain a newline of their own: one line, one command.
        lines = [l.replace(b"\n", b" ") for l in lines]
        data = os.path.join(work, f"drive{n}")
        try:
            drive(binary, data, lines)
        except Crash as e:
            for l in lines:
                try:
                    drive(binary, os.path.join(work, f"drive{n}_one"), [l])
                except Crash as one:
                    raise Crash(f"drive line {l!r}: {one}")
            raise Crash(f"drive batch {lines!r}: {e}")


def prefs_values(rng):
    """Rows for the prefs table: (kind, value) pairs of the wrong kind or range."""
    return rng.choice([
        (0, 2 ** 40), (0, -2 ** 40), (0, "twelve"), (0, 1.5), (1, "x"), (1, 1e308), (2, 12),
        (2, b"\xff\xfe bad bytes"), (2, "a" * 100000), (7, 1), (0, None),
    ])


def attack_saved(binary, rng, rounds, work):
    keys = ["games_played", "clevel", "coins", "SelectedSkin", "level_progress", "sound", "vibration",
            "language", "palvo_break"]
    for n in range(rounds):
        data = os.path.join(work, f"saved{n}")
        os.makedirs(data, exist_ok=True)
        drive(binary, data, [b'{"cmd": "advance", "frames": 5}'])  # a real store first
        db = os.path.join(data, "prefs.db")
        if rng.random() < 0.15:
            with open(db, "r+b") as f:  # damage the file itself
                f.seek(rng.randrange(max(1, os.path.getsize(db))))
                f.write(bytes(rng.randrange(256) for _ in range(64)))
        else:
            con = sqlite3.connect(db)
            try:
                con.execute("PRAGMA ignore_check_constraints=ON")
                for _ in range(rng.randrange(1, 5)):
                    kind, v = prefs_values(rng)
                    con.execute("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)",
                                (rng.choice(keys), kind, v))
                con.commit()
            except sqlite3.Error:
                pass
            finally:
                con.close()
        lines = [b'{"cmd": "advance", "seconds": 2}', b'{"cmd": "state"}', b'{"cmd": "log", "since": 0}']
        lines += [f'{{"cmd": "prefs", "key": "{k}"}}'.encode() for k in keys]
        try:
            drive(binary, data, lines)
        except Crash as e:
            raise Crash(f"saved values in {db}: {e}")


def mutate_json(rng, text):
    try:
        doc = json.loads("\n".join(l for l in text.splitlines() if not l.lstrip().startswith("//")))
    except ValueError:
        return text[: rng.randrange(len(text) + 1)]
    spots = []

    def walk(node, parent, key):
        spots.append((parent, key))
        if isinstance(node, dict):
            for k, v in node.items():
                walk(v, node, k)
        elif isinstance(node, list):
            for i, v in enumerate(node):
                walk(v, node, i)

    walk(doc, None, None)
    raws = {}
    for i in range(rng.randrange(1, 4)):
        parent, key = rng.choice(spots)
        if parent is None:
            continue
        marker = f"@@breakit{i}@@"
        parent[key] = marker
        raws[json.dumps(marker)] = value(rng)
    text = json.dumps(doc)
    for marker, raw in raws.items():
        text = text.replace(marker, raw, 1)
    return text


def attack_assets(binary, rng, rounds, work):
    files = []
    for root, _, names in os.walk(ASSETS):
        files += [os.path.relpath(os.path.join(root, n), ASSETS) for n in names]
    for n in range(rounds):
        copy = os.path.join(work, f"assets{n}")
        shutil.copytree(ASSETS, copy)
        done = []
        for _ in range(rng.randrange(1, 4)):
            rel = rng.choice(files)
            path = os.path.join(copy, rel)
            if not os.path.exists(path):
                continue
            r = rng.random()
            if r < 0.2:
                os.remove(path)
                done.append(f"deleted {rel}")
            elif r < 0.45 or not rel.endswith(".json"):
                size = os.path.getsize(path)
                with open(path, "r+b") as f:
                    f.truncate(rng.randrange(size + 1))
                done.append(f"truncated {rel}")
            else:
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                with open(path, "w", encoding="utf-8") as f:
                    f.write(mutate_json(rng, text))
                done.append(f"changed a value in {rel}")
        try:
            run(binary, ["--validate-assets", "--assets", copy])
            run(binary, ["--headless", "--frames", "120", "--seed", "7", "--assets", copy,
                         "--data-dir", os.path.join(work, f"assets{n}_data")], timeout=120)
        except Crash as e:
            raise Crash(f"assets with {', '.join(done)} (kept in {copy}): {e}")
        shutil.rmtree(copy)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True)
    ap.add_argument("--quick", action="store_true", help="a short run for CI")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--rounds", type=int, default=None, help="rounds of each attack")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rounds = args.rounds or (10 if args.quick else 60)
    work = tempfile.mkdtemp(prefix="palvo_breakit_")
    crashes = []
    for name, attack in [("drive", attack_drive), ("saved", attack_saved), ("assets", attack_assets)]:
        rng = random.Random(f"{seed}-{name}")
        for r in range(rounds):
            sub = os.path.join(work, f"{name}{r}")
            os.makedirs(sub)
            try:
                attack(args.binary, rng, 1, sub)
            except Crash as e:
                crashes.append(f"[{name}] {e}")
        print(f"breakit: {name}: {rounds} round(s) done", flush=True)
    if crashes:
        print(f"breakit: {len(crashes)} crash(es) with --seed {seed}; work files in {work}")
        for c in crashes:
            print("---\n" + c)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print(f"breakit: no crashes (--seed {seed})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
