#!/usr/bin/python3
"""Turns the benchmark program's JSON output into docs/performance.md and its SVG plots.

    bench/report.py RESULTS_JSON... OUTPUT_DIR --machine TEXT --command TEXT [--note TEXT]
                    [--readme README.md]

Each results file is one process of the benchmark program. A case that several of them ran
(bench/run runs the batch cases in processes of their own, each building its own tables) is
reported as the median over those processes, with the lowest and highest of them beside it.

With --readme it also rewrites the README's five-line summary, between its two
SUMMARY_BEGIN / SUMMARY_END marker lines, from the same run.

The targets every row is held to are written here, in TARGETS, and nowhere else.
"""

import argparse
import collections
import json
import math
import os
import re
import statistics

import matplotlib
import matplotlib.ticker

matplotlib.use("svg")
# Text stays text and ids stay the same from run to run, so that a regenerated plot's diff
# shows what the run changed.
matplotlib.rcParams.update({"svg.fonttype": "none", "svg.hashsalt": "zavo-bench"})
import matplotlib.pyplot as plt  # noqa: E402

# The cache kinds' names as the benchmark families write them ('_' for '-'), in the order of
# the list of kinds, read from its entries as zavo_cache_kinds (shared/CMakeLists.txt)
# reads them: the families the program registers for every kind have their targets here.
KIND_ENTRY = re.compile(r'Kind<[A-Za-z0-9_]+, [A-Za-z0-9_]+, "([a-z0-9-]+)"')
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "shared",
                       "CacheKindList.h"), encoding="utf-8") as kind_list:
    KINDS = [name.replace("-", "_") for name in KIND_ENTRY.findall(kind_list.read())]

# Family -> (counter, comparison, limit, what the limit is against). The counter is the
# median of paired ratios that RunPaired reports; "<=" and "<" hold it to the limit.
SINGLE = ("module/floor", "<=", 1.02, "ABI floor")
COPY_ASSIGNMENT = ("module/bare", "<=", 1.20, "bare map assignment")
# The owner cache's copy assignment over the gap between its target and its source, from
# none to all of the source's entries: family suffix, what the target holds.
COPY_ASSIGNMENT_GAPS = [
    ("onto_equal_size", "as many entries"),
    ("onto_one_fewer", "one entry fewer"),
    ("onto_a_thousandth_fewer", "n/1000 fewer"),
    ("onto_a_hundredth_fewer", "n/100 fewer"),
    ("onto_a_tenth_fewer", "n/10 fewer"),
    ("onto_half_size", "n/2 fewer"),
    ("onto_empty_cache", "none"),
]
TARGETS = {
    "get.hit": SINGLE,
    "get.miss": SINGLE,
    "set.insert_fresh_ids": SINGLE,
    "set.replace": SINGLE,
    "delete.stored_ids": SINGLE,
    # Every other kind's Get hits; the owner cache's are "get.hit".
    **{"get.hit.%s_cache" % kind: SINGLE for kind in KINDS if kind != "owner"},
    "batch.set.into_empty_cache": ("module/bare", "<", 1.00, "bare loop, no reserve"),
    "batch.set.replacing_every_entry": ("module/bare", "<=", 1.05, "bare loop"),
    "batch.delete.every_entry": ("module/bare", "<=", 1.05, "bare loop"),
    "batch.get.returning.owner_cache": ("module/bare", "<=", 1.05, "bare loop"),
    "batch.get.filling.version_cache": ("module/bare", "<=", 1.05, "bare loop"),
    "batch.get.answering.edit_privilege_cache": ("module/bare", "<=", 1.05, "bare loop"),
    "batch.get.filling.one_id_repeated.version_cache": ("module/bare", "<=", 1.05, "bare loop"),
    "reverse_lookup.owner_cache": ("module/bare", "<=", 1.02, "bare range-for"),
    "reverse_lookup.occupant_cache": ("module/bare", "<=", 1.02, "bare range-for"),
    **{"copy_assignment." + gap: COPY_ASSIGNMENT for gap, _ in COPY_ASSIGNMENT_GAPS},
    "copy_assignment.edit_privilege_cache_lock_groups.onto_as_many": (
        "module/bare", "<=", 1.20, "bare assignment of both maps"),
    "set_elements_lock.replacing_a_group": ("module/bare", "<=", 1.05, "bare insert_or_assign"),
}
# From a table size up, a lower limit for a family of TARGETS: where the batch loops overlap
# their lookups, at tables larger than the processor's caches.
LARGE_TABLE_TARGETS = {
    "batch.set.replacing_every_entry": (1_000_000, 0.70),
    "batch.delete.every_entry": (1_000_000, 0.60),
    "batch.get.returning.owner_cache": (1_000_000, 0.60),
    "batch.get.filling.version_cache": (1_000_000, 0.60),
    "batch.get.answering.edit_privilege_cache": (1_000_000, 0.60),
}


def limit_at(family, size):
    """The limit of `family`'s target at `size` entries."""
    limit = TARGETS[family][2]
    if family in LARGE_TABLE_TARGETS and size >= LARGE_TABLE_TARGETS[family][0]:
        limit = LARGE_TABLE_TARGETS[family][1]
    return limit


# Memory per entry at the memory cases' size: requested bytes equal to the bare map's, heap
# bytes at most this.
MEMORY_HEAP_LIMIT = 44.0
# Allocations of one create operation with the destruction of its owning pointer.
CREATE_ALLOCATIONS = 2.0
# The families of the memory and create tables, by prefix; "context." families are drawn in the
# time plot beside the family they are named after.
MEMORY = "memory_per_entry."
CREATE = "create_and_destroy."
TIME_PLOT_TWIN = "context."

# The debug-warning cases, each beside its baseline run: the bare call of the sink (no target),
# or the same 12 threads with no other live threads, which the run with 300 other live threads
# that have warned may cost at most 1.5 times, so that a warning's cost does not depend on how
# many threads the process has or has had.
WARNINGS = {
    "warning.reported_to_a_sink": ("bare", None),
    "warning.reported_to_a_sink.from_4_threads": ("bare", None),
    "warning.reported_to_a_sink.from_16_threads": ("bare", None),
    "warning.reported_to_a_sink.from_12_threads.after_300_live_threads": ("alone", 1.5),
}
WARNING_THREADS = re.compile(r"\.from_(\d+)_threads")

