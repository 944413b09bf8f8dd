#!/usr/bin/env python3
"""Solves every level of a trovask collection and writes one verified solution per level.

How to run (from the repository root; Python 3 standard library only):

    python3 tools/trovask_solver.py
        reads data/OriginalRemixed.xsb, checks every level (one man, as many boxes as targets,
        closed by walls, no trailing spaces, a "Title:" line), solves every level, replays each
        solution with the independent checker and writes
        tests/fixtures/original_remixed_solutions.txt ("<index> <moves>" per line, 1-based index,
        "lurd" walks and "LURD" pushes).

    python3 tools/trovask_solver.py --only 12,40
        solves and prints only the listed levels (1-based); nothing is written.

    python3 tools/trovask_solver.py --check
        solves nothing: replays the stored solutions file against the collection and reports.

    --levels PATH and --out PATH choose other files.

The search is push-optimal: A* over box configurations, the man's position normalised to the
smallest cell index he can reach. The estimate is the cheapest assignment of boxes to distinct
targets, each box counted with its fewest pushes to its target as if it were alone (Hungarian
method). It never overestimates and drops by at most one per push, so the first solved
configuration taken from the queue has the fewest pushes. Walks between two pushes are shortest
walks and ties prefer less walking, but the total number of moves is not minimised over all
push-optimal solutions. Never entered: a box on a cell from which no target can be reached, a box
that can no longer move (walls, dead cells or other such boxes on both axes) while it or one of
the boxes holding it is off its target, and configurations where no assignment exists.
The number of configurations explored per level is bounded by --max-states (default 4 million).
"""

import argparse
import bisect
import heapq
import itertools
import sys
import time
from pathlib import Path

ROW_CHARACTERS = set(" #.$*@+")
UNREACHABLE = 1_000_000
WALK_LETTERS = "lrud"


class LevelText:
    def __init__(self, index, first_line, rows):
        self.index = index
        self.first_line = first_line
        self.rows = rows
        self.title = ""


def is_board_row(line):
    stripped = line.lstrip(" ")
    return stripped[:1] in ("#", "*") and set(line) <= ROW_CHARACTERS


def read_collection(path):
    """Splits the collection text into boards; a "Title:" line after a board names it."""
    levels = []
    header_title = ""
    open_rows = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").split("\n"), start=1):
        line = raw.rstrip("\r")
        if is_board_row(line):
            if open_rows is None:
                open_rows = []
                levels.append(LevelText(len(levels) + 1, number, open_rows))
            open_rows.append(line)
            continue
        open_rows = None
        key, colon, value = line.partition(":")
        if colon and key.strip().lower() == "title":
            if levels:
                if not levels[-1].title:
                    levels[-1].title = value.strip()
            elif not header_title:
                header_title = value.strip()
    return header_title, levels


def check_level_text(level):
    """Returns the faults of one level's text; an empty list means it is fine."""
    faults = []
    text = "".join(level.rows)
    for row in level.rows:
        if row != row.rstrip():
            faults.append("trailing spaces")
            break
    men = text.count("@") + text.count("+")
    boxes = text.count("$") + text.count("*")
    targets = text.count(".") + text.count("+") + text.count("*")
    if men != 1:
        faults.append(f"{men} men")
    if boxes != targets:
        faults.append(f"{boxes} boxes but {targets} targets")
    if boxes == 0:
        faults.append("no boxes")
    if not level.title:
        faults.append("no title")
    if men == 1:
        faults.extend(check_closed(level.rows))
    return faults


def check_closed(rows):
    """The man must not reach the frame, and every box and target must lie in his area."""
    width = max(len(row) for row in rows) + 2
    padded = [" " * width] + [" " + row.ljust(width - 1) for row in rows] + [" " * width]
    height = len(padded)
    start = next((r, c) for r in range(height) for c in range(width) if padded[r][c] in "@+")
    seen = {start}
    stack = [start]
    while stack:
        r, c = stack.pop()
        if r in (0, height - 1) or c in (0, width - 1):
            return ["not closed: the man can walk out"]
        for dr, dc in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            cell = (r + dr, c + dc)
            if cell not in seen and padded[cell[0]][cell[1]] != "#":
                seen.add(cell)
                stack.append(cell)
    stray = [
        (r, c)
        for r in range(height)
        for c in range(width)
        if padded[r][c] in "$*." and (r, c) not in seen
    ]
    return [f"box or target outside the man's area at {stray[0]}"] if stray else []


