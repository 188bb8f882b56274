#!/usr/bin/env python3
"""Checks that the build keeps the layers of cmake/layers.cmake.

Every folder of src/ must be a layer and every layer a folder. Each source of
src/<layer>/ and tests/<layer>/ is compiled as the build compiles it (its
command in compile_commands.json), with a probe in its place that asks which
headers it can include: one header of each folder of src/ and, for a test,
one of the tests' own headers of each folder of tests/. A source must find
those of its layer and the layers below it, and no others. Then, for each
layer with a layer above it, an include of a header of the next higher layer
is compiled as a source of the lower one and must fail.

    scripts/check-layers.py BUILD-FOLDER [SOURCE-FOLDER]
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile


def read_layers(build):
    """The layers, lowest first, each with the layers it sees."""
    layers = {}
    with open(os.path.join(build, "layers", "layers.txt"), encoding="utf-8") as f:
        for line in f:
            name, _, sees = line.partition(":")
            if name.strip():
                layers[name.strip()] = sees.split()
    return layers


def probe_headers(tree, names):
    """One header of each named folder of tree that has a header at its top."""
    probes = {}
    for name in names:
        folder = os.path.join(tree, name)
        if not os.path.isdir(folder):
            continue
        headers = sorted(f for f in os.listdir(folder) if f.endswith(".h"))
        if headers:
            probes[name] = name + "/" + headers[0]
    return probes


def flags_of(entry):
    """The command of a compile database entry without its input and outputs."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD", "-Werror") or word == entry["file"]:
            continue
        kept.append(word)
    return kept


def main():
    build = os.path.abspath(sys.argv[1])
    source = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), ".."))
    layers = read_layers(build)
    order = list(layers)
    faults = []

    # The table's order: a layer sees only layers of earlier lines.
    for i, name in enumerate(order):
        for seen in layers[name]:
            if seen not in order[:i]:
                faults.append(f"layer {name} sees {seen}, which is not below it")

    # Folders match libraries.
    folders = sorted(f for f in os.listdir(os.path.join(source, "src"))
                     if os.path.isdir(os.path.join(source, "src", f)))
    for folder in folders:
        if folder not in layers:
            faults.append(f"src/{folder}/ is no layer of cmake/layers.cmake")
    for name in order:
        if name not in folders:
            faults.append(f"layer {name} has no folder src/{name}/")

    src_probes = probe_headers(os.path.join(source, "src"), order)
    test_probes = probe_headers(os.path.join(source, "tests"), order)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)

    # The sources of src/ and tests/ by layer, grouped by their flags.
    groups = {}
    commands_of_layer = {}
    for entry in database:
        path = os.path.relpath(os.path.realpath(os.path.join(entry["directory"], entry["file"])), source)
        parts = path.split(os.sep)
        if len(parts) < 3 or parts[0] not in ("src", "tests") or parts[1] not in layers:
            continue
        kind, layer = parts[0], parts[1]
        key = (kind, layer, entry["directory"], tuple(flags_of(entry)))
        groups.setdefault(key, []).append(path)
        if kind == "src":
            commands_of_layer.setdefault(layer, key)
    for name in order:
        if name not in commands_of_layer:
            faults.append(f"no source of layer {name} in the compile database")

    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.cpp")
        with open(probe, "w", encoding="utf-8") as f:
            for kind, probes in (("src", src_probes), ("tests", test_probes)):
                for name, header in probes.items():
                    f.write(f'#if __has_include("{header}")\nseen {kind} {name}\n#endif\n')
        for (kind, layer, directory, flags), paths in sorted(groups.items()):
            run = subprocess.run(list(flags) + ["-E", "-P", "-x", "c++", probe, "-o", "-"],
                                 cwd=directory, capture_output=True, text=True)
            if run.returncode != 0:
                faults.append(f"{paths[0]}: the probe did not compile:\n{run.stderr}")
                continue
            seen = {tuple(line.split()[1:3]) for line in run.stdout.splitlines() if line.startswith("seen ")}
            visible = set(layers[layer]) | {layer}
            expected = {("src", n) for n in src_probes if n in visible}
            if kind == "tests":
                expected |= {("tests", n) for n in test_probes if n in visible}
            for extra in sorted(seen - expected):
                faults.append(f"{paths[0]} (layer {layer}) sees {extra[0]}/{extra[1]}/")
            for missing in sorted(expected - seen):
                faults.append(f"{paths[0]} (layer {layer}) does not see {missing[0]}/{missing[1]}/")

        # One upward include per layer, compiled as a source of the layer.
        for i, layer in enumerate(order[:-1]):
            above = next((n for n in order[i + 1:] if n in src_probes), None)
            if above is None or layer not in commands_of_layer:
                continue
            _, _, directory, flags = commands_of_layer[layer]
            upward = os.path.join(scratch, f"upward_{layer}.cpp")
            with open(upward, "w", encoding="utf-8") as f:
                f.write(f'#include "{src_probes[above]}"\n')
            run = subprocess.run(list(flags) + ["-fsyntax-only", "-x", "c++", upward],
                                 cwd=directory, capture_output=True, text=True)
            header = src_probes[above]
            missing = (f"{header}: No such file or directory" in run.stderr  # GCC
                       or f"'{header}' file not found" in run.stderr)  # Clang
            if run.returncode == 0 or not missing:
                faults.append(f"layer {layer}: #include \"{header}\" did not fail for want of that file:\n"
                              f"{run.stderr}")
            else:
                print(f"{layer}: sees {' '.join(layers[layer]) or 'nothing below'}; "
                      f"#include \"{header}\" fails")

    checked = sum(len(paths) for paths in groups.values())
    if faults:
        print("\n".join(faults))
        print(f"the layers do not hold ({len(faults)} faults)")
        return 1
    print(f"the layers hold for {checked} sources of src/ and tests/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
