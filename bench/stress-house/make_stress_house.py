#!/usr/bin/env python3
"""Derives the stress house from the game's own content: the same bath house stretched to three times
its width and depth (nine times the floor), with thousands more seats, pool places, lockers and shower
heads, a counter that serves in a frame or two, denser lines, brisker customers, long stays and no
dirt, so that the house itself holds thousands of customers (walking, queueing, changing, bathing and
sitting) when every facility is open (--open-all) and the customer limit is large, and the street holds
few: the spawn points stand just outside the door. Benchmarks load it with --content.

    make_stress_house.py SOURCE_CONTENT_DIR OUT_DIR

Only the copies in OUT_DIR are written; the source is read. Every number below is the stress house's
own; the rest comes unchanged from the source.
"""

import copy
import json
import math
import os
import shutil
import sys

SCALE = 3.0  # the floor plan, stretched in x and z (sizes of things stay)
LINE_SPACING_M = 0.5  # WaitingLineDistance: a customer every 0.5 m in a line
# Customers walk briskly: a line moves up one place in the time a customer walks the spacing, and the
# counter's and the locker room's lines (each customer passes the locker room's twice) set how many
# customers a second the house takes in.
CUSTOMER_SPEED_M_S = 4.0
# Counts as arrived this close to its spot (then walks onto it): a newcomer that finds the counter's
# line full turns home from a little way off instead of pressing into the crowd at its end.
END_REACHED_M = 1.5
SEAT_SPACING_M = 0.55  # the grid of added seats and pool places: 0.3 m^2 a customer
# The spawn (and going-home) points: a few metres out of the door, so that the street holds few.
SPAWN_POINTS = [[-9, 0, -11], [-6, 0, -11], [-3, 0, -11], [3, 0, -11], [6, 0, -11], [9, 0, -11]]
SEAT_MARGIN_M = 1.2  # kept free along a room's walls
KEEP_CLEAR_M = 1.0  # kept free around the lines' paths and the facilities' entry and exit spots
NEVER_DIRTY = 1000000  # uses before dirt: the stress house needs no cleaner
FACILITY_LINE_SLOTS = 120  # most slots of a facility's line (the path may give fewer)
COUNTER_LINE_SLOTS = 100
# The locker room's line: from its head out through the door (world x, z after stretching), as long
# as the path allows up to this many places.
LOCKER_LINE_BENDS = [[-12, 0, 4.5], [-12, 0, -8], [-24, 0, -8]]
LOCKER_LINE_SLOTS = 200

# Seconds of service or stay at the top level (the facility table's Time), by facility number. The
# house takes in about 2.5 customers a second (its counter and locker lines), so it holds N customers
# once a journey lasts about N / 2.5 seconds: long stays.
STAY_S = {
    1000: 0.02,  # the counter (its hired cashier) serves in a frame or two
    1001: 3.0,  # changing at a locker
    2001: 200.0, 2002: 200.0,  # showers (500 heads: 2.5 customers a second)
    2011: 3600.0, 2012: 2400.0, 2015: 3600.0,  # pools
    2013: 3600.0, 2014: 2400.0,  # sauna, foot bath
    3000: 2400.0, 3001: 300.0,  # kiln room, cold kiln
}

# Seats and pool places added on a grid over a floor area, by facility object name: the floor area
# (by name, scaled), the object that holds them (path from the facility) and where the facility lists
# them ("levels": the top level's FacilityObjects; "seats": the component's m_seats).
SEAT_GRIDS = {
    "SpaHot": ("HotPoolWater", "Seats", "levels"),
    "SpaIce": ("IcePoolWater", "Seats", "levels"),
    "ThirdPool": ("ThirdPoolWater", "Seats", "levels"),
    "Sauna": ("Sauna", "Lv1/Pop", "levels"),
    "FootBath": ("FootBath", "Lv1/Pop", "levels"),
    "KilnRoom": ("KilnRoom", "Seats", "seats"),
    "ColdKiln": ("ColdKiln", "Seats", "seats"),
}

