#!/usr/bin/env python3
"""A player bot: plays the real game executable through its automation driver.

It uses only what a finger does (joystick, tap) and what a player sees (tree, tappable,
where, save), never game code. From a fresh install it plays the tutorial battle: walks
into the sub-area, stands still so the character aims and fires, moves on, reaches the
exit elevator and claims the victory; then, in the lobby, opens a chest when one can be
opened and equips what it gives.

    player_bot.py GAME [--seed N] [--save-dir DIR] [--data-dir DIR] [--battles N] [--log FILE]

Exit status 0 when the plan was played to its end, 1 with a message on standard error
saying where and why when it could not go on, 2 when the game itself failed.
"""
import argparse
import json
import math
import subprocess
import sys

FPS = 60
STUCK_SECONDS = 30
BATTLE_SECONDS = 240


class BotStopped(Exception):
    pass


class Game:
    def __init__(self, argv, log):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL if log is None else log,
                                     text=True, bufsize=1)
        self.frame = 0

    def send(self, command):
        try:
            self.proc.stdin.write(command + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise BotStopped(f"the game exited (status {self.proc.wait()}) before '{command}'")
        line = self.proc.stdout.readline()
        if not line:
            raise BotStopped(f"the game exited (status {self.proc.wait()}) on '{command}'")
        answer = json.loads(line)
        if isinstance(answer, dict):
            if "error" in answer:
                raise BotStopped(f"'{command}' failed: {answer['error']}")
            if "frames" in answer:
                self.frame = answer["frames"]
        return answer

    def quit(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
        return self.proc.wait(timeout=60)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def tappable(self):
        return [w["path"] for w in self.send("tappable")["tappable"]]

    def where(self, path):
        return self.send(f"where {path}")["where"]


def active_nodes(nodes, prefix=""):
    """(path, node) for every active node of the tree."""
    for node in nodes:
        if not node.get("activeInHierarchy", node.get("active", True)):
            continue
        path = f"{prefix}/{node['name']}" if prefix else node["name"]
        yield path, node
        yield from active_nodes(node.get("children", []), path)


def first(paths, *fragments):
    for p in paths:
        if all(f in p for f in fragments):
            return p
    return None


class Bot:
    def __init__(self, game, say):
        self.g = game
        self.say = say
        self.where_am_i = "start-up"

    def stop(self, why):
        raise BotStopped(f"at frame {self.g.frame}, {self.where_am_i}: {why}")

    def wait_for(self, what, test, seconds):
        for _ in range(int(seconds * FPS / 10)):
            found = test()
            if found:
                return found
            self.g.send("frames 10")
        self.stop(f"{what} did not appear within {seconds} s")

    def in_battle(self):
        """The character and the current sub-area's exit elevator, while the joystick is up."""
        character = exit_ = None
        joystick = False
        for path, node in active_nodes(self.g.send("tree")):
            if path == "Game/BattleCanvas/Controls/Joystick":
                joystick = True
            if path == "Game/Battle/Character" and "PlayerController" in node["components"]:
                character = path
            if path.startswith("Game/Battle/Level/") and path.endswith("/ElevatorExit") \
                    and "Elevator" in node["components"]:
                exit_ = path
        return (character, exit_) if character and exit_ and joystick else None

    def end_popup(self):
        shown = self.g.tappable()
        return first(shown, "PopupCanvas/Victory", "ClaimButton") or \
            first(shown, "PopupCanvas/GameOver", "ClaimButton")

    def play_battle(self):
        self.where_am_i = "entering the battle"
        character, exit_ = self.wait_for("the battle's character and exit elevator",
                                         self.in_battle, 20)
        self.where_am_i = f"battle sub-area {exit_.split('/')[3]}"
        self.say(self.where_am_i)
        last_pos, last_moved = None, self.g.frame
        start = self.g.frame
        while self.g.frame - start < BATTLE_SECONDS * FPS:
            popup = self.end_popup()
            if popup:
                won = "Victory" in popup
                self.say(f"battle {'won' if won else 'lost'} at frame {self.g.frame}")
                self.g.send(f"tap {popup}")
                return won
            now = self.in_battle()
            if not now:
                # Between sub-areas or riding an elevator: let it play.
                self.g.send("frames 30")
                continue
            if now[1] != exit_:
                character, exit_ = now
                self.where_am_i = f"battle sub-area {exit_.split('/')[3]}"
                self.say(self.where_am_i)
                last_pos, last_moved = None, self.g.frame
            pos = self.g.where(character)
            target = self.g.where(exit_)
            dx, dz = target[0] - pos[0], target[2] - pos[2]
            if last_pos is None or math.dist((pos[0], pos[2]), last_pos) > 0.3:
                last_pos, last_moved = (pos[0], pos[2]), self.g.frame
            elif self.g.frame - last_moved > STUCK_SECONDS * FPS:
                self.stop(f"the character has not moved for {STUCK_SECONDS} s at "
                          f"({pos[0]:.1f}, {pos[2]:.1f}); the exit is at "
                          f"({target[0]:.1f}, {target[2]:.1f}) and stays shut")
            length = math.hypot(dx, dz)
            if length < 0.05:
                self.g.send("frames 30")
                continue
            # Walk a stretch toward the exit, then stand still so the character aims and fires.
            self.g.send(f"joystick {dx / length:.3f} {dz / length:.3f} 40")
            self.g.send("frames 50")
        self.stop(f"the battle did not end within {BATTLE_SECONDS} s")

    def lobby(self):
        self.where_am_i = "lobby"
        shown = self.wait_for(
            "the lobby's battle button",
            lambda: (lambda s: s if first(s, "LobbyCanvas/BattleButton") else None)(self.g.tappable()), 20)
        # A chest to open with the key the battle gave, then equip from the compare popup.
        chest = next((p for p in shown if "Chest" in p and "LobbyCanvas" in p), None)
        if chest:
            self.where_am_i = f"lobby, chest {chest}"
            self.say(self.where_am_i)
            before = set(self.g.tappable())
            self.g.send(f"tap {chest}")
            self.g.send("frames 30")
            if not any("PopupCanvas" in p for p in set(self.g.tappable()) - before):
                self.say("the chest button opened nothing; no chest to open")
                return first(self.g.tappable(), "LobbyCanvas/BattleButton")
            for _ in range(20):
                self.g.send("frames 30")
                equip = first(self.g.tappable(), "Equip")
                if equip:
                    self.g.send(f"tap {equip}")
                    self.g.send("frames 30")
                    self.say("equipped")
                    break
            else:
                self.stop("no equip button within 10 s of opening the chest")
        return first(self.g.tappable(), "LobbyCanvas/BattleButton")

    def start(self):
        """A fresh install opens on the tutorial battle; a later save on the lobby."""
        def either():
            if self.in_battle():
                return "battle"
            button = first(self.g.tappable(), "LobbyCanvas/BattleButton")
            return button
        found = self.wait_for("the battle or the lobby's battle button", either, 20)
        if found != "battle":
            self.say("lobby: battle")
            self.g.send(f"tap {found}")

    def run(self, battles):
        won = lost = 0
        self.start()
        for i in range(battles):
            if self.play_battle():
                won += 1
            else:
                lost += 1
                if "tutorial" in self.where_am_i:
                    self.stop("the tutorial battle was lost")
            button = self.lobby()
            if i + 1 < battles:
                if not button:
                    self.stop("no battle button")
                self.g.send(f"tap {button}")
        return won, lost


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--save-dir")
    ap.add_argument("--data-dir")
    ap.add_argument("--battles", type=int, default=1)
    ap.add_argument("--log", help="the game's standard error goes here")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    argv = [args.game, "--headless", "--seed", str(args.seed), "--automation", "-"]
    if args.save_dir:
        argv += ["--save-dir", args.save_dir]
    if args.data_dir:
        argv += ["--data-dir", args.data_dir]
    log = open(args.log, "w") if args.log else None
    say = (lambda m: None) if args.quiet else (lambda m: print(f"bot: {m}", flush=True))
    game = Game(argv, log)
    try:
        won, lost = Bot(game, say).run(args.battles)
    except BotStopped as e:
        print(f"bot stopped {e}", file=sys.stderr)
        game.kill()
        return 1
    except (json.JSONDecodeError, OSError) as e:
        print(f"bot: the game answered badly: {e}", file=sys.stderr)
        game.kill()
        return 2
    rc = game.quit()
    print(f"bot: done, seed {args.seed}: {won} won, {lost} lost, game exit {rc}", flush=True)
    return 0 if rc == 0 else 2


if __name__ == "__main__":
    sys.exit(main())
