#!/usr/bin/python3
"""bench/report.py on results made up for it: a batch case that three processes ran is given
as the median over them, with their lowest and highest beside it, and its verdict is the
median's; a case that one process ran is given as it is; a family that no table of its own
reports is in the context table; each curve's worst point is given.

    bench/report_test.py
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "report.py")


def result(name, counters):
    """One case's median over its repetitions, as the benchmark program writes it."""
    return dict(name=name + "_median", run_name=name, run_type="aggregate",
                aggregate_name="median", repetitions=3, **counters)


def batch_case(scattered, module_bare):
    return result("batch.delete.every_entry/size:1000/scattered:%d/min_time:0.500/manual_time"
                  % scattered,
                  {"module/bare": module_bare, "module/floor": module_bare, "module_ns": 10.0,
                   "floor_ns": 10.0, "bare_ns": 10.0})


def single_case(scattered, module_floor):
    return result("get.hit/size:1000/scattered:%d/manual_time" % scattered,
                  {"module/floor": module_floor, "module/bare": 1.1, "module_ns": 5.0,
                   "floor_ns": 5.0, "bare_ns": 4.5})


class ReportTest(unittest.TestCase):
    def run_report(self, processes):
        """The rows of the targets table of the report on `processes`, each a list of cases."""
        with tempfile.TemporaryDirectory() as directory:
            paths = []
            for index, benchmarks in enumerate(processes):
                path = os.path.join(directory, "results-%d.json" % index)
                with open(path, "w", encoding="utf-8") as stream:
                    json.dump({"context": {"date": "today"}, "benchmarks": benchmarks}, stream)
                paths.append(path)
            output = os.path.join(directory, "report")
            subprocess.run([sys.executable, REPORT, *paths, output, "--machine", "m",
                            "--command", "c"], check=True)
            with open(os.path.join(output, "performance.md"), encoding="utf-8") as stream:
                text = stream.read()
        return self.sections(text)["Targets"], text

    @staticmethod
    def sections(text):
        """Each section's table rows that name a case: section title -> {first cell: the
        other cells}."""
        sections = {}
        title = None
        for line in text.splitlines():
            if line.startswith("## "):
                title = line[3:]
                sections[title] = {}
            elif line.startswith("| ") and title is not None:
                cells = [cell.strip() for cell in line.split("|")[1:-1]]
                sections[title][cells[0]] = cells[1:]
        return sections

    def report_of(self, benchmarks):
        """The sections of the report on one process's `benchmarks`."""
        _, text = self.run_report([benchmarks])
        return self.sections(text)

    def test_a_batch_case_of_three_processes_is_their_median_with_their_spread(self):
        # Alone, the second process would miss the target (1.200 > 1.05), and so would the
        # mean of the three dense figures (1.060); their median meets it.
        rows, text = self.run_report([
            [single_case(0, 0.99), single_case(1, 1.01)],
            [batch_case(0, 0.980), batch_case(1, 0.990)],
            [batch_case(0, 1.200), batch_case(1, 1.010)],
            [batch_case(0, 1.000), batch_case(1, 0.970)],
        ])
        batch = rows["`batch.delete.every_entry`"]
        self.assertEqual(batch[2], "1.000 / 0.990", "module/bare: the medians")
        self.assertEqual(batch[3], "0.980-1.200 / 0.970-1.010", "over the processes")
        self.assertEqual(batch[5], "met")
        single = rows["`get.hit`"]
        self.assertEqual(single[1], "0.990 / 1.010")
        self.assertEqual(single[3], "-", "one process: no spread")
        self.assertIn("ran in 3 processes of their own", text)

    def test_the_verdict_is_the_median_over_the_processes(self):
        rows, _ = self.run_report([
            [batch_case(0, 1.060), batch_case(1, 0.990)],
            [batch_case(0, 0.900), batch_case(1, 0.990)],
            [batch_case(0, 1.070), batch_case(1, 0.990)],
        ])
        batch = rows["`batch.delete.every_entry`"]
        self.assertEqual(batch[2], "1.060 / 0.990")
        self.assertEqual(batch[5], "**missed**")

    def test_a_family_without_a_table_of_its_own_is_in_the_context_table(self):
        made_up = result("made.up/size:1000/scattered:1/manual_time",
                         {"module/other": 1.5, "module_ns": 3.0, "other_ns": 2.0})
        sections = self.report_of([single_case(0, 0.99), made_up])
        self.assertEqual(sections["Context, no target"]["`made.up`"],
                         ["1,000", "scattered, vs other", "3.0", "2.0", "1.50"])
        self.assertEqual(sections["The worst point of each curve"]["`made.up`"],
                         ["module/other 1.500", "1,000, scattered", "context", ""])
        self.assertNotIn("`get.hit`", sections["Context, no target"])

    def test_each_curve_gives_its_worst_point(self):
        def copy_case(gap, size, scattered, ratio):
            return result("copy_assignment.%s/size:%d/scattered:%d/manual_time"
                          % (gap, size, scattered),
                          {"module/bare": ratio, "module_ns": 10.0, "bare_ns": 10.0})
        sections = self.report_of([
            copy_case("onto_one_fewer", 1000, 0, 1.10), copy_case("onto_one_fewer", 1000, 1, 1.30),
            copy_case("onto_one_fewer", 100000, 0, 1.25), copy_case("onto_one_fewer", 100000, 1, 1.0),
            copy_case("onto_equal_size", 1000, 0, 0.99), copy_case("onto_equal_size", 1000, 1, 1.01),
        ])
        worst = sections["The worst point of each curve"]
        self.assertEqual(worst["`copy_assignment.onto_one_fewer`"],
                         ["module/bare 1.300", "1,000, scattered",
                          "bare map assignment <= 1.20", "**missed**"])
        self.assertEqual(worst["`copy_assignment.onto_equal_size`"][0], "module/bare 1.010")
        gap = sections["Copy assignment over the gap"]
        self.assertEqual(gap["one entry fewer"], ["**1.300**", "**1.250**"])
        self.assertEqual(gap["as many entries"], ["1.010", "-"])

    def test_the_warning_cases_have_a_row_each_and_only_the_one_after_live_threads_a_target(self):
        def warning_case(family, baseline, ratio):
            return result(family + "/manual_time",
                          {"module/" + baseline: ratio, "module_ns": 150.0,
                           baseline + "_ns": 100.0})
        after = "warning.reported_to_a_sink.from_12_threads.after_300_live_threads"
        for ratio, expected in ((1.49, "met"), (1.51, "**missed**")):
            _, text = self.run_report([[
                warning_case("warning.reported_to_a_sink.from_16_threads", "bare", 3.0),
                warning_case(after, "alone", ratio),
            ]])
            rows = self.sections(text)["Debug warnings"]
            self.assertEqual(rows["`warning.reported_to_a_sink.from_16_threads`"],
                             ["16", "150.0", "bare", "100.0", "3.00", "-", ""])
            self.assertEqual(rows["`%s`" % after],
                             ["12", "150.0", "alone", "100.0", "%.2f" % ratio,
                              "module/alone <= 1.5", expected])
            self.assertEqual("- `%s`:" % after in text, expected != "met")


if __name__ == "__main__":
    unittest.main()