# Shown for context, with no target, first and in this order; every other family of the run
# that no other table or plot reports follows them.
CONTEXT = ["get.invalid_id_warns", "set.colliding", "batch.set.colliding",
           "lever.noexcept.hit", "lever.noexcept.miss", "lever.fold.hit", "lever.fold.miss"]

# Why a target is missed, as measured (callgrind on the release build, 1,000 entries, every
# run of a case executing the same blocks); the report prints it for each missed family, in a
# section that says it is written by hand and when it was measured.
REASONS_MEASURED = "2026-12-24, 2026-12-25 and 2027-01-03"
SINGLE_REASON = (
    "not the module's code. Counted with `valgrind --tool=callgrind`, the module executes 1.6% "
    "more instructions than the floor per `Get` (its id test), 3.4% more per `Set` (the id and "
    "value tests) and 2% fewer per `Delete`. From 100,000 entries up every operation waits on "
    "memory, where a few instructions vanish, and what is left is how the tables sit in memory "
    "(they are filled in turn, so that none gets better chunks) and what else ran: the same "
    "cases run alone at 1,000,000 dense ids gave `get.hit` 1.009 and `set.insert_fresh_ids` 0.992, and the rows move by a few hundredths "
    "from run to run on this shared machine."
)
BATCH_GET_REASON = (
    "not the code and not the reserve of the result: callgrind counts fewer instructions for "
    "the module than for the bare loop (126.4 M against 196.8 M over three blocks of 100,000 "
    "dense ids), the same work run alone puts the module at 0.81 of the bare loop, and the "
    "module without its reserve was slower (up to 1.67). From 100,000 entries up, on dense "
    "ids, the bare and floor loops took either about 0.8 us or about 0.45 us per id from one "
    "process or repetition to the next, while the module "
    "stays at 0.5-0.7 us: a miss is the bare loop in its fast state. What puts it there was "
    "not found."
)
PLACEHOLDER_REASON = (
    "each missing node is a placeholder entry inserted into the target (a hash, its bucket "
    "read, a link), where the bare assignment allocates the node at the end of its walk (about "
    "3.5 ns at 1,000 entries): the cost grows with the gap. Over a table of 16,384 entries or "
    "more the placeholders go only into buckets that are empty, read 32 at a time, and so to "
    "the front of the list, where the assignment's walk over the nodes it reuses meets them "
    "in the order they lie in memory. n/10 fewer, before and after that, paired in one run "
    "on 2027-01-03: 1.54-1.57 and 1.42 at 100,000 entries, 1.39-1.42 and 1.14-1.17 at "
    "1,000,000. What is left at 100,000 is the insertions themselves: in a program apart the "
    "placeholders took 35 ns each there and the assignment after them as long as the bare "
    "one. See \"Decisions\" for the limits."
)
REASONS = {
    **{family: SINGLE_REASON for family, target in TARGETS.items() if target is SINGLE},
    "batch.set.replacing_every_entry": (
        "the id and value tests of the single `Set`, which the bare loop and the floor do not "
        "make. For its own class the batch `Set` stores each storable entry in place (a derived "
        "class's goes through its virtual slot), with the cache's value rules compiled into "
        "the loop as constants; callgrind still counts 12.7% more instructions for the module "
        "than for the floor over the same 18 blocks of 1,000 entries (2.10 M against 1.86 M): "
        "the two tests, and two stores per entry that GCC keeps for the insertion of a new "
        "element. Tried and not kept: the insertion out of line (the tests' stores gone, but "
        "a second hash for every new element, so that `batch.set.into_empty_cache` went from "
        "0.70-0.76 to 0.82-1.02 at 1,000 entries); loading each entry's bucket 8 entries ahead "
        "from 32,768 entries up (no faster at 100,000 and 1,000,000); taking an argument in the "
        "table's own order as a shortcut (each entry compared with the successor of the one "
        "before), 0.5-0.86 of the bare loop at 1,000 entries but 1.6-2.6 at 100,000 and "
        "1,000,000, where stepping through the table's nodes waits on each miss in turn while "
        "the bare loop's lookups overlap; the lookups in windows of 32, as the batch `Get` makes "
        "them (1.06-1.11 at 1,000,000). From 1,000,000 entries up the walk over the argument map "
        "is what is left: visited in the map's list order, each node waits on the one before, "
        "and that walk alone costs 0.86-0.97 of the bare replacing loop at 1,000,000 and "
        "10,000,000 entries (standalone, pinned, best of 7 rounds), above the 0.70 asked."
    ),
    "batch.delete.every_entry": (
        "not the code: for the module's own class the batch loop erases as the floor's does, "
        "the table's erase inlined (a derived class's goes through its virtual slot); what "
        "is left moves from run to run on this shared machine and was not measured further."
    ),
    "batch.get.answering.edit_privilege_cache": BATCH_GET_REASON,
    "batch.get.filling.version_cache": BATCH_GET_REASON,
    "batch.get.returning.owner_cache": BATCH_GET_REASON,
    "reverse_lookup.owner_cache": (
        "not the code: the module's walk and the floor's execute the same instructions "
        "(callgrind: 10.830 M against 10.829 M). The walk's time depends on where the nodes sit: "
        "with the tables filled one after the other, the first one filled was 15% slower to walk "
        "at 1,000 entries whichever it was, which is why the workload fills them in turn; what "
        "is left is the noise of a walk of a whole table (2 us at 1,000 entries, 100 ms at "
        "1,000,000)."
    ),
    "reverse_lookup.occupant_cache": (
        "as for `reverse_lookup.owner_cache`: the same instructions as the floor's walk."
    ),
    **{"copy_assignment." + gap: PLACEHOLDER_REASON for gap in (
        "onto_one_fewer", "onto_a_thousandth_fewer", "onto_a_hundredth_fewer",
        "onto_a_tenth_fewer")},
    **{"copy_assignment." + gap: (
        "not the code: the module makes the bare assignment itself (onto as many entries, the "
        "map's own; onto none, a copy of the same cost); what is left moves from run to run.")
       for gap in ("onto_equal_size", "onto_empty_cache")},
    "copy_assignment.onto_half_size": (
        "from 4,096 entries up, beyond half the target's entries missing, the assignment copies "
        "the source apart and swaps it in: it allocates every node where the bare assignment "
        "allocates half of them, and frees the target's. Placeholders at this gap measured "
        "1.89-2.66 of the bare assignment from 16,000 to 100,000 entries and 4.05-4.11 at "
        "1,000,000 (a program apart, 2027-01-03), the copy 1.24-1.73: every node the target "
        "lacks has to be linked into it before the assignment, and there a link waits on the "
        "memory. Onto a smaller target placeholders make up as many nodes as it holds: at "
        "1,000 entries 1.65-1.66 before, 1.18-1.19 after (one run, paired)."
    ),
    "copy_assignment.edit_privilege_cache_lock_groups.onto_as_many": (
        "none measured: onto the same lock ids each group keeps its node "
        "and takes the source's list (see \"Decisions\"), which measured 0.26-0.95 of the bare "
        "assignment at 1,000 to 1,000,000 groups in two runs (2027-01-03): one walk of both "
        "maps and one of the target's lists. A miss is this run's alone."
    ),
    "set_elements_lock.replacing_a_group": (
        "the call through the interface's slot, which the bare inlined `insert_or_assign` does "
        "not make: the module's code is the ABI floor's (the tests of an empty lock id and an "
        "empty list, then `insert_or_assign`), and module/floor measured 1.01-1.03 where "
        "module/bare measured 1.04-1.09 at 1,000 and 100,000 groups (2027-01-03); at 1,000,000 "
        "groups, where the lookup waits on memory, 1.00-1.01 of both."
    ),
}