# Stations (a whole object each) cloned in rows over a floor area: facility, area, the station to
# clone (path from the facility), the row pitch in x and z, and the cleaner post whose worker seats
# list the clones' cleaning spots.
STATION_ROWS = [
    ("LockerRoom", "LockerRoom", "Lv4/Pop/Locker0", 1.0, 2.4, "CleanAI01"),
    ("LockerRoom", "LockerRoom2", "Lv4/Pop/Locker0", 1.0, 2.4, "CleanAI01"),
    ("ShowerRoom01", "ShowerRoom1", "Lv3/Pop/Shower0", 1.5, 1.8, "CleanAI01"),
    ("ShowerRoom02", "ShowerRoom2", "Lv3/Pop/Shower0", 1.5, 1.8, "CleanAI02"),
]


def scaled(v):
    return [v[0] * SCALE, v[1], v[2] * SCALE]


def scale_rect(r):
    return [c * SCALE for c in r]


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(f"{obj.get('name')} has no child {name}")


def find(obj, path):
    for part in path.split("/"):
        if part not in ("", "."):
            obj = child(obj, part)
    return obj


def world_of(facility, path):
    """World position of an object under a facility (the facility roots stand at the origin)."""
    pos = [0.0, 0.0, 0.0]
    obj = facility
    for part in path.split("/"):
        if part in ("", "."):
            continue
        obj = child(obj, part)
        p = obj.get("position", [0, 0, 0])
        pos = [pos[i] + p[i] for i in range(3)]
    return pos


def scale_layout(obj, depth):
    """Stretches where things stand: the objects down to a station (facility / level / Pop / station)
    move with the floor; a station's own parts (its standing spot, door, cleaning spot) keep their
    offsets, so they stay with it."""
    if depth <= 3 and "position" in obj:
        obj["position"] = scaled(obj["position"])
    for comp in obj.get("components", []):
        if depth <= 3 and comp.get("type") == "TweenPosition" and "startPosition" in comp:
            comp["startPosition"] = scaled(comp["startPosition"])
    for c in obj.get("children", []):
        scale_layout(c, depth + 1)


def segment_distance(p, a, b):
    ax, az, bx, bz, px, pz = a[0], a[2], b[0], b[2], p[0], p[2]
    dx, dz = bx - ax, bz - az
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / length2))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


class Clearance:
    """The paths and spots that added seats and stations keep clear of."""

    def __init__(self):
        self.segments = []
        self.spots = []

    def add_path(self, points):
        self.segments += list(zip(points, points[1:]))
        self.spots += points

    def clear(self, p):
        return all(segment_distance(p, a, b) > KEEP_CLEAR_M for a, b in self.segments) and all(
            math.hypot(p[0] - s[0], p[2] - s[2]) > KEEP_CLEAR_M for s in self.spots)


def grid(rect, pitch_x, pitch_z, margin):
    x0, z0, x1, z1 = rect
    x = x0 + margin
    while x <= x1 - margin + 1e-6:
        z = z0 + margin
        while z <= z1 - margin + 1e-6:
            yield [round(x, 3), 0, round(z, 3)]
            z += pitch_z
        x += pitch_x


def line_points(facility, line):
    comp = line["components"][0]
    return [world_of(facility, "Line/" + p[2:]) for p in comp["m_lines"]]