def cheapest_assignment(cost):
    """Minimal total cost of a perfect assignment of rows to columns (square matrix).

    When every row has its cheapest column to itself that is the answer; otherwise the
    potential-based Hungarian method, O(n^3)."""
    n = len(cost)
    cheapest = [min(row) for row in cost]
    if len({row.index(low) for row, low in zip(cost, cheapest)}) == n:
        return sum(cheapest)
    row_potential = [0] * (n + 1)
    column_potential = [0] * (n + 1)
    owner = [0] * (n + 1)
    way = [0] * (n + 1)
    for row in range(1, n + 1):
        owner[0] = row
        column = 0
        slack = [UNREACHABLE * n + 1] * (n + 1)
        used = [False] * (n + 1)
        while True:
            used[column] = True
            current = owner[column]
            delta = UNREACHABLE * n + 1
            best = 0
            row_cost = cost[current - 1]
            shift = row_potential[current]
            for j in range(1, n + 1):
                if not used[j]:
                    value = row_cost[j - 1] - shift - column_potential[j]
                    if value < slack[j]:
                        slack[j] = value
                        way[j] = column
                    if slack[j] < delta:
                        delta = slack[j]
                        best = j
            for j in range(n + 1):
                if used[j]:
                    row_potential[owner[j]] += delta
                    column_potential[j] -= delta
                else:
                    slack[j] -= delta
            column = best
            if owner[column] == 0:
                break
        while column:
            previous = way[column]
            owner[column] = owner[previous]
            column = previous
    return -column_potential[0]


class Board:
    """The level as a flat grid with a frame; index = row * width + column."""

    def __init__(self, rows):
        self.width = max(len(row) for row in rows) + 2
        self.height = len(rows) + 2
        size = self.width * self.height
        self.wall = bytearray(b"\x01" * size)
        self.target = bytearray(size)
        boxes = []
        for r, row in enumerate(rows, start=1):
            for c, ch in enumerate(row, start=1):
                cell = r * self.width + c
                if ch != "#":
                    self.wall[cell] = 0
                if ch in ".*+":
                    self.target[cell] = 1
                if ch in "$*":
                    boxes.append(cell)
                if ch in "@+":
                    self.man = cell
        self.start_boxes = tuple(sorted(boxes))
        self.targets = frozenset(i for i in range(size) if self.target[i])
        self.offsets = (-1, 1, -self.width, self.width)
        self._seal_outside()
        self.push_distance = self._push_distances(self.targets)
        self.target_list = sorted(self.targets)
        self.distance_to = [self._push_distances([t]) for t in self.target_list]
        self.rows_for_cell = {}
        self.estimates = {}
        self.walk_steps = [0] * len(self.wall)

    def _seal_outside(self):
        """Floor the man cannot reach is made wall, so searches never wander there."""
        reach = bytearray(len(self.wall))
        reach[self.man] = 1
        stack = [self.man]
        while stack:
            p = stack.pop()
            for d in self.offsets:
                n = p + d
                if not self.wall[n] and not reach[n]:
                    reach[n] = 1
                    stack.append(n)
        for i in range(len(self.wall)):
            if not reach[i]:
                self.wall[i] = 1

    def _push_distances(self, goals):
        """Fewest pushes from each cell to one of goals, box alone on the board; None = never."""
        distance = [None] * len(self.wall)
        frontier = list(goals)
        for t in frontier:
            distance[t] = 0
        steps = 0
        while frontier:
            steps += 1
            following = []
            for box in frontier:
                for d in self.offsets:
                    before, man = box - d, box - 2 * d
                    if self.wall[before] or self.wall[man] or distance[before] is not None:
                        continue
                    distance[before] = steps
                    following.append(before)
            frontier = following
        return distance

    def heuristic(self, boxes):
        """Fewest pushes if every box went to its own target, others ignored; UNREACHABLE when
        no such assignment exists. Remembered per configuration: many are met again."""
        known = self.estimates.get(boxes)
        if known is None:
            known = cheapest_assignment([self.cost_row(b) for b in boxes])
            self.estimates[boxes] = known
        return known

    def cost_row(self, cell):
        row = self.rows_for_cell.get(cell)
        if row is None:
            row = [UNREACHABLE if d[cell] is None else d[cell] for d in self.distance_to]
            self.rows_for_cell[cell] = row
        return row

    def frozen(self, cell, occupied):
        """True when the box just pushed to cell can never move again while a box of its group
        stands off a target.

        A box is stuck along an axis when a wall is on either side, when both sides are dead
        cells, or when a neighbouring box on that axis is stuck itself (with this box counted as
        a wall, so two boxes holding each other are both found stuck). occupied marks walls with
        1 and boxes with 2 (see explore); it is restored before returning."""
        stuck = []
        if not self._stuck(cell, occupied, stuck):
            return False
        return any(not self.target[box] for box in stuck)

    def _stuck(self, cell, occupied, stuck):
        occupied[cell] = 1
        result = all(self._stuck_along(cell, axis, occupied, stuck) for axis in (1, self.width))
        occupied[cell] = 2
        if result:
            stuck.append(cell)
        return result

    def _stuck_along(self, cell, axis, occupied, stuck):
        before, after = cell - axis, cell + axis
        if occupied[before] == 1 or occupied[after] == 1:
            return True
        dead = self.push_distance
        if dead[before] is None and dead[after] is None:
            return True
        return any(
            occupied[side] == 2 and self._stuck(side, occupied, stuck) for side in (before, after)
        )

    def explore(self, boxes, man):
        """Walks the man's area breadth first.

        Returns its smallest cell, the possible pushes as (box cell, offset, steps the man walks
        to get behind the box) and the occupancy grid: 1 wall, 2 box, 3 floor the man reaches,
        0 other floor."""
        occupied = bytearray(self.wall)
        for b in boxes:
            occupied[b] = 2
        occupied[man] = 3
        steps = self.walk_steps
        steps[man] = 0
        smallest = man
        pushes = []
        queue = [man]
        distance = self.push_distance
        for p in queue:
            if p < smallest:
                smallest = p
            for d in self.offsets:
                n = p + d
                kind = occupied[n]
                if kind == 0:
                    occupied[n] = 3
                    steps[n] = steps[p] + 1
                    queue.append(n)
                elif kind == 2:
                    beyond = n + d
                    free = occupied[beyond] in (0, 3)
                    if free and distance[beyond] is not None:
                        pushes.append((n, d, steps[p]))
        return smallest, pushes, occupied

    def walk(self, source, goal, boxes):
        """Shortest walk of the man as letters, boxes and walls blocking."""
        if source == goal:
            return ""
        came_from = {source: None}
        queue = [source]
        for p in queue:
            for letter, d in zip(WALK_LETTERS, self.offsets):
                n = p + d
                if n in came_from or self.wall[n] or n in boxes:
                    continue
                came_from[n] = (p, letter)
                if n == goal:
                    letters = []
                    while came_from[n] is not None:
                        n, step = came_from[n]
                        letters.append(step)
                    return "".join(reversed(letters))
                queue.append(n)
        raise RuntimeError("the man cannot reach the cell behind a box")

    def spell(self, pushes):
        """Turns a list of (box cell, offset) pushes into a move text."""
        man = self.man
        boxes = set(self.start_boxes)
        text = []
        for box, d in pushes:
            text.append(self.walk(man, box - d, boxes))
            text.append(WALK_LETTERS[self.offsets.index(d)].upper())
            boxes.remove(box)
            boxes.add(box + d)
            man = box
        return "".join(text)