NAME = re.compile(r"^(?P<family>[^/]+)(?:/size:(?P<size>\d+))?(?:/scattered:(?P<scattered>\d))?")


def load_one(path):
    """Per (family, size, scattered): the counters of the median over the repetitions."""
    with open(path, encoding="utf-8") as stream:
        data = json.load(stream)
    rows = {}
    plain = {}
    for bench in data["benchmarks"]:
        match = NAME.match(bench["name"])
        key = (match["family"], int(match["size"] or 0), int(match["scattered"] or 0))
        if bench.get("error_occurred"):
            raise SystemExit("case failed: %s: %s" % (bench["name"], bench.get("error_message")))
        if bench.get("run_type") == "aggregate":
            if bench.get("aggregate_name") == "median":
                rows[key] = bench
        else:
            plain.setdefault(key, bench)
    for key, bench in plain.items():
        rows.setdefault(key, bench)
    return data["context"], rows


def across_processes(samples):
    """One process's row, or the median of each counter over several processes' rows, with
    "processes" (how many) and "spread" (each counter's lowest and highest) added."""
    if len(samples) == 1:
        return samples[0]
    merged = dict(samples[0])
    spread = {}
    for name, first in samples[0].items():
        values = [sample.get(name) for sample in samples]
        if isinstance(first, (int, float)) and not isinstance(first, bool) and all(
                isinstance(v, (int, float)) for v in values):
            merged[name] = statistics.median(values)
            spread[name] = (min(values), max(values))
    merged["processes"] = len(samples)
    merged["spread"] = spread
    return merged


def load(paths):
    """The rows of every results file, a case run by several processes merged over them; the
    context is the first file's."""
    contexts = []
    samples = collections.defaultdict(list)
    for path in paths:
        context, rows = load_one(path)
        contexts.append(context)
        for key, bench in rows.items():
            samples[key].append(bench)
    return contexts[0], {key: across_processes(benches) for key, benches in samples.items()}


def spread_of(rows, family, size, scattered, counter):
    """The lowest and highest of `counter` over the processes that ran the case, or None."""
    bench = rows.get((family, size, scattered))
    return None if bench is None else bench.get("spread", {}).get(counter)


def verdict(value, comparison, limit):
    if value is None:
        return "-"
    met = value <= limit if comparison == "<=" else value < limit
    return "met" if met else "**missed**"


def fmt(value, digits=3):
    return "-" if value is None else ("%.*f" % (digits, value))


def size_text(size):
    return "{:,}".format(size)


def families_in(rows):
    order = []
    for family, _, _ in rows:
        if family not in order:
            order.append(family)
    return order


def sizes_of(rows, family):
    return sorted({size for f, size, _ in rows if f == family})


def value(rows, family, size, scattered, counter):
    bench = rows.get((family, size, scattered))
    return None if bench is None else bench.get(counter)


def target_table(rows, summary):
    lines = [
        "| operation | n | module/floor | module/bare | over the processes | target | |",
        "|---|---:|---:|---:|---:|---|---|",
    ]
    for family, (counter, comparison, _, against) in TARGETS.items():
        for size in sizes_of(rows, family):
            limit = limit_at(family, size)
            cells = []
            worst = None
            spreads = [spread_of(rows, family, size, kind, counter) for kind in (0, 1)]
            spread = (" / ".join("-" if s is None else "%s-%s" % (fmt(s[0]), fmt(s[1]))
                                 for s in spreads)
                      if any(s is not None for s in spreads) else "-")
            for ratio in ("module/floor", "module/bare"):
                both = [value(rows, family, size, kind, ratio) for kind in (0, 1)]
                cells.append(" / ".join(fmt(v) for v in both))
                if ratio == counter:
                    present = [v for v in both if v is not None]
                    worst = max(present) if present else None
            result = verdict(worst, comparison, limit)
            summary[family].append((size, worst, result))
            lines.append(
                "| `%s` | %s | %s | %s | %s | %s %s %.2f of the %s | %s |"
                % (family, size_text(size), cells[0], cells[1], spread, counter, comparison,
                   limit, against, result)
            )
    return lines


