#!/usr/bin/env python3
"""A player bot: plays the real game executable through its automation driver.

It uses only what a finger does (joystick, tap) and what a player sees (tree, tappable,
where, inspect, text, save), never game code. From a fresh install it plays the tutorial
battle: walks into the sub-area, stands still so the character aims and fires, moves on,
reaches the exit elevator and claims the victory; then, in the lobby, opens a chest when one
can be opened and equips what it gives. Battles after that: it stands and fires at what comes
within reach, walks on when a wall hides the enemy, steps out of the melee boss's punches (the
tornado, which outruns it, it stands through firing), and watches the rewarded ads a player
would (revive, more time, medkit, doubled rewards, keys when out of keys; with --grind it
waits for the ad for keys to come back and watches it again).

    player_bot.py GAME [--seed N] [--save-dir DIR] [--data-dir DIR] [--battles N] [--log FILE]
                       [--grind N] [--no-ads]

Exit status 0 when the plan was played to its end, 1 with a message on standard error
saying where and why when it could not go on, 2 when the game itself failed.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

FPS = 60
STUCK_SECONDS = 30
BATTLE_SECONDS = 240
# Keys pile up (offline keys, the shop); a visit opens this many chests and keeps the rest.
CHESTS_PER_VISIT = 10
# Out of keys, a visit watches the lobby's ad for keys (5 to 10) when it is offered; with
# --grind N up to N more, waiting for each (the ad rests a minute) up to KEY_AD_WAIT seconds.
KEY_AD_WAIT = 75
# After running into something the character turns this many degrees aside for a few pushes.
BLOCKED_TURN = 75
STAND_FRAMES = 12
# The melee boss's punch lands 0.35 s after its wind-up, in a sphere round where the character
# stood: seen within WATCH_FRAMES, a step of DODGE_FRAMES (two units) takes it out of most of them
# (shorter steps were measured to lose more fights).
WATCH_FRAMES = 2
DODGE_FRAMES = 30
# Nearer than this an enemy is within the weapons' reach: stand and fire.
ENGAGE_DISTANCE = 7.5
# Standing this long without the nearest enemy losing health, the character walks toward it.
HIT_PATIENCE = 2.0


# Commands that only look; a replay leaves them out.
READ_ONLY = {"tree", "tappable", "where", "inspect", "save", "text", "timing"}


def replay_screenshot(argv, played, save_copy, out):
    """Plays the same commands again in the window runner (offscreen) and photographs the end.

    The seed and the running device clock make the window run the same game frame for frame."""
    work = tempfile.mkdtemp(prefix="bot-replay-")
    try:
        save = os.path.join(work, "save")
        shutil.copytree(save_copy, save)
        window = [a for a in argv if a != "--headless"]
        i = window.index("--save-dir") if "--save-dir" in window else None
        if i is not None:
            window[i + 1] = save
        else:
            window += ["--save-dir", save]
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(played + [f"screenshot {os.path.abspath(out)}", "quit"]) + "\n")
        window[window.index("-")] = script
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", XDG_DATA_HOME=os.path.join(work, "data"))
        subprocess.run(window, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=600)
        return os.path.exists(out)
    except (OSError, subprocess.SubprocessError):
        return False
    finally:
        shutil.rmtree(work, ignore_errors=True)


class BotStopped(Exception):
    pass


class Game:
    def __init__(self, argv, log):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL if log is None else log,
                                     text=True, bufsize=1)
        self.frame = 0
        self.played = []  # the commands that change the game, for a replay

    def send(self, command):
        if command.split(" ", 1)[0] not in READ_ONLY:
            self.played.append(command)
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

    def rss_mb(self):
        """The game's resident memory in MB (0 where /proc cannot tell)."""
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return round(int(line.split()[1]) / 1024, 1)
        except OSError:
            pass
        return 0

    def tappable(self):
        return [w["path"] for w in self.send("tappable")["tappable"]]

    def rect(self, path):
        return next((w["rect"] for w in self.send("tappable")["tappable"] if w["path"] == path), None)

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