def solve(board, max_states):
    """A* on pushes; returns (list of pushes, explored states) or (None, explored states).

    Among configurations with the same estimate the deeper one is taken first, and among those
    the one the man reached with fewer steps, which keeps the walking of the result short."""
    start = board.start_boxes
    start_estimate = board.heuristic(start)
    if start_estimate >= UNREACHABLE:
        return None, 0
    tie = itertools.count()
    queue = [(start_estimate, 0, 0, next(tie), start_estimate, start, board.man, None, None)]
    parents = {}
    queued = {}
    while queue:
        _, negative_cost, walked, _, estimate, boxes, man, parent, push = heapq.heappop(queue)
        smallest, possible, occupied = board.explore(boxes, man)
        key = (boxes, smallest)
        if key in parents:
            continue
        parents[key] = (parent, push)
        if estimate == 0:
            return unwind(parents, key), len(parents)
        if len(parents) > max_states:
            return None, len(parents)
        cost = 1 - negative_cost
        for box, d, steps in possible:
            new = box + d
            occupied[box], occupied[new] = 3, 2
            frozen = board.frozen(new, occupied)
            occupied[box], occupied[new] = 2, 3
            if frozen:
                continue
            following = list(boxes)
            following.remove(box)
            bisect.insort(following, new)
            following = tuple(following)
            if queued.get((following, box), UNREACHABLE) <= cost:
                continue
            queued[(following, box)] = cost
            guess = board.heuristic(following)
            if guess >= UNREACHABLE:
                continue
            order = (cost + guess, -cost, walked + steps + 1, next(tie))
            heapq.heappush(queue, (*order, guess, following, box, key, (box, d)))
    return None, len(parents)