def memory_table(rows):
    lines = [
        "| cache | n | requested B/entry, module | bare | heap B/entry, module | bare | target | |",
        "|---|---:|---:|---:|---:|---:|---|---|",
    ]
    for family in families_in(rows):
        if not family.startswith(MEMORY) or family.endswith("other_containers"):
            continue
        for size in sizes_of(rows, family):
            bench = rows[(family, size, 0)]
            requested = (bench["module_requested_B"], bench["bare_requested_B"])
            heap = (bench["module_heap_B"], bench["bare_heap_B"])
            met = requested[0] == requested[1] and heap[0] <= MEMORY_HEAP_LIMIT
            lines.append(
                "| `%s` | %s | %.2f | %.2f | %.2f | %.2f | requested equal, heap <= %.0f | %s |"
                % (family, size_text(size), requested[0], requested[1], heap[0], heap[1],
                   MEMORY_HEAP_LIMIT, "met" if met else "**missed**")
            )
    other = [f for f in families_in(rows) if f.endswith("other_containers")]
    for family in other:
        for size in sizes_of(rows, family):
            bench = rows[(family, size, 0)]
            parts = ["%s %.2f" % (name[: -len("_heap_B")], bench[name])
                     for name in sorted(bench) if name.endswith("_heap_B")]
            lines.append("")
            lines.append("The owner table elsewhere, heap bytes per entry at %s entries: %s "
                         "(`throwing_hash`: `ElementIdHash` without `noexcept`, whose nodes "
                         "keep their hash codes)." % (size_text(size), ", ".join(parts)))
    return lines


def create_table(rows):
    lines = ["| operation | ns, module | ns, bare map | allocations | target | |",
             "|---|---:|---:|---:|---|---|"]
    for family in families_in(rows):
        if not family.startswith(CREATE):
            continue
        bench = rows[(family, 0, 0)]
        allocations = bench["module_allocs"]
        lines.append("| `%s` | %.1f | %.1f | %.2f | exactly %d | %s |"
                     % (family, bench["module_ns"], bench["bare_ns"], allocations,
                        CREATE_ALLOCATIONS, "met" if allocations == CREATE_ALLOCATIONS
                        else "**missed**"))
    return lines


def compared(bench, kind):
    """What a context row compares: the two counters of nanoseconds, the ratio and the words
    of its ids column; None for a case with no ratio of the module's."""
    ids = "-" if kind is None else ("scattered" if kind else "dense")
    if "colliding_ns" in bench:
        return "colliding_ns", "distinct_ns", "colliding/distinct", "one bucket vs distinct"
    if "alternative_ns" in bench:
        return "module_ns", "alternative_ns", "module/alternative", ids + ", vs the other choice"
    ratios = sorted(name for name in bench if name.startswith("module/"))
    if not ratios:
        return None
    ratio = "module/floor" if "module/floor" in ratios else ratios[0]
    baseline = ratio[len("module/"):]
    return "module_ns", baseline + "_ns", ratio, "%s, vs %s" % (ids, baseline)


def context_families(rows, reported):
    """CONTEXT's families of the run, then every other family of the run not in `reported`."""
    run = families_in(rows)
    return ([f for f in CONTEXT if f in run]
            + [f for f in run if f not in CONTEXT and f not in reported])


def warning_table(rows):
    """The table of the warning cases, and the families whose target this run missed."""
    lines = ["| case | threads | ns per warning, module | baseline | ns, baseline | ratio "
             "| target | |",
             "|---|---:|---:|---|---:|---:|---|---|"]
    missed = []
    for family, (baseline, limit) in WARNINGS.items():
        bench = rows.get((family, 0, 0))
        if bench is None:
            continue
        threads = WARNING_THREADS.search(family)
        ratio = bench.get("module/" + baseline)
        result = verdict(ratio, "<=", limit) if limit is not None else ""
        if result not in ("", "met"):
            missed.append(family)
        lines.append("| `%s` | %s | %.1f | %s | %.1f | %s | %s | %s |"
                     % (family, threads[1] if threads else 1, bench["module_ns"], baseline,
                        bench[baseline + "_ns"], fmt(ratio, 2),
                        "-" if limit is None else "module/%s <= %.1f" % (baseline, limit),
                        result))
    return lines, missed


def context_table(rows, families):
    lines = ["| case | n | ids | module ns/op | baseline ns/op | ratio |",
             "|---|---:|---|---:|---:|---:|"]
    for family in families:
        for size in sizes_of(rows, family):
            for kind in (0, 1):
                bench = rows.get((family, size, kind))
                if bench is None:
                    continue
                counters = compared(bench, kind if size else None)
                if counters is None:
                    continue
                first, second, ratio, ids = counters
                lines.append("| `%s` | %s | %s | %.1f | %.1f | %.2f |"
                             % (family, size_text(size) if size else "-", ids, bench[first],
                                bench[second], bench[ratio]))
    return lines


def worst_point(rows, family, counter):
    """The highest `counter` of the family over its sizes and id kinds: (value, size, kind),
    or None."""
    points = [(bench[counter], size, kind) for (f, size, kind), bench in rows.items()
              if f == family and bench.get(counter) is not None]
    return max(points) if points else None


def where(size, kind):
    return "%s, %s" % (size_text(size), "scattered" if kind else "dense") if size else "-"


def worst_table(rows, context):
    """Each curve's worst point: every family with a target, then every context family."""
    lines = ["| operation | worst | at n, ids | against | |", "|---|---:|---|---|---|"]
    for family, (counter, comparison, limit, against) in TARGETS.items():
        worst = worst_point(rows, family, counter)
        if worst is not None:
            lines.append("| `%s` | %s %s | %s | %s %s %.2f | %s |"
                         % (family, counter, fmt(worst[0]), where(worst[1], worst[2]),
                            against, comparison, limit, verdict(worst[0], comparison, limit)))
    for family in context:
        bench = next(b for (f, _, _), b in rows.items() if f == family)
        counters = compared(bench, 0)
        worst = counters and worst_point(rows, family, counters[2])
        if worst:
            lines.append("| `%s` | %s %s | %s | context | |"
                         % (family, counters[2], fmt(worst[0]), where(worst[1], worst[2])))
    return lines


