#!/usr/bin/python3
"""The layers above the platform refuse forbidden calls with the flags the build really gives them.

check_layers_test.sh compiles its cases with flags of its own; this takes each layer's compile
command from compile_commands.json (with its precompiled header, if it has one), puts a scratch
file in place of the layer's source and expects: a clean file compiles without a warning (so a
precompiled header is not silently dropped), a forbidden call and a hidden library's header do not.

Usage: forbidden_in_build.py <build folder> <target>...
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

build, targets = sys.argv[1], sys.argv[2:]
exempt = []
if "--exempt" in targets:
    i = targets.index("--exempt")
    targets, exempt = targets[:i], targets[i + 1:]
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)

EXEMPT = '#include <cstdio>\n#include <cstdlib>\nconst char* f() { std::FILE* x = std::fopen("a", "r"); (void)x; return getenv("HOME"); }\n'
CLEAN = '#include <cstdio>\n#include <string>\nint main() { std::string s = "a"; std::printf("%s", s.c_str()); }\n'
# what the compiler must say (a pattern), the code
BAD = [
    ("fopen is not called above src/platform",
     '#include <cstdio>\nvoid f() { std::FILE* x = std::fopen("a", "r"); (void)x; }\n'),
    ("system is not called above src/platform", "#include <cstdlib>\nint f() { return std::system(\"ls\"); }\n"),
    ("getenv is not called above src/platform", "const char* f() { return getenv(\"HOME\"); }\n"),
    ("only src/platform", "#include <SDL2/SDL.h>\n"),
]


def command_for(target):
    """The compile command of the target's first C++ source, as a list of arguments (a batch of
    sources, when the build compiles the target's files in batches)."""
    mark = "CMakeFiles/%s.dir/" % target
    for e in entries:
        batch = "/Unity/unity_" in e["file"] and e["file"].endswith(".cxx")
        if (e["file"].endswith(".cpp") or batch) and mark in e.get("command", ""):
            return shlex.split(e["command"]), e["directory"], e["file"]
    return None, None, None


def scratch_command(args, source, scratch):
    """The same command compiling `scratch` for syntax only, without outputs or dependency files."""
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(scratch if a == source else a)
    # ccache and other launchers go: the compiler is the first argument naming one.
    while out and not re.search(r"(\+\+|clang|gcc|cc)(-[0-9.]+)?$", os.path.basename(out[0])):
        out.pop(0)
    return out + ["-fsyntax-only"]


failures = 0
with tempfile.TemporaryDirectory() as work:
    scratch = os.path.join(work, "scratch.cpp")
    for target in targets + exempt:
        args, folder, source = command_for(target)
        if args is None:
            print("FAIL: no compile command of %s in compile_commands.json" % target)
            failures += 1
            continue
        cmd = scratch_command(args, source, scratch)
        with open(scratch, "w") as f:
            f.write(CLEAN)
        r = subprocess.run(cmd, cwd=folder, capture_output=True, text=True)
        if r.returncode != 0 or r.stderr.strip():
            print("FAIL: a clean file of %s does not compile quietly:\n%s" % (target, r.stderr[:2000]))
            failures += 1
        if target in exempt:
            with open(scratch, "w") as f:
                f.write(EXEMPT)
            r = subprocess.run(cmd, cwd=folder, capture_output=True, text=True)
            if r.returncode != 0:
                print("FAIL: %s is held to the forbidden calls:\n%s" % (target, r.stderr[:2000]))
                failures += 1
            continue
        for expect, code in BAD:
            with open(scratch, "w") as f:
                f.write(code)
            r = subprocess.run(cmd, cwd=folder, capture_output=True, text=True)
            if r.returncode == 0:
                print("FAIL: compiles in %s: %s" % (target, code.strip()))
                failures += 1
            elif not re.search(expect, r.stderr):
                print("FAIL: %s refuses without \"%s\": %s\n%s" % (target, expect, code.strip(), r.stderr[:800]))
                failures += 1
sys.exit(1 if failures else 0)