def unwind(parents, key):
    pushes = []
    while True:
        parent, push = parents[key]
        if parent is None:
            return list(reversed(pushes))
        pushes.append(push)
        key = parent


def replay_ok(rows, moves):
    """Independent check: replays the move text on the board text; returns an error or None."""
    grid = [list(row) for row in rows]
    steps = {"l": (0, -1), "r": (0, 1), "u": (-1, 0), "d": (1, 0)}
    r, c = next((r, c) for r, row in enumerate(grid) for c, ch in enumerate(row) if ch in "@+")

    def at(row, col):
        if 0 <= row < len(grid) and 0 <= col < len(grid[row]):
            return grid[row][col]
        return "#"

    def put(row, col, thing):
        on_target = grid[row][col] in ".+*"
        grid[row][col] = {"man": "+@", "box": "*$", "floor": ". "}[thing][0 if on_target else 1]

    for number, letter in enumerate(moves, start=1):
        if letter.lower() not in steps:
            return f"step {number}: '{letter}' is not a move letter"
        dr, dc = steps[letter.lower()]
        ahead = at(r + dr, c + dc)
        if ahead == "#":
            return f"step {number}: walks into a wall"
        if ahead in "$*":
            if at(r + 2 * dr, c + 2 * dc) not in " .":
                return f"step {number}: the box cannot move"
            if not letter.isupper():
                return f"step {number}: pushes a box with the walk letter '{letter}'"
            put(r + 2 * dr, c + 2 * dc, "box")
        elif letter.isupper():
            return f"step {number}: push letter '{letter}' without a box"
        put(r, c, "floor")
        r, c = r + dr, c + dc
        put(r, c, "man")
    if any("$" in row for row in grid):
        return "a box is still off its target"
    return None


def read_solutions(path):
    """The stored "<index> <moves>" lines by level index; lines that are not of that form are
    reported and left out, so that their level shows as unsolved."""
    solutions = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        index, _, moves = line.partition(" ")
        if index.isdigit() and moves.strip():
            solutions[int(index)] = moves.strip()
        elif line.strip():
            print(f"{path}:{number}: not an '<index> <moves>' line")
    return solutions


def parse_arguments():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description="Solve and verify a trovask collection.")
    parser.add_argument("--levels", type=Path, default=root / "data" / "OriginalRemixed.xsb")
    parser.add_argument(
        "--out", type=Path, default=root / "tests" / "fixtures" / "original_remixed_solutions.txt"
    )
    parser.add_argument("--only", help="comma-separated 1-based level numbers; writes nothing")
    parser.add_argument("--check", action="store_true", help="only replay the stored solutions")
    parser.add_argument("--max-states", type=int, default=4_000_000)
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    header_title, levels = read_collection(arguments.levels)
    print(f"{arguments.levels}: '{header_title}', {len(levels)} levels")
    failures = 0
    for level in levels:
        faults = check_level_text(level)
        if faults:
            failures += 1
            print(f"level {level.index} (line {level.first_line}): {'; '.join(faults)}")
    if failures:
        return 1

    if arguments.check:
        stored = read_solutions(arguments.out)
        for level in levels:
            error = replay_ok(level.rows, stored.get(level.index, ""))
            if error:
                failures += 1
                print(f"level {level.index}: {error}")
        print(f"{len(levels) - failures} of {len(levels)} stored solutions solve their level")
        return 1 if failures else 0

    chosen = levels
    if arguments.only:
        wanted = {int(n) for n in arguments.only.split(",")}
        chosen = [level for level in levels if level.index in wanted]
    lines = []
    for level in chosen:
        started = time.monotonic()
        board = Board(level.rows)
        pushes, explored = solve(board, arguments.max_states)
        seconds = time.monotonic() - started
        if pushes is None:
            failures += 1
            print(
                f"level {level.index} '{level.title}': NOT SOLVED "
                f"({explored} states, {seconds:.1f} s)"
            )
            continue
        moves = board.spell(pushes)
        error = replay_ok(level.rows, moves)
        if error:
            failures += 1
            print(f"level {level.index}: replay failed: {error}")
            continue
        print(
            f"level {level.index:2} '{level.title}': {len(board.start_boxes)} boxes, "
            f"{len(pushes)} pushes, {len(moves)} moves, {explored} states, {seconds:.1f} s",
            flush=True,
        )
        lines.append(f"{level.index} {moves}\n")
    if arguments.only:
        for line in lines:
            print(line, end="")
    elif not failures:
        arguments.out.write_text("".join(lines), encoding="utf-8")
        print(f"wrote {arguments.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