def indexed_nodes(nodes, prefix=""):
    """(path, node) for every active node; a name that several siblings share gets "#N" (its
    place among them, from 0), which where and inspect understand."""
    seen = {}
    counts = {}
    for node in nodes:
        counts[node["name"]] = counts.get(node["name"], 0) + 1
    for node in nodes:
        name = node["name"]
        i = seen.get(name, 0)
        seen[name] = i + 1
        if not node.get("activeInHierarchy", node.get("active", True)):
            continue
        segment = f"{name}#{i}" if counts[name] > 1 else name
        path = f"{prefix}/{segment}" if prefix else segment
        yield path, node
        yield from indexed_nodes(node.get("children", []), path)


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
        self.items = 0
        self.paid = {}
        self.loaded = None
        self.rss_start = 0
        self.boss_seen = False
        self.countdown = False
        self.revives = 0
        self.upgrades = 0
        self.offers = {}
        self.bosses = 0
        self.on_started = lambda: None
        self.claimed = {}
        self.broken = 0
        self.won = self.lost = 0
        self.dodges = 0
        self.ads = True
        self.grind = 0
        self.ads_watched = 0
        self.enemies = []
        self.boss = None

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
        """The character and the current sub-area's exit elevator, while the joystick is up; also
        notes the living enemies and the boss (self.enemies, self.boss)."""
        character = exit_ = boss = None
        joystick = bar = False
        self.countdown = False
        self.exit_open = False
        enemies = []
        for path, node in indexed_nodes(self.g.send("tree")):
            comps = node["components"]
            if path.startswith("Game/Battle") and "EnemyBossHealth" in comps:
                self.boss_seen = True
                if "engine::CapsuleCollider" not in node.get("disabled", []):
                    boss = path.rsplit("/", 1)[0]
            if "BossHealthBar" in comps:
                bar = True
            if path == "Game/BattleCanvas/Header/Timer":
                self.countdown = True
            if path == "Game/BattleCanvas/Controls/Joystick":
                joystick = "engine::ui::Joystick" not in node.get("disabled", [])
            if path == "Game/Battle/Character" and "PlayerController" in comps:
                character = path
            if path.startswith("Game/Battle/Level/") and path.endswith("/ElevatorExit") \
                    and "Elevator" in comps:
                exit_ = path
            # The exit's door is open once its closed collider is off (the kill target is met).
            if path.startswith("Game/Battle/Level/") and path.endswith("/ElevatorExit/ClosedCollider"):
                self.exit_open = "engine::BoxCollider" in node.get("disabled", [])
            if path.startswith("Game/Battle/Level/") and "EnemyShooter" in comps:
                health = next((c for c in node.get("children", []) if c["name"] == "Health"), None)
                if health and "engine::CapsuleCollider" not in health.get("disabled", []):
                    enemies.append((path, node["name"]))
        # The boss while its health bar shows.
        self.boss = boss if bar else None
        self.enemies = enemies
        return (character, exit_) if character and exit_ and joystick else None

    def threats(self, me):
        """The living enemies (and the boss) as (distance, position, path), nearest first; notes
        whether the melee boss is near and winding up a punch (self.boss_near, self.punch)."""
        out = []
        self.punch = self.boss_near = False
        for path, _ in self.enemies:
            p = self.g.where(path)
            out.append((math.hypot(p[0] - me[0], p[2] - me[2]), p, path))
        if self.boss:
            p = self.g.where(self.boss)
            d = math.hypot(p[0] - me[0], p[2] - me[2])
            if self.boss.rsplit("/", 1)[-1] == "Melee":
                state = {}
                for c in self.g.send(f"inspect {self.boss}").get("components", []):
                    if c.get("type") == "MeleeBoss":
                        state = c
                # The tornado outruns the character and strikes all round: no dodging it.
                tornado = bool(state.get("tornado"))
                # A punch lands where the character stood when the boss wound it up.
                self.punch = bool(state.get("weaponAttacking")) and not tornado
                self.boss_near = not tornado and d < 4.0
                if os.environ.get("BOT_DEBUG"):
                    self.say(f"boss {state.get('state')}{' tornado' if tornado else ''} "
                             f"at ({p[0]:.1f}, {p[2]:.1f}), health {self.health_of(self.boss)}")
            out.append((d, p, self.boss))
        out.sort(key=lambda t: t[0])
        return out

    def move(self, dx, dz, frames, pos):
        """Push the joystick from pos; the next look tells whether the character got far. After
        running into something the way is turned aside for a few pushes."""
        if self.turning > 0:
            self.turning -= 1
            turn = math.radians(BLOCKED_TURN) * self.circle
            c, s = math.cos(turn), math.sin(turn)
            dx, dz = dx * c - dz * s, dx * s + dz * c
        self.g.send(f"joystick {dx:.3f} {dz:.3f} {frames}")
        self.last_move = ((pos[0], pos[2]), frames)

    def health_of(self, path):
        for c in self.g.send(f"inspect {path}/Health").get("components", []):
            if "current" in c:
                return c["current"]
        return None

    def hitting(self, path):
        """Whether standing still pays: the nearest enemy lost health within the last
        HIT_PATIENCE seconds of standing (a wall may hide it from the character's aim)."""
        hp = self.health_of(path)
        if self.aim is None or self.aim[0] != path or hp != self.aim[1]:
            self.aim = (path, hp, self.g.frame)
            return True
        if self.g.frame - self.aim[2] < HIT_PATIENCE * FPS:
            return True
        # Nothing happened: walk toward it for a while, then try again.
        self.aim = (path, hp, self.g.frame - (HIT_PATIENCE - 1.0) * FPS)
        return False

    def check_blocked(self, pos):
        """When the last push hardly moved the character it ran into something: turn aside, and
        circle the other way if it was turning already."""
        if not self.last_move:
            return
        (x, z), frames = self.last_move
        self.last_move = None
        self.aim = None
        self.stalls = 0
        self.dodged = -10000
        self.punch = self.boss_near = False
        if math.hypot(pos[0] - x, pos[2] - z) < 0.35 * 4.0 * frames / FPS:
            if self.turning > 0:
                self.circle = -self.circle
            self.turning = 4
            self.blocked += 1

    def end_popup(self):
        shown = self.g.tappable()
        for panel in ("PopupCanvas/Victory", "PopupCanvas/GameOver"):
            for button in ("ClaimButton", "ContinueButton"):
                found = first(shown, panel, button)
                if found:
                    return found
        return None

    def balances(self):
        """The saved balances; None for one not saved yet (a fresh install's bank defaults)."""
        return {k: self.g.send(f"save {k}").get("value") for k in ("money", "keys", "premium")}

    def claim(self, button):
        """Press the end panel's button; the bank must pay what the panel shows."""
        panel = button.split("/Buttons/")[0]
        shown = {}
        for path, node in active_nodes(self.g.send("tree")):
            parts = path.split("/")
            if path.startswith(panel + "/") and len(parts) > 2 and parts[-3] == "RewardIcons" \
                    and parts[-1] == "Value":
                shown[parts[-2].lower()] = int(self.g.send(f"text {path}")["text"] or 0)
        before = self.balances()
        ad = first(self.g.tappable(), panel + "/", "AdButton") if self.ads and any(shown.values()) else None
        times = 1
        if ad:
            # The ad doubles what the panel pays.
            self.tap(ad)
            if not self.wait_gone(panel, 10):
                self.stop("the end panel stayed open after its ad")
            times = 2
            self.ads_watched += 1
        else:
            self.tap(button)
        self.g.send("frames 30")
        after = self.balances()
        for k in after:
            if before[k] is None:
                continue
            if after[k] - before[k] != shown.get(k, 0) * times:
                self.stop(f"the end panel showed {shown}{' doubled' if ad else ''} but the bank went "
                          f"from {before} to {after}")
        self.say(f"claimed {shown}{' twice (ad)' if ad else ''}")
        for k, v in shown.items():
            if k in after:  # the chest level-up shows on the panel but is not paid into the bank
                self.paid[k] = self.paid.get(k, 0) + v * times

    def offer(self):
        """A second-chance offer (revive, more time, a medkit): pay with diamonds when they cover a
        revive or more time, else watch the ad (unless ads are off), else say no thanks.
        True when one was answered."""
        shown = self.g.tappable()
        no = first(shown, "PayAdNoPopup", "NoThanksButton")
        ad = first(shown, "PayAdNoPopup", "AdButton")
        pay = first(shown, "PayAdNoPopup", "PayButton")
        if not (no or ad or pay):
            return False
        panel = (no or ad or pay).rsplit("/", 1)[0]
        title = self.g.send(f"text {panel}/Title").get("text", "")
        price = None
        if pay:
            digits = "".join(c for c in self.g.send(f"text {pay}/Price").get("text", "") if c.isdigit())
            price = int(digits) if digits else None
        diamonds = self.g.send("save premium").get("value") or 0
        second_chance = "DIED" in title or "TIME" in title
        if second_chance and pay and price is not None and diamonds >= price:
            self.say(f"offer '{title}': pay {price} of {diamonds} diamonds")
            before = diamonds
            self.tap(pay)
            self.g.send("frames 30")
            after = self.g.send("save premium").get("value") or 0
            if before - after != price:
                self.stop(f"the offer '{title}' cost {before - after} diamonds, not its price {price}")
            self.offers["paid"] = self.offers.get("paid", 0) + 1
            if "DIED" in title:
                self.revives += 1
        elif ad and self.ads:
            self.say(f"offer '{title}': watch the ad ({diamonds} diamonds, price {price})")
            self.tap(ad)
            if not self.wait_gone(panel, 10):
                self.stop(f"the offer '{title}' stayed open after its ad")
            self.offers["ad"] = self.offers.get("ad", 0) + 1
            self.ads_watched += 1
            if "DIED" in title:
                self.revives += 1
        elif no:
            self.say(f"offer '{title}': no thanks ({diamonds} diamonds, price {price})")
            self.tap(no)
            self.g.send("frames 30")
            self.offers["declined"] = self.offers.get("declined", 0) + 1
        else:
            # Its no-thanks button shows after a few seconds.
            self.g.send("frames 30")
        return True

    def wait_gone(self, prefix, seconds):
        for _ in range(int(seconds * FPS / 10)):
            if not any(p.startswith(prefix) for p in self.g.tappable()):
                return True
            self.g.send("frames 10")
        return False

    def play_battle(self):
        self.where_am_i = "entering the battle"
        self.boss_seen = False
        self.arrival = None
        self.circle = 1
        self.turning = 0
        self.blocked = 0
        self.last_move = None
        character, exit_ = self.wait_for("the battle's character and exit elevator",
                                         self.in_battle, 20)
        self.character = character
        self.where_am_i = f"battle sub-area {exit_.split('/')[3]}"
        self.say(self.where_am_i)
        last_pos, last_moved = None, self.g.frame
        start = self.g.frame
        while self.g.frame - start < BATTLE_SECONDS * FPS:
            popup = self.end_popup()
            if popup:
                won = "Victory" in popup
                self.say(f"battle {'won' if won else 'lost'} at frame {self.g.frame}")
                if won and self.boss_seen:
                    self.bosses += 1
                    self.say("boss beaten")
                self.claim(popup)
                return won
            if self.offer():
                last_pos, last_moved = None, self.g.frame
                self.arrival = None
                self.last_move = None
                continue
            now = self.in_battle()
            if not now:
                # Between sub-areas or riding an elevator: let it play.
                self.g.send("frames 30")
                continue
            if now[1] != exit_:
                self.arrival = None
                self.last_move = None
                character, exit_ = now
                self.character = character
                self.where_am_i = f"battle sub-area {exit_.split('/')[3]}"
                self.say(self.where_am_i)
                last_pos, last_moved = None, self.g.frame
            pos = self.g.where(character)
            self.check_blocked(pos)
            if self.arrival is None:
                self.arrival = (pos[0], pos[2])
            target = self.g.where(exit_)
            centre = ((target[0] + self.arrival[0]) / 2, (target[2] + self.arrival[1]) / 2)
            if last_pos is None or math.dist((pos[0], pos[2]), last_pos) > 0.3:
                last_pos, last_moved = (pos[0], pos[2]), self.g.frame
            elif self.g.frame - last_moved > STUCK_SECONDS * FPS and (
                    self.exit_open or not (self.enemies or self.boss)):
                self.stop(f"the character has not moved for {STUCK_SECONDS} s at "
                          f"({pos[0]:.1f}, {pos[2]:.1f}); the exit is at "
                          f"({target[0]:.1f}, {target[2]:.1f}) and stays shut")
            threats = self.threats(pos)
            if os.environ.get("BOT_DEBUG") and threats:
                health = self.g.send("text Game/Battle/Character/HealthBar/Value").get("text")
                self.say(f"at ({pos[0]:.1f}, {pos[2]:.1f}), health {health}, enemies " + ", ".join(
                    f"{t[2].rsplit('/', 1)[-1]} {t[0]:.1f} away" for t in threats[:4]))
            # The melee boss winds up a punch: step aside before it lands (once a punch).
            if self.punch and self.g.frame - self.dodged > DODGE_FRAMES + 10:
                b = next(t for t in threats if t[2] == self.boss)
                d = max(b[0], 1e-3)
                ax, az = (pos[0] - b[1][0]) / d, (pos[2] - b[1][2]) / d
                # Back and to the side, toward the middle of the sub-area.
                sx, sz = -az, ax
                if (centre[0] - pos[0]) * sx + (centre[1] - pos[2]) * sz < 0:
                    sx, sz = -sx, -sz
                dx, dz = ax + sx, az + sz
                n = math.hypot(dx, dz) or 1.0
                self.move(dx / n, dz / n, DODGE_FRAMES, pos)
                self.dodged = self.g.frame
                self.dodges += 1
                last_moved = self.g.frame
                continue
            nearest = threats[0] if threats else None
            if nearest and self.exit_open and nearest[0] >= ENGAGE_DISTANCE:
                # The door is open: walk out. An enemy left standing far off (the kill target
                # may be less than all of them) can be behind walls the bot cannot find a way round.
                nearest = None
            goal = nearest[1] if nearest else target
            if nearest and nearest[0] < ENGAGE_DISTANCE:
                if self.hitting(nearest[2]):
                    # Something to shoot at: stand and let the character aim and fire (looking
                    # more often while the melee boss is near, to see its punches coming).
                    self.g.send(f"frames {WATCH_FRAMES if self.boss_near else STAND_FRAMES}")
                    last_moved = self.g.frame
                    continue
                # A wall between: go on toward the exit (the way the sub-area opens up), and
                # every other time straight at the enemy.
                self.stalls += 1
                if self.stalls % 2 == 1:
                    goal = target
            dx, dz = goal[0] - pos[0], goal[2] - pos[2]
            length = math.hypot(dx, dz)
            if length < 0.05:
                # At the shut exit: stand and fire; a running countdown settles it either way.
                if self.countdown:
                    last_moved = self.g.frame
                self.g.send("frames 30")
                continue
            # Walk a stretch toward the enemy or the exit, then stand still so the character
            # aims and fires.
            self.move(dx / length, dz / length, 30, pos)
            self.g.send("frames 20")
        self.stop(f"the battle did not end within {BATTLE_SECONDS} s")

    def hand_target(self, nodes=None):
        """What the tutorial's pointing hand shows: the tappable widget the hand sits on."""
        nodes = nodes if nodes is not None else list(active_nodes(self.g.send("tree")))
        hand = next((p for p, n in nodes if "HandAnimated" in n["components"]), None)
        if not hand:
            return None
        shown = self.g.tappable()
        path = hand
        while "/" in path:
            path = path.rsplit("/", 1)[0]
            if path in shown:
                return path
        return None

    def tap(self, path):
        """Tap a widget once it has stopped moving (popups scale in); say whether it was hit."""
        rect = self.g.rect(path)
        for _ in range(30):
            self.g.send("frames 5")
            now = self.g.rect(path)
            if now == rect:
                break
            rect = now
        if rect is None:
            self.stop(f"{path} went away before it could be tapped")
        if not self.g.send(f"tap {path}").get("hit"):
            self.stop(f"the tap on {path} did not reach it")

    def compare_popup(self):
        """Equip the new item when it is worth more than the worn one (or the slot is empty)."""
        shown = self.g.tappable()
        equip = first(shown, "CurrentGearCanvas", "EquipButton")
        if not equip:
            return False
        drop = first(shown, "CurrentGearCanvas", "BreakButton")
        power = ""
        for path, node in active_nodes(self.g.send("tree")):
            if path.endswith("Obtained/Power/Value"):
                power = self.g.send(f"text {path}")["text"]
        better = drop is None or not power.strip().startswith("-")
        self.tap(equip if better else drop)
        self.g.send("frames 30")
        # Equipping over a better item, or breaking one, may ask first.
        sure = first(self.g.tappable(), "Yes")
        if sure:
            self.tap(sure)
            self.g.send("frames 30")
        self.items += 1
        self.broken += 0 if better else 1
        self.say(f"chest {self.items}: {'equipped' if better else 'broken'}"
                 f"{' (' + power.strip() + ')' if power.strip() else ''}, "
                 f"keys left {self.g.send('save keys').get('value')}")
        return True

    def open_chest(self, chest):
        self.tap(chest)
        # The loot box plays, then the compare popup shows the new item.
        self.wait_for("the compare popup's equip button after opening a chest",
                      lambda: first(self.g.tappable(), "CurrentGearCanvas", "EquipButton"), 10)
        self.compare_popup()

    def claim_in(self, opener, popup, claim_fragments, close):
        """Open a lobby panel, press every claim button it offers, close it; the count pressed."""
        shown = self.g.tappable()
        if not any(popup in p for p in shown):
            if opener not in shown:
                return 0
            self.tap(opener)
            self.g.send("frames 30")
        pressed = 0
        for _ in range(10):
            button = first(self.g.tappable(), popup, *claim_fragments)
            if not button:
                break
            self.tap(button)
            self.g.send("frames 30")
            pressed += 1
        closer = first(self.g.tappable(), popup, close)
        if closer:
            self.tap(closer)
            self.g.send("frames 30")
        return pressed

    def claims(self):
        """What waits to be claimed: offline keys, finished daily quests, free shop sections."""
        for name, opener, popup, fragments, close in (
                ("offline keys", "Game/LobbyCanvas/OfflineKeysButton", "OfflineKeysPopup",
                 ("CanClaim/ClaimButton",), "CloseButton"),
                ("daily quest", "Game/LobbyCanvas/DailyQuestButton", "DailyQuestPopup",
                 ("ClaimButton",), "CloseButton"),
                ("free shop section", "Game/LobbyCanvas/ShopButton", "ShopCanvas",
                 ("Free/ClaimButton",), "ShopCanvas/CloseButton")):
            self.where_am_i = f"lobby, claiming {name}s"
            before = self.balances()
            n = self.claim_in(opener, popup, fragments, close)
            if n:
                after = self.balances()
                self.claimed[name] = self.claimed.get(name, 0) + n
                for k in after:
                    if after[k] is not None:
                        self.paid[k] = self.paid.get(k, 0) + after[k] - (before[k] or 0)
                self.say(f"claimed {n} {name}{'s' if n > 1 else ''}: {before} -> {after}")

    def drop_chance_upgrade(self, shown):
        """In the drop-chance panel: start the upgrade when the money allows it."""
        upgrade = first(shown, "DropChancePopup", "RootUpgrade/UpgradeButton")
        if not upgrade:
            return False
        price = None
        for path, node in active_nodes(self.g.send("tree")):
            if "DropChancePopup" in path and path.endswith("/Price/Value"):
                digits = "".join(c for c in self.g.send(f"text {path}").get("text", "") if c.isdigit())
                price = int(digits) if digits else None
        money = self.g.send("save money").get("value") or 0
        if price is None or money < price:
            return False
        self.tap(upgrade)
        self.g.send("frames 30")
        spent = money - (self.g.send("save money").get("value") or 0)
        if spent != price:
            self.stop(f"the drop-chance upgrade cost {spent} money, not its price {price}")
        self.upgrades += 1
        self.say(f"drop-chance upgrade started for {price} money")
        return True

    def lobby(self):
        """Plays the lobby until its battle button is the next thing to press; returns that button."""
        self.where_am_i = "lobby"
        battle = "Game/LobbyCanvas/BattleButton"
        self.wait_for("the lobby", lambda: battle in self.g.tappable() or self.hand_target()
                      or first(self.g.tappable(), "PopupCanvas/"), 20)
        claimed = False
        opened = 0
        waited = 0
        key_ads = 0
        for _ in range(300 + 40 * self.grind):
            self.g.send("frames 10")
            hand = self.hand_target()
            if hand:
                # A tutorial step: press what the hand shows.
                self.where_am_i = f"lobby tutorial, the hand on {hand}"
                if hand == battle:
                    self.say("tutorial: the hand shows the battle button")
                    return hand
                if hand.endswith("ChestButton"):
                    self.open_chest(hand)
                else:
                    self.say(f"tutorial: tap {hand}")
                    self.tap(hand)
                    self.g.send("frames 30")
                continue
            self.where_am_i = "lobby"
            if self.compare_popup():
                continue
            shown = self.g.tappable()
            if not claimed and (battle in shown or first(shown, "OfflineKeysPopup")):
                # The lobby's one-second tick counts the keys earned while the game was closed.
                self.g.send("frames 90")
                claimed = True
                self.claims()
                continue
            if battle not in shown:
                # Something is in front of the lobby: a popup to close, or an animation playing.
                if waited % 30 == 29:
                    self.say(f"lobby: waiting; tappable now: {shown}")
                waited += 1
                closer = first(shown, "PopupCanvas/", "CloseButton") or \
                    first(shown, "PopupCanvas/", "NotMuchButton") or \
                    first(shown, "PopupCanvas/", "NoThanksButton")
                if closer and "DropChancePopup" in closer and self.drop_chance_upgrade(shown):
                    continue
                if closer:
                    self.say(f"lobby: closing {closer}")
                    self.tap(closer)
                continue
            chest = first(shown, "LobbyCanvas/ChestButton")
            keys = self.g.send("save keys").get("value") or 0
            if chest and opened < CHESTS_PER_VISIT * (1 + key_ads) and keys > 0:
                opened += 1
                self.where_am_i = "lobby, opening a chest"
                self.open_chest(chest)
                continue
            # Out of keys: the lobby's ad for keys when it is offered; with --grind, waiting
            # for it to be offered again, up to that many more times.
            if keys == 0 and self.ads and key_ads <= self.grind and self.keys_for_ad(shown, key_ads > 0):
                key_ads += 1
                continue
            return battle
        self.stop("the lobby never came back to its battle button")

    def keys_for_ad(self, shown, wait):
        """Out of keys: watch the lobby's ad for keys; with wait, wait for it to be offered (it
        rests a minute after each one) up to KEY_AD_WAIT seconds. True when it paid."""
        self.where_am_i = "lobby, watching an ad for keys"
        button = "Game/LobbyCanvas/OutOfKeysAdButton/AdButton"
        for _ in range(KEY_AD_WAIT // 5 if wait else 0):
            if button in shown:
                break
            self.g.send(f"frames {5 * FPS}")
            shown = self.g.tappable()
        if button not in shown:
            return False
        before = self.g.send("save keys").get("value") or 0
        self.tap(button)
        got = 0
        for _ in range(60):
            self.g.send("frames 10")
            got = (self.g.send("save keys").get("value") or 0) - before
            if got > 0:
                break
        if got <= 0:
            self.stop("the ad for keys paid no keys")
        self.ads_watched += 1
        self.paid["keys"] = self.paid.get("keys", 0) + got
        self.claimed["keys for an ad"] = self.claimed.get("keys for an ad", 0) + 1
        self.say(f"watched an ad for {got} keys")
        return True

    def start(self):
        """A fresh install opens on the tutorial battle; a later save on the lobby."""
        def either():
            if self.in_battle():
                return "battle"
            shown = self.g.tappable()
            if first(shown, "LobbyCanvas/BattleButton") or first(shown, "PopupCanvas/") \
                    or self.hand_target():
                return "lobby"
            return None
        found = self.wait_for("the battle or the lobby", either, 20)
        self.loaded = {k: self.g.send(f"save {k}").get("value")
                       for k in ("money", "keys", "premium", "world", "areaIndex", "trainingProgress")}
        self.rss_start = self.g.rss_mb()
        self.on_started()
        if found == "lobby":
            self.tap(self.lobby())

    def run(self, battles, until_boss=False):
        self.start()
        for i in range(battles):
            if self.play_battle():
                self.won += 1
            else:
                self.lost += 1
                if "tutorial" in self.where_am_i:
                    self.stop("the tutorial battle was lost")
            button = self.lobby()
            if until_boss and self.bosses:
                break
            if i + 1 < battles:
                if not button:
                    self.stop("no battle button")
                self.tap(button)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--save-dir")
    ap.add_argument("--data-dir")
    ap.add_argument("--battles", type=int, default=1)
    ap.add_argument("--clock", help="start the device clock at this YYYY-MM-DDTHH:MM:SS and run it "
                                    "with the frames, so that a seed replays exactly")
    ap.add_argument("--until-boss", action="store_true",
                    help="end the run once a boss is beaten (at most --battles battles)")
    ap.add_argument("--no-ads", action="store_true",
                    help="never watch a rewarded ad (offers are paid with diamonds or declined)")
    ap.add_argument("--grind", type=int, default=0, metavar="N",
                    help="each lobby visit, when out of keys, watch up to N more ads for keys "
                         "(waiting for the ad to be offered again) and open the chests they pay")
    ap.add_argument("--log", help="the game's standard error goes here")
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--report", help="write what the run did here as JSON (also when it stopped)")
    ap.add_argument("--stop-screenshot", metavar="PNG",
                    help="when the bot stops, replay the run in the window runner (offscreen) "
                         "and write its last frame here; needs --save-dir")
    args = ap.parse_args()
    save_copy = None
    if args.stop_screenshot and args.save_dir:
        save_copy = tempfile.mkdtemp(prefix="bot-save-")
        shutil.copytree(args.save_dir, save_copy, dirs_exist_ok=True)
    argv = [args.game, "--headless", "--seed", str(args.seed), "--automation", "-"]
    if args.save_dir:
        argv += ["--save-dir", args.save_dir]
    if args.data_dir:
        argv += ["--data-dir", args.data_dir]
    if args.clock:
        argv += ["--clock", args.clock]
    log = open(args.log, "w") if args.log else None
    say = (lambda m: None) if args.quiet else (lambda m: print(f"bot: {m}", flush=True))
    game = Game(argv, log)
    bot = Bot(game, say)
    bot.ads = not args.no_ads
    bot.grind = 0 if args.no_ads else args.grind
    report = {"seed": args.seed}

    def write_report(**more):
        report.update(won=bot.won, lost=bot.lost, bosses=bot.bosses, chests=bot.items,
                      broken=bot.broken, paid=bot.paid, claimed=bot.claimed, frames=game.frame,
                      loaded=bot.loaded, rss_start=bot.rss_start, revives=bot.revives, upgrades=bot.upgrades,
                      offers=bot.offers, ads=bot.ads_watched, dodges=bot.dodges, **more)
        if args.report:
            with open(args.report, "w") as f:
                json.dump(report, f)

    # Written once the game has loaded its save too, so a run killed midway still tells it.
    bot.on_started = write_report
    try:
        bot.run(args.battles, args.until_boss)
    except BotStopped as e:
        print(f"bot stopped {e}", file=sys.stderr)
        write_report(stopped=str(e))
        game.kill()
        if save_copy:
            if replay_screenshot(argv, game.played, save_copy, args.stop_screenshot):
                print(f"bot: the screen where it stopped: {args.stop_screenshot}", file=sys.stderr)
            else:
                print("bot: no screenshot: the window run could not replay it", file=sys.stderr)
            shutil.rmtree(save_copy, ignore_errors=True)
        return 1
    except (json.JSONDecodeError, OSError) as e:
        print(f"bot: the game answered badly: {e}", file=sys.stderr)
        write_report(stopped=f"bad answer: {e}")
        game.kill()
        return 2
    rss_end = game.rss_mb()
    rc = game.quit()
    write_report(exit=rc, rss_end=rss_end)
    print(f"bot: done, seed {args.seed}: {bot.won} won, {bot.lost} lost, game exit {rc}", flush=True)
    return 0 if rc == 0 else 2


if __name__ == "__main__":
    sys.exit(main())