def make_stage(stage, areas_by_name):
    floor = stage["floor"]
    for a in floor["areas"]:
        a["rect"] = scale_rect(a["rect"])
    for w in floor["walls"]:
        w["from"] = [c * SCALE for c in w["from"]]
        w["to"] = [c * SCALE for c in w["to"]]
    for o in floor["obstacles"]:
        o["rect"] = scale_rect(o["rect"])
    for r in floor["regions"]:
        if "rect" in r:
            r["rect"] = scale_rect(r["rect"])
        for part in r.get("parts", []):
            part["rect"] = scale_rect(part["rect"])
    floor["points"]["playerStart"] = [scaled(p) for p in floor["points"]["playerStart"]]
    floor["points"]["spawn"] = copy.deepcopy(SPAWN_POINTS)
    areas_by_name.update({a["name"]: a["rect"] for a in floor["areas"]})

    root = {o["name"]: o for o in stage["objects"]}
    stage_obj = root["Stage"]
    for c in stage_obj["children"]:
        scale_layout(c, -1 if c["name"] == "Facilities" else 0)
    for point, where in zip(child(stage_obj, "Spawn")["children"], SPAWN_POINTS):
        point["position"] = list(where)
    if "position" in root["Player"]:
        root["Player"]["position"] = scaled(root["Player"]["position"])

    facilities = {f["name"]: f for f in child(stage_obj, "Facilities")["children"]}
    clearance = Clearance()
    for f in facilities.values():
        for c in f.get("children", []):
            if c["name"] == "Line" and c.get("components"):
                clearance.add_path(line_points(f, c))
            if c["name"] in ("Enter", "Exit", "Exit2"):
                clearance.spots.append(c["position"])
                for p in c.get("children", []):
                    clearance.spots.append([c["position"][i] + p["position"][i] for i in range(3)])

    # Lines: denser (the tuning's spacing) and as long as their stretched paths allow.
    for name, f in facilities.items():
        for c in f.get("children", []):
            if c["name"] != "Line" or not c.get("components"):
                continue
            comp = c["components"][0]
            if comp.get("type") != "WaitingLineConroller":
                continue
            comp["m_waitingHumanCount"] = COUNTER_LINE_SLOTS if name == "Counter" else FACILITY_LINE_SLOTS
    # The counter's line runs straight from the head toward the door, so that the customers coming in
    # walk up beside it to its first free place and never get shut in behind it.
    counter_line = child(facilities["Counter"], "Line")
    head = counter_line["children"][0]["position"]
    hall = areas_by_name["EntranceHall"]
    counter_line["children"] = [counter_line["children"][0],
                                {"name": "P1", "position": [head[0], 0, hall[1] + SEAT_MARGIN_M]}]
    counter_line["components"][0]["m_lines"] = ["./P0", "./P1"]
    # The locker room's line runs out of the room's door into the entrance hall, west of the counter's
    # line, and back along the facade. The counter serves only while every customer holding a place in
    # this line or walking to one (from the counter, and from the far rooms when leaving) has a place
    # of its own, so the places bound how many walk there at once: 27 in the room alone let in about 2.5
    # customers a second, and once thousands are inside, those walking back to change to leave take
    # them all and the counter stalls.
    locker_line = child(facilities["LockerRoom"], "Line")
    origin = world_of(facilities["LockerRoom"], "Line")
    bends = [[p[0] - origin[0], 0, p[2] - origin[2]] for p in LOCKER_LINE_BENDS]
    locker_line["children"] = [locker_line["children"][0]] + [
        {"name": f"P{i + 1}", "position": b} for i, b in enumerate(bends)]
    locker_line["components"][0]["m_lines"] = [f"./P{i}" for i in range(len(bends) + 1)]
    locker_line["components"][0]["m_waitingHumanCount"] = LOCKER_LINE_SLOTS

    # Seats and pool places on a grid.
    for name, (area, holder_path, where) in SEAT_GRIDS.items():
        f = facilities[name]
        comp = f["components"][0]
        margin = 0.5 if area.endswith("Water") else SEAT_MARGIN_M
        points = [p for p in grid(areas_by_name[area], SEAT_SPACING_M, SEAT_SPACING_M, margin)
                  if clearance.clear(p)]
        holder = find(f, holder_path)
        origin = world_of(f, holder_path)
        paths = []
        for i, p in enumerate(points):
            seat_name = f"Grid{i}"
            holder["children"].append({"name": seat_name, "position": [round(p[k] - origin[k], 3) for k in range(3)],
                                       "rotation": [0, 180, 0]})
            paths.append(f"./{holder_path}/{seat_name}")
        if where == "seats":
            comp["m_seats"] += paths
        else:
            comp["m_facilityUpgradeEffects"][-1]["FacilityObjects"] += paths

    # Stations cloned in rows.
    for name, area, path, pitch_x, pitch_z, cleaner in STATION_ROWS:
        f = facilities[name]
        template = find(f, path)
        holder = find(f, path.rsplit("/", 1)[0])
        origin = world_of(f, path.rsplit("/", 1)[0])
        level = f["components"][0]["m_facilityUpgradeEffects"][-1]
        prefix = path.rsplit("/", 1)[0]
        count = sum(1 for c in holder["children"] if c["name"].startswith("Row"))
        for p in grid(areas_by_name[area], pitch_x, pitch_z, SEAT_MARGIN_M + 1.0):
            stand = [p[0], 0, p[2] - 0.9]
            if not (clearance.clear(p) and clearance.clear(stand)):
                continue
            clone = copy.deepcopy(template)
            clone["name"] = f"Row{count}"
            clone["position"] = [round(p[k] - origin[k], 3) for k in range(3)]
            clone.pop("rotation", None)
            holder["children"].append(clone)
            level["FacilityObjects"].append(f"./{prefix}/Row{count}")
            facilities[cleaner]["components"][0]["m_workerSeats"].append(
                f"/Stage/Facilities/{name}/{prefix}/Row{count}/Clean")
            count += 1
    return stage


