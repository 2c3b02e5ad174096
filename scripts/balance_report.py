"""Reads the game's run reports and design tables for the balance tools (scripts/balance-run and
scripts/balance-plot). Standard library only.

Money over time comes from the report: `money_per_minute` (what was earned in each whole minute of
game time) with the prices of the levels in `purchases` taken off when they were bought. When the
minute series counts what customers paid (the ledger's `paid_by_customers`), the money includes what
still lies on the piles, which is the money a player walking by can pick up; when it counts what was
collected, it is the money in hand. Without a minute series the income is spread evenly over the run.
"""

import json
import os

TARGET_FIRST_S = 30.0
TARGET_GAP_S = 240.0
TARGET_ALL_FROM_S = 3600.0
TARGET_ALL_TO_S = 7200.0


class Tables:
    def __init__(self, content_dir):
        tables = os.path.join(content_dir, "tables")
        with open(os.path.join(tables, "TableFacility.json")) as f:
            rows = json.load(f)
        with open(os.path.join(tables, "TableFacilityUnlock.json")) as f:
            unlock_rows = json.load(f)
        self.price = {}
        self.top = {}
        for r in rows:
            key = (r["FacilityNo"], r["Lv"])
            if key in self.price:
                continue
            self.price[key] = r["Price"]
            self.top[r["FacilityNo"]] = max(self.top.get(r["FacilityNo"], 0), r["Lv"])
        self.conditions = {}
        for r in unlock_rows:
            key = (r["FacilityNo"], r["Lv"])
            if key in self.conditions:
                continue
            conds = []
            for n in ("01", "02"):
                no = r["UnlockConditionFacilityNo" + n]
                if no > 0:
                    conds.append((no, r["UnlockConditionFacilityLv" + n]))
            self.conditions[key] = conds
        self.levels = len(self.price)

    def on_offer(self, levels):
        """The payment zones open at these facility levels: (facility, level, price)."""
        offer = []
        for no, top in self.top.items():
            lv = levels.get(no, 0) + 1
            if lv > top or (no, lv) not in self.conditions:
                continue
            if all(levels.get(c, 0) >= need for c, need in self.conditions[(no, lv)]):
                offer.append((no, lv, self.price[(no, lv)]))
        return offer


def content_dir_of(report, fallback):
    d = report.get("content_dir")
    if d and os.path.isdir(os.path.join(d, "tables")):
        return d
    return fallback


def minute_amounts(report):
    """Money earned in each minute, and what it counts ("paid", "collected" or "even")."""
    ledger = report.get("money_ledger", {})
    series = report.get("money_per_minute")
    if isinstance(series, list) and series:
        amounts = [float(v if not isinstance(v, dict) else v.get("money", v.get("earned", 0))) for v in series]
        total = sum(amounts)
        if abs(total - ledger.get("paid_by_customers", -1)) < 0.5:
            return amounts, "paid"
        return amounts, "collected"
    seconds = max(float(report.get("game_seconds", 0)), 1.0)
    minutes = int(seconds // 60) + 1
    per = ledger.get("collected", 0) * 60.0 / seconds
    return [per] * minutes, "even"


class Run:
    def __init__(self, report, tables, exit_status=None):
        self.report = report
        self.tables = tables
        self.exit_status = exit_status
        self.seconds = float(report.get("game_seconds", 0))
        self.purchases = sorted(report.get("purchases", []), key=lambda p: p["t"])
        self.start = report.get("money_ledger", {}).get("start", 0)
        self.amounts, self.source = minute_amounts(report)
        self.prefix = [0.0]
        for a in self.amounts:
            self.prefix.append(self.prefix[-1] + a)

    def earned(self, t):
        m = int(t // 60)
        if m >= len(self.amounts):
            return self.prefix[-1]
        return self.prefix[m] + self.amounts[m] * (t - 60 * m) / 60.0

    def spent_before(self, t, inclusive=False):
        return sum(self.tables.price.get((p["facility"], p["lv"]), 0) for p in self.purchases
                   if p["t"] < t or (inclusive and p["t"] == t))

    def money(self, t, after_purchases=True):
        return self.start + self.earned(t) - self.spent_before(t, after_purchases)

    def series(self, step=10.0):
        """(t, money) points: every `step` seconds, and just before and after each purchase."""
        ts = set()
        t = 0.0
        while t <= self.seconds:
            ts.add(round(t, 3))
            t += step
        ts.add(self.seconds)
        points = []
        for p in self.purchases:
            points.append((p["t"], self.money(p["t"], False)))
            points.append((p["t"], self.money(p["t"], True)))
        for t in ts:
            points.append((t, self.money(t)))
        points.sort(key=lambda q: q[0])
        return points

    def first_purchase(self):
        return self.purchases[0]["t"] if self.purchases else None

    def bought(self):
        return len({(p["facility"], p["lv"]) for p in self.purchases})

    def last_purchase(self):
        return self.purchases[-1]["t"] if self.purchases else None

    def all_bought(self):
        return self.bought() >= self.tables.levels

    def longest_between_purchases(self):
        """The longest time from the start or a purchase to the next purchase (until everything is
        bought, else until the end of the run): (length, start time)."""
        times = [0.0] + [p["t"] for p in self.purchases]
        if not self.all_bought():
            times.append(self.seconds)
        best = max(((b - a, a) for a, b in zip(times, times[1:])), default=(0.0, 0.0))
        return best

    def longest_gap(self, step=1.0):
        """The longest stretch of game time with no zone on offer that the money covers and no level
        bought, from the start until everything is bought or the run ends: (length, start time)."""
        levels = {}
        i = 0
        best, best_at, run_from = 0.0, 0.0, None
        end = self.last_purchase() if self.all_bought() else self.seconds
        t = 0.0
        while t <= end:
            progress = False
            while i < len(self.purchases) and self.purchases[i]["t"] <= t + step:
                p = self.purchases[i]
                levels[p["facility"]] = max(levels.get(p["facility"], 0), p["lv"])
                i += 1
                progress = True
            if not progress:
                offer = self.tables.on_offer(levels)
                money = self.money(t)
                progress = any(price <= money for _, _, price in offer)
            if progress:
                if run_from is not None and t - run_from > best:
                    best, best_at = t - run_from, run_from
                run_from = None
            elif run_from is None:
                run_from = t
            t += step
        if run_from is not None and end - run_from > best:
            best, best_at = end - run_from, run_from
        return best, best_at


def load_run(path, fallback_content, exit_path=None):
    with open(path) as f:
        report = json.load(f)
    exit_status = None
    if exit_path and os.path.exists(exit_path):
        with open(exit_path) as f:
            exit_status = int(f.read().strip() or -1)
    tables = Tables(content_dir_of(report, fallback_content))
    return Run(report, tables, exit_status)
