"""What the checks on clang's syntax tree share: they ask clang-query one matcher over the
sources of the default build's compile database, each source with its target's command
as clang's, and count what it finds on the lines changed since the commit a file of the
tree names (every line with --all, or without that commit in the clone).

A check gives its matcher and reads clang-query's output per source; this module finds
the sources, runs clang-query on them in parallel, and tells which lines count.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TREE = ROOT / "build" / "default"
# The folders whose declarations are the project's own.
FOLDERS = ("app", "backend", "bench", "intents", "menubar-plugin", "model", "notification-extension", "platform",
           "screens", "server", "services", "stores", "testing", "ui", "widgets")
# The flags g++ has and clang does not, and the precompiled header g++ made, which clang cannot read.
DROPPED = {"-Werror", "-Wno-subobject-linkage", "-Wno-mismatched-new-delete", "-Winvalid-pch",
           "-Wno-maybe-uninitialized"}

GCC_HEADERS = subprocess.run(["g++", "-print-file-name=include"], check=True, capture_output=True,
                             text=True).stdout.strip()


def own_folders():
    """A regular expression for a file in the project's own folders, as clang names it."""
    return f"^{re.escape(str(ROOT))}/({'|'.join(FOLDERS)})/"


def parse_arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--all", action="store_true", help="every source")
    parser.add_argument("files", nargs="*", help="sources to check (a header: the sources beside it)")
    return parser.parse_args()


def configure():
    subprocess.run(["cmake", "--preset", "default"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def batched_sources(batch):
    """The project sources a unity batch file includes, in its order."""
    included = re.findall(r'^#include "([^"]+)"', Path(batch).read_text(), re.M)
    return [Path(name).resolve() for name in included]


def clang_command(entry, source, headers):
    """The entry's g++ command as clang's, for `source`, without output. The precompiled
    header's stub is included from a copy in `headers`, away from the g++ header beside it."""
    words = shlex.split(entry["command"])
    kept = ["clang++-22", "-Wno-unknown-warning-option"]
    skip = None
    for word in words[1:]:
        if skip == "-o":
            skip = None
            continue
        if skip == "-include":
            skip = None
            stub = Path(entry["directory"], word)
            copy = headers / (re.sub(r"[^A-Za-z0-9]+", "_", str(stub.parent.relative_to(TREE))) + ".hxx")
            if not copy.exists():
                copy.write_text(stub.read_text())
            kept += ["-include", str(copy)]
            continue
        if word in ("-o", "-include"):
            skip = word
            continue
        if word == "-c" or word == entry["file"] or word in DROPPED:
            continue
        kept.append(word)
    # g++'s own headers (omp.h) come after clang's, which it lacks.
    return kept + ["-idirafter", GCC_HEADERS, "-fsyntax-only", str(source)]


def compile_database(headers):
    """One entry per project source, with the command of its target (of its batch)."""
    entries = json.loads((TREE / "compile_commands.json").read_text())
    database = {}
    for entry in entries:
        file = Path(entry["file"])
        sources = batched_sources(file) if re.fullmatch(r"unity_\d+_cxx\.cxx", file.name) else [file.resolve()]
        for source in sources:
            if not source.is_relative_to(ROOT) or source.is_relative_to(ROOT / "build"):
                continue
            name = source.relative_to(ROOT).as_posix()
            database.setdefault(name, {"directory": entry["directory"], "file": str(source),
                                       "arguments": clang_command(entry, source, headers)})
    return database


def recorded_commit(base):
    """The last commit the file `base` names, when this clone has it; else ""."""
    if not base.exists():
        return ""
    hashes = re.findall(r"^[0-9a-f]{40}$", base.read_text(), re.MULTILINE)
    if not hashes or subprocess.run(["git", "cat-file", "-e", hashes[-1] + "^{commit}"], cwd=ROOT,
                                    capture_output=True).returncode != 0:
        return ""
    return hashes[-1]


def changed_lines(base):
    """Per file changed since `base` (committed or not, new files whole): its changed lines."""
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", "--no-ext-diff", "--no-renames", base, "--", "*.h",
                           "*.cpp"], cwd=ROOT, check=True, capture_output=True, text=True).stdout
    lines = {}
    file = None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            file = None if line == "+++ /dev/null" else line[6:]
        elif line.startswith("@@ ") and file:
            added = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            first, count = int(added[1]), int(added[2] if added[2] is not None else 1)
            lines.setdefault(file, set()).update(range(first, first + count))
    untracked = subprocess.run(["git", "ls-files", "--others", "--exclude-standard", "--", "*.h", "*.cpp"], cwd=ROOT,
                               check=True, capture_output=True, text=True).stdout.split()
    for file in untracked:
        lines[file] = None  # every line
    return {file: changed for file, changed in lines.items() if changed is None or changed}


def sources_of(names, database):
    """The sources to parse for the named files: a header's calls are parsed with its own
    source, else with the sources of its folder."""
    wanted = set()
    for name in names:
        stem = name.rsplit(".", 1)[0]
        if stem + ".cpp" in database:
            wanted.add(stem + ".cpp")
        elif name.endswith(".h"):
            beside = name.rpartition("/")[0]
            wanted.update(source for source in database if source.rpartition("/")[0] == beside)
    return sorted(wanted)


class Search:
    """One check's run of clang-query: the sources it parses, clang-query's output for each,
    and the lines whose findings count."""

    def __init__(self, check, base, arguments, matcher):
        """`check` names the check in its messages; `base` is the file naming the commit
        since which changed lines are checked."""
        configure()
        with tempfile.TemporaryDirectory(prefix=f"quorvel-{check}-") as work:
            folder = Path(work)
            database = compile_database(folder)
            # Per file, the lines whose findings count; None: every line.
            self.counted = None
            chosen = arguments.files or None
            if chosen is None and not arguments.all:
                commit = recorded_commit(base)
                if commit:
                    self.counted = changed_lines(commit)
                    chosen = list(self.counted)
                else:
                    print(f"{check}: no commit of this clone is named in {base.name}, so every line is checked")
            self.sources = sources_of(chosen, database) if chosen is not None else sorted(database)
            self.outputs = {}
            self.broken = []
            if self.sources:
                self.run(folder, database, matcher, arguments.jobs)

    def run(self, folder, database, matcher, jobs):
        Path(folder, "compile_commands.json").write_text(json.dumps([database[name] for name in self.sources]))
        query = Path(folder, "query")
        query.write_text(matcher)

        def parse(name):
            result = subprocess.run(["clang-query-22", "-p", str(folder), "-f", str(query), database[name]["file"]],
                                    cwd=ROOT, capture_output=True, text=True)
            return name, result.returncode, result.stdout + result.stderr

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for name, code, output in pool.map(parse, self.sources):
                if code != 0 or "error:" in output:
                    self.broken.append(name)
                    sys.stderr.write(f"--- {name}\n{output}")
                self.outputs[name] = output

    def counts(self, path, lines):
        """True when a finding in the file `path` (as clang names it) on any of `lines` is on
        a line that counts."""
        file = str(path).removeprefix(str(ROOT) + "/")
        if self.counted is None:
            return True
        if file not in self.counted:
            return False
        return self.counted[file] is None or any(line in self.counted[file] for line in lines)