def gap_table(rows):
    """The copy assignment's curve over the gap: the worse of the two id kinds at each size."""
    families = ["copy_assignment." + gap for gap, _ in COPY_ASSIGNMENT_GAPS]
    sizes = sorted({s for family in families for s in sizes_of(rows, family)})
    if not sizes:
        return []
    counter, comparison, limit, _ = COPY_ASSIGNMENT
    lines = ["| the target holds | %s |" % " | ".join(size_text(s) for s in sizes),
             "|---|%s" % ("---:|" * len(sizes))]
    for (gap, words), family in zip(COPY_ASSIGNMENT_GAPS, families):
        cells = []
        for size in sizes:
            both = [value(rows, family, size, kind, counter) for kind in (0, 1)]
            present = [v for v in both if v is not None]
            worst = max(present) if present else None
            cells.append(fmt(worst) if verdict(worst, comparison, limit) != "**missed**"
                         else "**%s**" % fmt(worst))
        lines.append("| %s | %s |" % (words, " | ".join(cells)))
    return ["The owner cache's copy assignment against the bare map's, by what the target holds "
            "before it (the source holds n entries): %s, the worse of dense and scattered ids; "
            "bold above the target of %.2f." % (counter, limit), ""] + lines


def size_axis(axis, sizes):
    """A log axis of table sizes with a tick at each size and no minor ticks."""
    axis.set_xscale("log")
    axis.set_xticks(sizes, [size_text(size) for size in sizes])
    axis.xaxis.set_minor_locator(matplotlib.ticker.NullLocator())
    axis.set_xlabel("entries in the table (dashed: scattered ids)", fontsize=8)


def save(figure, path):
    figure.tight_layout()
    figure.savefig(path, metadata={"Date": None, "Creator": None})
    plt.close(figure)


def plot_lines(axis, sizes, get, colour, label, spread=None):
    """get(size, kind) against size, one line per id kind (dashed: scattered ids); with
    `spread(size, kind)`, a bar from its lowest to its highest value at each point that has
    one."""
    for kind, style in ((0, "-"), (1, "--")):
        points = [(s, get(s, kind)) for s in sizes if get(s, kind) is not None]
        if points:
            axis.plot(*zip(*points), style, marker="o", color=colour,
                      label=label if kind == 0 else None)
        bars = [(s, spread(s, kind)) for s in sizes] if spread else []
        bars = [(s, bar) for s, bar in bars if bar is not None]
        if bars:
            axis.vlines([s for s, _ in bars], [bar[0] for _, bar in bars],
                        [bar[1] for _, bar in bars], color=colour, linewidth=2.5, alpha=0.4)


def plot_ratios(rows, path):
    groups = [
        ("single-element: module / ABI floor", "module/floor",
         [f for f, t in TARGETS.items() if t is SINGLE]),
        ("batch: module / bare loop", "module/bare",
         [f for f in TARGETS if f.startswith("batch.")]),
        ("reverse lookup: module / bare range-for", "module/bare",
         [f for f in TARGETS if f.startswith("reverse_lookup.")]),
        ("copy assignment, lock groups: module / bare", "module/bare",
         [f for f in TARGETS if f.startswith(("copy_assignment.", "set_elements_lock."))]),
    ]
    figure, axes = plt.subplots(1, len(groups), figsize=(20, 4.8), sharey=False)
    colours = plt.get_cmap("tab10")
    for axis, (title, counter, families) in zip(axes, groups):
        sizes = sorted({s for family in families for s in sizes_of(rows, family)})
        for index, family in enumerate(families):
            plot_lines(axis, sizes, lambda s, k, f=family: value(rows, f, s, k, counter),
                       colours(index % 10), family,
                       lambda s, k, f=family: spread_of(rows, f, s, k, counter))
        for limit in sorted({TARGETS[family][2] for family in families} |
                            {LARGE_TABLE_TARGETS[f][1] for f in families if f in LARGE_TABLE_TARGETS}):
            axis.axhline(limit, color="black", linewidth=0.8)
        axis.axhline(1.0, color="grey", linewidth=0.5, linestyle=":")
        size_axis(axis, sizes)
        spread = any(spread_of(rows, f, s, k, counter) for f in families for s in sizes
                     for k in (0, 1))
        axis.set_ylabel(counter + " (black: the targets%s)"
                        % ("; bars: over the processes" if spread else ""))
        axis.set_title(title, fontsize=10)
        if axis.get_legend_handles_labels()[0]:
            axis.legend(fontsize=6)
    save(figure, path)


def plot_times(rows, path):
    """Every run's time, for each family that has other containers beside it, in its own runs
    or in its "context." twin."""
    runs = ["module", "floor", "bare", "std_hash", "absl"]

    def ns(family, size, kind, run):
        own = value(rows, family, size, kind, run + "_ns")
        return value(rows, TIME_PLOT_TWIN + family, size, kind, run + "_ns") if own is None else own

    families = [f for f in families_in(rows) if not f.startswith(TIME_PLOT_TWIN)
                and any(ns(f, s, 0, "std_hash") is not None for s in sizes_of(rows, f))]
    if not families:
        return
    columns = 3
    lines = math.ceil(len(families) / columns)
    figure, axes = plt.subplots(lines, columns, figsize=(15, 4.2 * lines), squeeze=False)
    colours = plt.get_cmap("tab10")
    for axis, family in zip(axes.flat, families):
        sizes = sizes_of(rows, family)
        for index, run in enumerate(runs):
            plot_lines(axis, sizes, lambda s, k, r=run: ns(family, s, k, r), colours(index), run)
        axis.set_yscale("log")
        axis.yaxis.set_major_locator(matplotlib.ticker.LogLocator(subs=(1.0, 2.0, 5.0)))
        axis.yaxis.set_major_formatter(matplotlib.ticker.FormatStrFormatter("%g"))
        axis.yaxis.set_minor_locator(matplotlib.ticker.NullLocator())
        size_axis(axis, sizes)
        axis.set_ylabel("ns per operation")
        axis.set_title(family, fontsize=10)
        axis.legend(fontsize=7)
    for axis in list(axes.flat)[len(families):]:
        axis.axis("off")
    save(figure, path)


SUMMARY_BEGIN = "<!-- bench/report.py writes the five lines below from the run of docs/performance.md -->"
SUMMARY_END = "<!-- end of the lines bench/report.py writes -->"


def span(values):
    present = [v for v in values if v is not None]
    return "%.3f-%.3f" % (min(present), max(present)) if present else "-"


def ratios(rows, families, counter):
    return [bench.get(counter) for (family, _, _), bench in rows.items() if family in families]


