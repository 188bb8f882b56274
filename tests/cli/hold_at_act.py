#!/usr/bin/env python3
"""Holds a program at one system call while another program's move is made.

hold_at_act.py count --syscalls S1,S2 --path FOLDER --name NAME [--append] -- PROGRAM ARGS...
hold_at_act.py hold  --syscalls S1,S2 --path FOLDER --name NAME [--append] --when N --move 'SHELL COMMAND'
                     -- PROGRAM ARGS...

The program runs under strace, which sees the calls of the given kinds on
FOLDER (a call on a descriptor of the folder, or naming it; --path may be
given more than once). `count` runs it
once and prints which call of its kind in its thread the first call on NAME
is (an O_APPEND open with --append): "SYSCALL N". `hold` delays that very
call, the Nth of its kind (strace counts them per kind and thread), for as
long as it takes: once a thread of the program is seen stopped in it, on
NAME, the move (a user's save, a folder swapped for a link) is made, and the
call goes on the moment the move is done (strace is let go). No clock
decides anything: a busy machine makes the test slower, never another
outcome. The exit status is the program's; 97 when it ended without
reaching the call, 98 when strace could not run.
"""
import argparse
import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

# The numbers of the calls this holds, by machine.
SYSCALLS = {
    'x86_64': {'openat': 257, 'mkdir': 83, 'mkdirat': 258, 'renameat': 264, 'renameat2': 316},
    'aarch64': {'openat': 56, 'mkdirat': 34, 'renameat': 38, 'renameat2': 276},
}
# Which argument names the file, and which holds an open's flags.
NAME_ARG = {'openat': 1, 'mkdir': 0, 'mkdirat': 1, 'renameat': 3, 'renameat2': 3}
O_APPEND = 0o2000
PR_SET_CHILD_SUBREAPER = 36
# Long enough for any move: strace is let go when the move is made.
HOLD_US = 3600 * 1000000


def strace_args(args, log, inject=None):
    kinds = args.syscalls
    cmd = ['strace', '-f', '-qq', '-o', log, '-e', f'trace={kinds}']
    for path in args.path:
        cmd += ['-P', path]
    if inject:
        cmd += ['-e', f'inject={inject[0]}:delay_enter={HOLD_US}:when={inject[1]}']
    return cmd + ['--'] + args.program


def is_target(line, kind, args):
    """Whether a line strace wrote is the start of a call of `kind` on NAME."""
    m = re.match(r'^\d+\s+' + kind + r'\((.*)', line)
    if not m:
        return False
    names = re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(1))
    if not names or os.path.basename(names[-1 if kind.startswith('rename') else 0]) != args.name:
        return False
    return not args.append or 'O_APPEND' in m.group(1)


def count(args):
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, 'strace.log')
        # The leak checker of a sanitizer build cannot work under a tracer.
        env = dict(os.environ, ASAN_OPTIONS=os.environ.get('ASAN_OPTIONS', '') + ':detect_leaks=0')
        status = subprocess.call(strace_args(args, log), env=env)
        seen = {}
        with open(log, errors='replace') as f:
            for line in f:
                m = re.match(r'^(\d+)\s+(\w+)\(', line)
                if not m or 'resumed>' in line or m.group(2) not in args.syscalls.split(','):
                    continue
                key = (m.group(1), m.group(2))
                seen[key] = seen.get(key, 0) + 1
                if is_target(line, m.group(2), args):
                    print(f'{m.group(2)} {seen[key]}')
                    return status
    print('none')
    return 97


def program_of(tracer, program):
    """The child of strace that runs `program` (strace starts short-lived
    children of its own to try the kernel's features), None until there is
    one."""
    try:
        for task in os.listdir(f'/proc/{tracer}/task'):
            with open(f'/proc/{tracer}/task/{task}/children') as f:
                for child in f.read().split():
                    with open(f'/proc/{child}/cmdline', 'rb') as c:
                        if c.read().split(b'\0', 1)[0] == os.fsencode(program):
                            return int(child)
    except OSError:
        pass
    return None


def read_name(pid, address):
    """The text at `address` in the program, a page at a time (the next page
    may not be mapped)."""
    text = b''
    try:
        with open(f'/proc/{pid}/mem', 'rb', buffering=0) as mem:
            while b'\0' not in text and len(text) < 8192:
                mem.seek(address + len(text))
                piece = mem.read(4096 - (address + len(text)) % 4096)
                if not piece:
                    break
                text += piece
    except OSError:
        pass
    return text.split(b'\0', 1)[0].decode('utf-8', 'replace')


def held_on_name(pid, number, kind, args):
    """Whether a thread of pid is stopped in the call `number` on NAME."""
    try:
        tasks = os.listdir(f'/proc/{pid}/task')
    except OSError:
        return False
    for task in tasks:
        try:
            with open(f'/proc/{pid}/task/{task}/syscall') as f:
                fields = f.read().split()
        except OSError:
            continue
        if not fields or fields[0] in ('running', '-1') or int(fields[0]) != number:
            continue
        name = read_name(pid, int(fields[1 + NAME_ARG[kind]], 16))
        if os.path.basename(name) != args.name:
            continue
        if args.append and not int(fields[1 + 2], 16) & O_APPEND:
            continue
        return True
    return False


def hold(args):
    kind, n = args.when.split()
    number = SYSCALLS.get(os.uname().machine, {}).get(kind)
    if number is None:
        print(f'hold_at_act: {kind} is not known on {os.uname().machine}', file=sys.stderr)
        return 98
    # The program becomes this one's child once strace is let go.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    with tempfile.TemporaryDirectory() as scratch:
        tracer = subprocess.Popen(strace_args(args, os.path.join(scratch, 'strace.log'), (kind, n)))
        program = None
        while program is None and tracer.poll() is None:
            program = program_of(tracer.pid, args.program[0])
            time.sleep(0.01)
        if program is None:
            return tracer.returncode if tracer.returncode else 98
        while tracer.poll() is None and not held_on_name(program, number, kind, args):
            time.sleep(0.01)
        if tracer.poll() is not None:
            # Ended (or went on) without being held there.
            return 97
        subprocess.run(['bash', '-c', args.move], check=False)
        tracer.send_signal(signal.SIGKILL)
        tracer.wait()
        _, status = os.waitpid(program, 0)
        return os.waitstatus_to_exitcode(status)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('mode', choices=['count', 'hold'])
    parser.add_argument('--syscalls', required=True)
    parser.add_argument('--path', required=True, action='append', help='a folder (or a file) the calls are on')
    parser.add_argument('--name', required=True)
    parser.add_argument('--append', action='store_true')
    parser.add_argument('--when', help='"SYSCALL N", as count printed it')
    parser.add_argument('--move', help='the shell command to run while the program is held')
    argv = sys.argv[1:]
    split = argv.index('--') if '--' in argv else len(argv)
    args = parser.parse_args(argv[:split])
    args.program = argv[split + 1:]
    return count(args) if args.mode == 'count' else hold(args)


if __name__ == '__main__':
    sys.exit(main())