def make_tables(rows, seat_counts):
    top = {}
    for r in rows:
        top[r["FacilityNo"]] = max(top.get(r["FacilityNo"], 0), r["Lv"])
    for r in rows:
        no = r["FacilityNo"]
        if r["DirtyCondition"] > 0:
            r["DirtyCondition"] = NEVER_DIRTY
        if r["Lv"] == top[no] and no in STAY_S:
            r["Time"] = STAY_S[no]
        if r["Lv"] == top[no] and no in seat_counts:
            r["CustomerCapacity"] = seat_counts[no]
    return rows


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, out = argv[1], argv[2]
    with open(os.path.join(source, "stage.json")) as f:
        stage = json.load(f)
    areas = {}
    make_stage(stage, areas)

    # The capacity of each seated facility: its top level's places.
    seat_counts = {}
    for f in child(find({"children": stage["objects"]}, "Stage"), "Facilities")["children"]:
        comp = f["components"][0]
        if f["name"] in SEAT_GRIDS:
            where = SEAT_GRIDS[f["name"]][2]
            places = comp["m_seats"] if where == "seats" else comp["m_facilityUpgradeEffects"][-1]["FacilityObjects"]
            seat_counts[comp["m_facilityNo"]] = len(places)

    os.makedirs(os.path.join(out, "tables"), exist_ok=True)
    with open(os.path.join(out, "stage.json"), "w") as f:
        json.dump(stage, f, separators=(",", ":"))
    with open(os.path.join(source, "tables", "TableFacility.json")) as f:
        rows = json.load(f)
    with open(os.path.join(out, "tables", "TableFacility.json"), "w") as f:
        json.dump(make_tables(rows, seat_counts), f, indent=1)
    for name in ("TableFacilityUnlock.json", "TableCustomer.json", "TablePlayer.json"):
        shutil.copyfile(os.path.join(source, "tables", name), os.path.join(out, "tables", name))
    shutil.copyfile(os.path.join(source, "config.json"), os.path.join(out, "config.json"))

    with open(os.path.join(source, "tuning.json")) as f:
        tuning = json.load(f)
    tuning["WaitingLineDistance"] = LINE_SPACING_M
    with open(os.path.join(out, "tuning.json"), "w") as f:
        json.dump(tuning, f, indent=1)

    with open(os.path.join(source, "templates.json")) as f:
        templates = json.load(f)
    for comp in templates["templates"]["Customer"]["components"]:
        if comp["type"] == "NavAgent":
            comp["maxSpeed"] = CUSTOMER_SPEED_M_S
            comp["endReachedDistance"] = END_REACHED_M
    with open(os.path.join(out, "templates.json"), "w") as f:
        json.dump(templates, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