def readme_summary(rows, summary):
    """The README's five lines: what is measured, then the figures of this run."""
    single = [f for f, target in TARGETS.items() if target is SINGLE]
    single_results = [r for f in single for _, _, r in summary[f]]
    reverse = [f for f in TARGETS if f.startswith("reverse_lookup.")]
    heap = sorted({"%.2f" % rows[key]["module_heap_B"] for key in rows
                   if key[0].startswith(MEMORY) and "module_heap_B" in rows[key]})
    creates = sorted({"%.0f" % rows[key]["module_allocs"] for key in rows
                      if key[0].startswith(CREATE)})
    missed = ["`%s` (worst %s)" % (f, fmt(max(w for _, w, r in results if r != "met"), 2))
              for f, results in summary.items()
              if f not in single and any(r != "met" for _, _, r in results)]
    return [
        "- `bench/run` times every operation beside an ABI floor (`bench/floor/`: the fastest "
        "code the interface allows, in its own shared library) and the bare inlined map.",
        "- Single `Get`, `Set`, `Delete`: %s of the floor (target %.2f, met in %d of %d rows); "
        "%s of the bare inlined map." % (span(ratios(rows, single, "module/floor")),
                                         SINGLE[2], single_results.count("met"),
                                         len(single_results),
                                         span(ratios(rows, single, "module/bare"))),
        "- Batch `Set` into an empty cache %s of the bare loop; reverse lookups %s of a bare "
        "range-for; %s heap bytes per entry; a create operation %s allocations."
        % (span(ratios(rows, ["batch.set.into_empty_cache"], "module/bare")),
           span(ratios(rows, reverse, "module/bare")),
           " or ".join(heap) or "-", " or ".join(creates) or "-"),
        "- Other targets missed: %s." % (", ".join(missed) if missed else "none"),
        "- Every row, the plots and the measured reason of each miss: "
        "[docs/performance.md](docs/performance.md).",
    ]


def rewrite_readme(path, lines):
    with open(path, encoding="utf-8") as stream:
        text = stream.read().split("\n")
    begin, end = text.index(SUMMARY_BEGIN), text.index(SUMMARY_END)
    text[begin + 1:end] = lines
    with open(path, "w", encoding="utf-8") as stream:
        stream.write("\n".join(text))


# Choices in the code that a measurement decided, each with the cases that decided it; the
# code points here instead of telling the story itself. Written by hand, as REASONS are.
DECISIONS = [
    ("`ElementIdHash::operator()` is `noexcept` (`platform/include/zavo/ElementIdHash.h`)",
     "libstdc++ keeps a hash code in every node of an `unordered_map` whose hash may throw, which "
     "makes each node larger. The stored code makes lookups faster (a walk along a bucket chain "
     "compares stored codes instead of hashing each key again), but it would break the bound on "
     "heap bytes per entry; memory wins. Decided by `lever.noexcept.hit` and "
     "`lever.noexcept.miss`, and the `throwing_hash` column of "
     "`memory_per_entry.owner_table_in_other_containers`."),
    ("`ElementIdHash` folds the four high bytes of an id that fits in 32 bits into one "
     "multiplication",
     "Their four FNV-1a steps are four bare multiplications by the prime, which make one "
     "multiplication by its fourth power: the same result to the bit, with a chain of five "
     "dependent multiplications instead of eight; ids of 63 bits pay one predictable branch. "
     "Decided by `lever.fold.hit` and `lever.fold.miss`."),
    ("Only the batch `Delete`'s loop is flattened (`ZAVO_CACHE_FLATTEN`, "
     "`internal/CompilerHints.h`)",
     "Without it GCC kept the hash table's erase out of line in that loop: a call per entry that "
     "the ABI floor's loop over the same table does not make (`batch.delete.every_entry`). The "
     "single `Delete`, which shared that out-of-line erase, then inlines it too "
     "(`delete.stored_ids`); the other single-element operations keep their instructions. The "
     "batch `Get`'s and `Set`'s loops are not flattened: flattened, the `Get`'s grew the file "
     "enough that GCC stopped inlining the lookup into the `Set`'s loop, and the `Set`'s changed "
     "the single `Set`, whose replacing path measured slower (`set.replace`)."),
    ("`QualifiedCalls::Set` and `SnapshotOf` are always inlined (`internal/CacheOperations.h`)",
     "Left to GCC, the batch `Set`'s loop called the hash table's lookup out of line, a call per "
     "entry: `batch.set.replacing_every_entry` measured 1.08 and 1.05 of the bare loop (dense "
     "and scattered ids, 100,000 entries) where the loop written out in place measured 0.98 and "
     "1.02 in the same session. Always inlined, the loop inlines the lookup again, for every "
     "cache kind, and the single-element `Set` and `Delete` keep their instructions."),
    ("The batch `Get` and `Delete` of a cache's own class look their ids up in windows of 32 "
     "(`ForEachInWindows`, `internal/CacheOperations.h`), `Get` over tables of 512 entries or "
     "more, `Delete` over tables of 16,384 or more",
     "A lookup in a table larger than the processor's caches waits for two or three dependent "
     "misses: the bucket's slot, the node before the bucket's first, the first node. A window "
     "computes the buckets of 32 ids, then reads each bucket's slot and prefetches its first "
     "node, then runs the 32 steps, so that the misses of the window overlap; only the map's "
     "public interface is used. Measured outside the suite on the same map and hash, random "
     "63-bit and dense ids looked up in random order (pinned, best of 9 rounds): windows of 8, "
     "16, 24, 32, 48 and 64 ids took 0.99/1.16, 0.69/0.82, 0.59/0.69, 0.55/0.64, 0.55/0.61 and "
     "0.54/0.58 of the bare `find` loop at 1,000,000 scattered/dense ids, 32 took 0.58/0.67 at "
     "10,000,000 and 1.02-1.13 at 100,000; the same touches made id by id, without the pass that "
     "computes the 32 buckets first, 0.98/0.94, and a window started a window ahead of its steps "
     "0.60/0.65. A `Get`'s step then looks in its window's bucket alone instead of calling "
     "`find`, which hashes the id again: 0.44/0.49 at 1,000,000, 0.61/0.73 at 300,000, "
     "0.63/0.76 at 100,000 and 0.62/1.14 at 1,000. It may: a batch `Get` of the class itself "
     "calls nothing outside the module, so no table is rehashed between the window's computing "
     "a bucket and the step's using it. Its windows touch the buckets of its result too, into "
     "which the steps insert: at 1,000,000 entries the returning `Get` went from 0.43/0.39 of "
     "the bare loop to 0.30/0.27, the filling one from 0.43/0.34 to 0.29/0.23. A `Delete` "
     "step's erase finds its entry again. In the "
     "suite the batch `Get` in windows took 0.83-0.90 of the bare loop at 1,000 entries and "
     "0.63-0.72 at 16,000; the batch `Delete` 1.18-1.24 at 1,000, 1.05-1.11 at 4,000 and "
     "0.91 at 16,000: hence the two thresholds. The batch `Set` of a map stays one entry at a "
     "time (see its row under Missed targets when it misses). An object of a derived class gets "
     "each id through its slot in turn, with no window."),
    ("Copy assignment onto a table short of at most half its own entries (as many as it holds "
     "below 4,096 entries) goes through placeholders (`AssignAllOrNothing`, "
     "`internal/CacheSpecialMembers.h`)",
     "Entries on negative ids make up the nodes the target lacks, so that the map's own "
     "assignment reuses every node and cannot fail halfway; each costs an insertion into the "
     "target where the bare assignment's missing node costs an allocation. Only the ids passed "
     "over are recorded (an id the host stored, an id whose bucket was not empty), so that a "
     "failure erases exactly the entries added; a flag for every id tried cost about 7 ns a "
     "placeholder (n/10 fewer at 1,000 entries: 1.23-1.25 of the bare assignment, 1.05 "
     "without). Over a table of 16,384 entries or more the placeholders first go only into "
     "empty buckets (up to 4 ids tried for each), read 32 at a time: such an id needs no walk "
     "of its bucket, and its node goes to the front of the list; placeholders spread over the "
     "list cost the assignment's walk over the nodes it reuses a miss each (a program apart, "
     "1,000,000 entries, n/10 fewer: 56 ms for the assignment after them, 32 ms for the bare "
     "one). In this suite n/10 fewer went from 1.39-1.42 to 1.14-1.17 at 1,000,000 entries and "
     "from 1.54-1.57 to 1.42 at 100,000; in the program apart the empty buckets made it slower "
     "at 4,000 entries (1.27-1.57 against 1.23-1.53) and faster at 16,000 (1.27-1.58 against "
     "1.36-1.82): hence that threshold. At n/2 fewer the placeholders beat the copy made apart "
     "up to 4,000 entries (0.99-1.13 against 1.51-1.84, the program apart) and lost from "
     "16,000 (1.89-2.25 against 1.61-1.73): hence the other. Tried and not kept: a rehash of the "
     "target to the source's bucket count first (n/2 fewer 1.32-1.68, no better than the copy "
     "apart: the rehash walks every node and scatters the list), the target's nodes merged into "
     "a map made apart (2.3-6.9). The placeholders go in with the target's load factor raised "
     "until the assignment takes the source's: a rehash of the target on the way walked all its "
     "nodes (n/100 fewer at 100,000 entries: 2.63 of the bare assignment with it, 1.05 without). "
     "The element tables' assignments are compiled once, in `CacheSpecialMembers.cpp`: compiled "
     "in each cache's source, the placeholders' lookups made GCC call the table's lookup out of "
     "line from the single `Get` (`get.hit` 1.10-1.24 of the floor in the full run of "
     "2027-01-03), where it had inlined it; with the changes above `get.hit` stayed at "
     "0.99-1.01 of the floor."),
    ("The edit-privilege cache's copy assignment gives each lock group of a target with the "
     "same lock ids the source's list in place (`LockGroupAssignment`, "
     "`internal/LockGroupAssignment.h`)",
     "A walk of both maps pairs the groups (a lock id looked up only where the two walks part) "
     "and copies apart only the lists longer than the target's buffers; then, with nothing "
     "left to allocate, the flags are assigned and every list is put in, the lists of a few "
     "steps ahead prefetched. The target keeps its nodes, lock ids and buckets, where the bare "
     "assignment allocates a lock id and a list for each group: "
     "`copy_assignment.edit_privilege_cache_lock_groups.onto_as_many` went from 2.76-2.80, "
     "1.37-1.38 and 1.54-1.55 of the bare assignment at 1,000, 100,000 and 1,000,000 groups "
     "to 0.26-0.27, 0.86-0.95 and 0.91-0.94 (0.55-0.57 at 10,000; two runs, 2027-01-03). "
     "Measured "
     "before in a program apart, pinned, against the bare assignment in the same process at "
     "1,000 to 1,000,000 groups of one to four ids (medians of 7 to 41 rounds): the groups "
     "copied apart and swapped in 1.8-4.4; every node taken out with its node handle, given "
     "lock ids and lists copied first and put into a new table 2.0-4.0; each source group "
     "looked up with `find` instead of the paired walk 0.76-1.44; the paired walk without the "
     "prefetch 0.99-1.28 at 100,000 and 1,000,000 groups, with it 0.92-1.19. Onto a target "
     "with as many groups but another lock id the walk stops there and the source is copied "
     "apart and swapped in: 1.0-1.3 times the copy's own cost, the walk's time lost; onto one "
     "with another number of groups the copy is made at once."),
    ("`ReserveEmpty` and `ReleaseUnfilledReserve` are out of line "
     "(`internal/CacheOperations.h`)",
     "They run once per batch, and inlined they make the batch functions larger around the loops "
     "whose single-element operations are inlined (the `batch.` families)."),
]


def decisions_section():
    """The Decisions section: one item per choice, from DECISIONS."""
    lines = ["## Decisions", "",
             "Choices in the code that measurements decided, written by hand in "
             "`bench/report.py`; the code points here. The lever cases are out of the default "
             "run; `bench/run --benchmark_filter='^lever\\.'` runs them.", ""]
    for choice, why in DECISIONS:
        lines.append("- %s. %s" % (choice, why))
    lines.append("")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("results", nargs="+")
    parser.add_argument("output")
    parser.add_argument("--machine", required=True)
    parser.add_argument("--command", required=True)
    parser.add_argument("--note", default="")
    parser.add_argument("--readme")
    arguments = parser.parse_args()

    context, rows = load(arguments.results)
    os.makedirs(arguments.output, exist_ok=True)
    plot_ratios(rows, os.path.join(arguments.output, "performance-ratios.svg"))
    plot_times(rows, os.path.join(arguments.output, "performance-times.svg"))

    summary = collections.defaultdict(list)
    targets = target_table(rows, summary)
    processes = max(b.get("processes", 1) for b in rows.values())
    # How many repetitions in how many processes each family's figures are the medians of.
    shapes = collections.Counter()
    for family in families_in(rows):
        bench = next(b for (f, _, _), b in rows.items() if f == family)
        shapes[(bench.get("repetitions", 1), bench.get("processes", 1))] += 1
    medians = "; ".join(
        "%d families: %d repetition%s %s" % (
            count, repeated, "" if repeated == 1 else "s",
            "in one process" if processes_of == 1 else "in each of %d processes" % processes_of)
        for (repeated, processes_of), count in sorted(shapes.items()))
    text = [
        "# Performance",
        "",
        "What each cache operation costs against the least any implementation of its interface "
        "can cost, written by `bench/report.py` from one run of `bench/run` and never edited by "
        "hand. Every figure comes from that run but those of the last two sections, written "
        "by hand.",
        "",
        "## The run",
        "",
        "- machine: %s" % arguments.machine,
        "- command: `%s`" % arguments.command,
        "- each benchmark's repetitions interleaved at random with the others' in its process; "
        "the figures are the medians over the repetitions and the processes (%s)" % medians,
        "- date: %s" % context.get("date", "?"),
    ]
    if processes > 1:
        text.append(
            "- the batch families ran in %d processes of their own (where each ran: the next "
            "line), each building its own tables, since where the heap puts them moves their "
            "ratios: their "
            "figures and verdicts are the medians over the processes of each process's figure, "
            "the column *over the processes* gives the lowest and highest of those (of the "
            "target's ratio), and the bars of the ratio plot show the same" % processes)
    if arguments.note:
        text.append("- %s" % arguments.note)
    text.append("- a load average above 1: other work ran beside the benchmarks, which the "
                "paired ratios cancel in part")
    text += [
        "",
        "## How it is measured",
        "",
        "Each case is one benchmark family over table size (`size`) and id kind (`scattered:0` "
        "dense ids 0..n-1, `scattered:1` random 63-bit ids), whose runs do the same work in "
        "blocks taken in turn within one benchmark: *module* (the cache through its interface, "
        "in its shared library), *floor* (`bench/floor/`: the fastest implementation of the same "
        "interface, in a shared library of its own built with the module's flags: a `Get` only "
        "finds, a `Set` only inserts or assigns) and *bare* (the same work inlined on the cache's "
        "own `ElementMap`); at 10,000,000 entries, where the batch families' targets are the "
        "bare loop's, without the floor. One benchmark iteration is a round in which each run goes first "
        "once; *module/floor* and *module/bare* are the median over the rounds of the module's "
        "time over the other's. A case fails when a run issues other than its exact number of "
        "debug warnings. Inserts take fresh ids in rotating blocks, each block removed again "
        "untimed. Allocations are counted in one untimed pass before the timed rounds. The "
        "`context.` families put the bare map beside `std::unordered_map` with `std::hash` and "
        "`absl::flat_hash_map`, shown in the time plot.",
    ]
    if not any(family.startswith("lever.") for family in families_in(rows)):
        text[-1] += (" The hash-lever cases (`lever.`, `platform/include/zavo/ElementIdHash.h`) "
                     "are not in this run; `bench/run --benchmark_filter='^lever\\.'` reports "
                     "them.")
    text += [
        "",
        "## Targets",
        "",
        "Cells give dense / scattered ids; the verdict takes the worse of the two.",
        "",
    ]
    text += targets
    text += ["", "![ratio against table size](performance-ratios.svg)", ""]
    text += ["## Memory per entry", ""] + memory_table(rows)
    text += ["", "## Create operations", ""] + create_table(rows)
    warnings, warnings_missed = warning_table(rows)
    text += ["", "## Debug warnings", "",
             "A warning reported to an installed sink through the debug-message manager "
             "(*module*), which keeps each call in its list while it is inside the sink so that "
             "a replacement can wait for it, from 1, 4 and 16 threads at once beside *bare*: the "
             "same warning built and handed to a sink directly; and from 12 threads while 300 "
             "other live threads have warned beside *alone*: the same 12 threads with no others. "
             "The threads start and end inside each timed block, in both runs alike; in a run "
             "pinned to one processor they take turns, so that the rows show what each warning "
             "does, not how threads on several processors contend for it.", ""] + warnings
    run = families_in(rows)
    reported = (set(TARGETS) | set(WARNINGS)
                | {f for f in run if f.startswith((MEMORY, CREATE))}
                | {f for f in run if f.startswith(TIME_PLOT_TWIN)
                   and f[len(TIME_PLOT_TWIN):] in run})
    context = context_families(rows, reported)
    text += ["", "## Context, no target", ""] + context_table(rows, context)
    text += ["", "## The worst point of each curve", "",
             "Each family's highest ratio over its sizes and id kinds.", ""]
    text += worst_table(rows, context)
    gaps = gap_table(rows)
    if gaps:
        text += ["", "## Copy assignment over the gap", ""] + gaps
    text += ["", "## Time per operation", "",
             "![time per operation against table size](performance-times.svg)", ""]
    missed = [family for family, results in summary.items()
              if any(result != "met" for _, _, result in results)] + warnings_missed
    text += ["## Missed targets", "",
             "Which targets this run missed is the run's; why is written by hand in "
             "`bench/report.py`, from callgrind counts and runs apart from this one made on "
             "%s, and is not measured again by `bench/run`." % REASONS_MEASURED, ""]
    if not missed:
        text.append("None in this run.")
    for family in missed:
        text.append("- `%s`: %s" % (family, REASONS.get(family, "no reason measured yet.")))
    text.append("")
    text += decisions_section()
    with open(os.path.join(arguments.output, "performance.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(text))
    if arguments.readme:
        rewrite_readme(arguments.readme, readme_summary(rows, summary))


if __name__ == "__main__":
    main()
