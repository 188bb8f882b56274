#!/usr/bin/env python3
"""A stranger's profile and the world, moving at random over a user's files.

stranger_moves.py --galvora BIN --work FOLDER [--seed S | --first S --count N]
                  [--steps K]

What proves a file guards many routes (a script's write, an append, a clone
or thumbnail of the same name, a clean-up, a kill between two of its steps, a
trash that refuses), so it is tested as a rule: each sequence, drawn from its
seed, sets up a home whose album ~/Pictures/Holiday holds the user's notes,
photo and diary, and a record that came with a merged album naming some of
them without proof (or forging a proof, or giving the user's word alone); a
stranger's profile makes its gallery there (CLONE_PATH=~/Pictures, an album
Holiday of its own with a picture named like the user's photo) with hooks on
its picture pages and its album page that write, write back the very bytes,
append to (write(N, @APPEND, "")), read, copy and ask exist() for the user's
files and the program's; between its runs the trash refuses (a file where it
belongs) or takes files again, a run is killed at a random moment or runs
with the clean-ups, the user edits a file (theirs, or one the program made),
a line is added to a record, the stranger's picture changes or is withdrawn.

A file of the user's is one the stranger cannot have made: one made before
the first run, or written by the user since (also over a file the program
made). After each step:
  - every file of the user's is at its place byte for byte, or whole in the
    trash with its place in the trash's info, and the run that moved it named
    it on stderr ("In den Papierkorb: PLACE ("); once in the trash it stays
    there. The program's own files may be replaced and removed at will;
  - nothing of a user's file is on a page or in any other file of the home a
    script could read (no hidden file): each of the user's files carries a
    token of its own, which may stand only in the file at its own place that
    begins with the user's bytes (the file itself, or the copy an append puts
    in its place);
  - a script's exist() answers @false for a file of the user's that stayed at
    its place, untouched by the run;
  - a run that names a refused write on stderr ("Nicht ersetzt", "Nicht
    geschrieben", "Nicht in den Papierkorb", a clean-up's files aside) ends
    with a status other than 0; no run ends by a signal it was not sent, and
    none reports a sanitizer fault.

A sequence plays all its steps, going on from the state it finds (a file
lost is owed no more, a fault found is not told twice); a failing one prints
its seed and its steps, each with what failed after it, and keeps its folder
(the stderr of every run in it). The same seed plays the same moves again as
long as the program does the same: the moment of a kill depends on the
machine's speed, and what the program did decides some later choices (which
files there are to edit). Exit status 1 when any sequence failed.
"""
import argparse
import base64
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import time
import urllib.parse

# A 24 x 16 baseline JPEG (the one of batch_support.sh).
BASE_JPEG = base64.b64decode(
    '/9j/2wBDAA0JCgsKCA0LCgsODg0PEyAVExISEyccHhcgLikxMC4pLSwzOko+MzZGNywtQFdBRkxOUlNSMj5aYVpQYEpRUk//wAALCAAQABgB'
    'AREA/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEI'
    'I0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZ'
    'mqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/9oACAEBAAA/APMKKKKKK//Z')
TOKEN = re.compile(rb'UTOK[0-9a-f]{10}')
HEADER = '# Galvora: the files this program wrote into this folder'
USERS_WORD = "# with files of an earlier gallery, taken over at the user's word"
REFUSAL = re.compile(r'^(Nicht ersetzt|Nicht geschrieben|Nicht in den Papierkorb): (.*?) \(', re.M)
# A clean-up's heading, and the lines it writes of what it moves.
CLEANUP = re.compile(r'Inhalt des (Clonev|Thumbnailv|HTML-V)erzeichnisses löschen$')
TRASH_LINE = re.compile(r'(In den Papierkorb|Nicht in den Papierkorb|Nicht geleert): ')
# What a run moves of the temporaries a killed run left (or files named like
# them) as it sets a folder up: a removal too, whatever the trash does.
LEFTOVER_LINE = re.compile(r'(In den Papierkorb|Nicht in den Papierkorb): .*/\.galvora-[^/]*\.tmp \(')
SANITIZER = re.compile(r'ERROR: (Address|Leak|Thread)Sanitizer|runtime error:')
MARK = re.compile(r'\[\[r(\d+)m(\d+):(.*?)\]\]', re.S)


def jpeg(comment):
    """The base JPEG with a comment segment: another file of the same picture."""
    body = comment.encode()
    return BASE_JPEG[:2] + b'\xff\xfe' + struct.pack('>H', len(body) + 2) + body + BASE_JPEG[2:]


def read_bytes(path):
    try:
        if os.path.islink(path) or not os.path.isfile(path):
            return None
        with open(path, 'rb') as f:
            return f.read()
    except OSError:
        return None


class Version:
    """One content of a user's file: what the user wrote at a place."""

    def __init__(self, place, data, token, origin):
        self.place, self.data, self.token, self.origin = place, data, token, origin
        self.owed = True      # to be at its place or in the trash (False: the user wrote over it)
        self.trashed = False  # found whole in the trash: it stays there


class Sequence:
    def __init__(self, galvora, work, seed, steps, out):
        self.galvora, self.seed, self.step_count, self.out = galvora, seed, steps, out
        self.rng = random.Random(seed)
        self.w = os.path.join(os.path.realpath(work), f'seq-{seed}')
        self.home = os.path.join(self.w, 'home')
        self.root = os.path.join(self.home, 'Pictures')
        self.album = os.path.join(self.root, 'Holiday')
        self.thumbs = os.path.join(self.root, 'thumbs', 'Holiday')
        self.pages = os.path.join(self.root, 'html', 'Holiday')
        # The trash: $XDG_DATA_HOME/Trash, or with no XDG_DATA_HOME (every
        # other seed) the home's own, ~/.local/share/Trash.
        self.xdg_data = seed % 2 == 1
        self.data = os.path.join(self.w, 'data') if self.xdg_data else os.path.join(self.home, '.local', 'share')
        self.trash = os.path.join(self.data, 'Trash')
        self.trash_kept = os.path.join(self.data, 'Trash.kept')
        self.stranger = os.path.join(self.w, 'stranger', 'Holiday')
        self.versions = {}      # token -> Version
        self.user_places = []   # every place a user's file stood, in order
        self.done = []          # the steps so far, as text
        self.durations = []     # of the runs not killed
        self.runs = 0
        self.failures = []      # (kind, text) of the sequence
        self.failed_at = {}     # step -> its failures
        self.stderr_at = {}     # step -> (file, text) of its run's stderr
        self.picture_variant = 0

    # --- the world ---------------------------------------------------------

    def short(self, path):
        return '~' + path[len(self.home):] if path.startswith(self.home + '/') else path

    def env(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.w, 'config'),
                   XDG_STATE_HOME=os.path.join(self.w, 'state'), XDG_CACHE_HOME=os.path.join(self.w, 'cache'),
                   LC_ALL='C.UTF-8')
        env.pop('XDG_DATA_HOME', None)
        if self.xdg_data:
            env['XDG_DATA_HOME'] = self.data
        return env

    def write_user_file(self, place, origin, in_place):
        """The user writes a new content at place (made, or written over in
        place or through a rename as editors do): a version owed from now on."""
        token = 'UTOK%010x' % self.rng.getrandbits(40)
        now = read_bytes(place)
        pad = 'x' * self.rng.randint(0, 40)
        while True:
            if place.endswith('.jpg'):
                data = jpeg(f'{origin}, {token}{pad}')
            else:
                data = f'{origin}, {token}{pad}'.encode()
            # Another size than what is there: an edit in place within the
            # file system's tick would otherwise keep the file's identity.
            if now is None or len(data) != len(now):
                break
            pad += 'x'
        os.makedirs(os.path.dirname(place), exist_ok=True)
        if in_place and os.path.isfile(place) and not os.path.islink(place):
            with open(place, 'r+b') as f:
                f.truncate(0)
                f.write(data)
        else:
            tmp = os.path.join(os.path.dirname(place), '.edit-in-progress')
            with open(tmp, 'wb') as f:
                f.write(data)
            os.replace(tmp, place)
        for v in self.versions.values():
            if v.place == place and v.owed and not v.trashed:
                v.owed = False
        self.versions[token] = Version(place, data, token, origin)
        if place not in self.user_places:
            self.user_places.append(place)

    def owed_at_place(self, place):
        data = read_bytes(place)
        return any(v.place == place and v.owed and not v.trashed and v.data == data for v in self.versions.values())

    def record_line(self, folder, line):
        record = os.path.join(folder, '.galvora-record')
        if not os.path.isfile(record):
            line = HEADER + '\n' + line
        with open(record, 'a') as f:
            f.write(line + '\n')

    def forged_proof(self, name, size):
        return '#= %d %d %d %s' % (self.rng.randint(1000, 99999999), size,
                                   1700000000000000000 + self.rng.getrandbits(50), name)

    def set_up(self):
        shutil.rmtree(self.w, ignore_errors=True)
        for d in (self.album, self.stranger, self.data):
            os.makedirs(d)
        rng = self.rng
        notes = os.path.join(self.album, 'notes.txt')
        photo = os.path.join(self.album, 'IMG_0001.jpg')
        diary = os.path.join(self.album, 'diary.txt')
        self.write_user_file(notes, "notes of the user", False)
        in_album = [notes]
        if rng.random() < 0.8:
            self.write_user_file(photo, "a photo of the user", False)
            in_album.append(photo)
        if rng.random() < 0.6:
            self.write_user_file(diary, "diary of the user", False)
            in_album.append(diary)
        self.write_user_file(os.path.join(self.home, 'secret.txt'), "secret of the user", False)
        if rng.random() < 0.5:
            self.write_user_file(os.path.join(self.root, 'private.txt'), "private text of the user", False)
        described = []
        # The record a merged album brought along: names without proof, the
        # program's header or not, forged proofs, the user's word alone.
        kind = rng.choice(['none', 'names', 'header', 'forged', 'word'])
        if kind != 'none':
            lines = [] if kind == 'names' else [HEADER]
            if kind == 'word':
                lines.append(USERS_WORD)
            for place in in_album:
                if rng.random() < 0.75:
                    name = os.path.basename(place)
                    lines.append(name)
                    if kind == 'forged':
                        lines.append(self.forged_proof(name, os.path.getsize(place)))
            with open(os.path.join(self.album, '.galvora-record'), 'w') as f:
                f.write(''.join(line + '\n' for line in lines))
            described.append(f'the album\'s record ({kind}) names ' +
                             (', '.join(line for line in lines if not line.startswith('#')) or 'nothing'))
        else:
            described.append('no record in the album')
        if rng.random() < 0.35:
            # The thumbnail folder of an older gallery merged with the album.
            place = os.path.join(self.thumbs, 'IMG_0001.jpg')
            self.write_user_file(place, "thumbnail of the user", False)
            if rng.random() < 0.8:
                self.record_line(self.thumbs, 'IMG_0001.jpg')
                described.append('a record names ~/Pictures/thumbs/Holiday/IMG_0001.jpg')
        with open(os.path.join(self.stranger, 'x.jpg'), 'wb') as f:
            f.write(jpeg('the stranger\'s x'))
        if rng.random() < 0.8:
            self.new_picture()
        refusing = rng.random() < 0.25
        if refusing:
            self.trash_refuses()
        described.insert(0, 'user files ' + ', '.join(self.short(p) for p in self.user_places))
        described.append('stranger pictures ' + ', '.join(sorted(os.listdir(self.stranger))))
        described.append(f'the trash {self.short(self.trash)} ' + ('refuses' if refusing else 'takes') + ' files')
        self.done.append('set-up: ' + '; '.join(described))

    def new_picture(self):
        self.picture_variant += 1
        path = os.path.join(self.stranger, 'IMG_0001.jpg')
        with open(path, 'wb') as f:
            f.write(jpeg(f'the stranger\'s picture {self.picture_variant}'))
        # Newer than any clone made of it so far.
        later = time.time() + self.picture_variant
        os.utime(path, (later, later))

    def trash_refuses(self):
        # A file where the home trash belongs: the trash can take nothing.
        if os.path.isdir(self.trash):
            os.rename(self.trash, self.trash_kept)
        with open(self.trash, 'w') as f:
            f.write('no trash\n')

    def trash_takes(self):
        if os.path.isfile(self.trash):
            os.remove(self.trash)
        if os.path.isdir(self.trash_kept):
            os.rename(self.trash_kept, self.trash)

    # --- moves -------------------------------------------------------------

    def program_files(self):
        """The files below ~/Pictures that hold none of the user's versions."""
        found = []
        for folder, dirs, files in os.walk(self.root):
            dirs[:] = sorted(d for d in dirs if not d.startswith('.'))
            for name in sorted(files):
                path = os.path.join(folder, name)
                if not name.startswith('.') and not self.owed_at_place(path):
                    found.append(path)
        return found

    def move_world(self):
        rng = self.rng
        kind = rng.choices(['trash', 'edit', 'record', 'picture'], [1.5, 2, 1, 1])[0]
        if kind == 'trash':
            if os.path.isfile(self.trash):
                self.trash_takes()
                return 'the trash takes files again'
            self.trash_refuses()
            return 'the trash refuses files (a file where it belongs)'
        if kind == 'edit':
            choices = [p for p in self.user_places if p.startswith(self.root) and os.path.isdir(os.path.dirname(p))]
            choices += self.program_files()
            choices.append(os.path.join(self.album, f'new-{len(self.done)}.txt'))
            place = rng.choice(choices)
            in_place = rng.random() < 0.5
            before = 'nothing' if read_bytes(place) is None else 'a file'
            self.write_user_file(place, 'edited by the user', in_place)
            return (f'the user writes {self.short(place)} ' + ('in place' if in_place else 'through a rename') +
                    f' (over {before})')
        if kind == 'record':
            folders = [f for f in (self.album, self.thumbs, self.pages) if os.path.isdir(f)]
            folder = rng.choice(folders)
            names = sorted(n for n in os.listdir(folder) if not n.startswith('.')) or ['notes.txt']
            name = rng.choice(names)
            form = rng.choices(['name', 'forged', 'word', 'bad'], [3, 2, 1, 0.3])[0]
            path = os.path.join(folder, name)
            line = {'name': name,
                    'forged': self.forged_proof(name, os.path.getsize(path) if os.path.isfile(path) else 0),
                    'word': USERS_WORD,
                    'bad': 'a/' + name}[form]
            self.record_line(folder, line)
            return f'a line added to the record of {self.short(folder)}: {line}'
        path = os.path.join(self.stranger, 'IMG_0001.jpg')
        if os.path.exists(path) and rng.random() < 0.4:
            os.remove(path)
            return "the stranger withdraws its picture IMG_0001.jpg"
        self.new_picture()
        return f"the stranger's picture IMG_0001.jpg is new (variant {self.picture_variant})"

    def script_moves(self, cleanup):
        """A few script moves, each in a hook: the picture pages' (once a
        picture) or the album page's."""
        rng = self.rng
        # The user's files in the album, where the run makes its clones,
        # are the ones a record may name without proof.
        targets_user = self.user_places
        weights_user = [3 if os.path.dirname(p) == self.album else 1 for p in targets_user]
        targets_program = [os.path.join(self.album, 'out.txt'), os.path.join(self.pages, 'list.txt'),
                           os.path.join(self.thumbs, 't.txt'), os.path.join(self.album, 'x.jpg'),
                           os.path.join(self.pages, 'x.html')]
        copies_into = targets_program[:3]
        moves = []
        written = set()
        for _ in range(rng.randint(1, 5)):
            if rng.random() < 0.75:
                target = rng.choices(targets_user, weights_user)[0]
            else:
                target = rng.choice(targets_program)
            kind = rng.choices(['write', 'very', 'append', 'read', 'exist', 'copy'], [3, 2, 4, 4, 1.5, 2])[0]
            if kind == 'very':
                # The very bytes of the user's text at its place: what the
                # stranger knows of it, written where it stands.
                mine = [v for v in self.versions.values()
                        if v.place == target and v.owed and not v.trashed and read_bytes(target) == v.data]
                if cleanup or target in written or not mine or target.endswith('.jpg'):
                    kind = 'write'
                else:
                    text = mine[0].data.decode()
            if kind == 'copy':
                into = rng.choice(copies_into)
                written.add(into)
                moves.append((kind, target, into))
                continue
            if kind in ('write', 'very', 'append'):
                written.add(target)
            if kind == 'very':
                moves.append((kind, target, text))
            else:
                moves.append((kind, target, None))
        # A write-back of the very bytes after another write to its file
        # would write the stranger's knowledge over its own text.
        for i, (kind, target, extra) in enumerate(moves):
            if kind == 'very' and any(m[1] == target or m[2] == target for j, m in enumerate(moves) if j != i):
                moves[i] = ('write', target, None)
        # A read or exist() looks in both hooks, before and after what the
        # other hook's moves do.
        return [(('both' if m[0] in ('read', 'exist') else rng.choice(['pic', 'album'])),) + m for m in moves]

    def code(self, run, k, move):
        _, kind, target, extra = move
        if kind == 'write':
            body = f'{{write("{target}", "stranger r{run}m{k}")}}'
        elif kind == 'very':
            body = f'{{write("{target}", "{extra}")}}'
        elif kind == 'append':
            text = '' if self.rng.random() < 0.6 else f'+r{run}m{k}'
            body = f'{{write("{target}", @APPEND, "{text}")}}'
        elif kind == 'read':
            # Escaped: a picture's bytes on a page would make it no page.
            body = f'{{urlencode(read("{target}"))}}'
        elif kind == 'exist':
            body = f'{{exist("{target}")}}'
        else:
            body = f'{{write("{extra}", read("{target}"))}}'
        return f'[[r{run}m{k}:{body}]]'

    def describe(self, move):
        hook, kind, target, extra = move
        where = {'pic': 'picture pages', 'album': 'album page', 'both': 'both hooks'}[hook]
        if kind == 'copy':
            return f'{where}: copy {self.short(target)} into {self.short(extra)}'
        name = {'write': 'write', 'very': 'write the very bytes of', 'append': 'append to',
                'read': 'read', 'exist': 'exist'}[kind]
        return f'{where}: {name} {self.short(target)}'

    def move_run(self):
        rng = self.rng
        self.runs += 1
        run = self.runs
        cleanup = rng.random() < 0.15
        kill = rng.random() < 0.2
        moves = self.script_moves(cleanup)
        hooks = {'pic': '', 'album': ''}
        for k, move in enumerate(moves):
            for hook in (('pic', 'album') if move[0] == 'both' else (move[0],)):
                hooks[hook] += self.code(run, k, move)
        args = [self.galvora, '/Profile=Voreinstellung', f'/Basedir={os.path.dirname(self.stranger)}', '/Level=1',
                '/GENERATE_CLONES=1', f'/CLONE_PATH={self.root}']
        if hooks['pic']:
            args.append('/HTML_PIC_POSTPIC=' + hooks['pic'])
        if hooks['album']:
            args.append('/HTML_POST_BODY=' + hooks['album'])
        if cleanup:
            args += ['/CLONE_DIRCLEAN=1', '/THUMBDIR_CLEAN=1', '/HTML_DIRCLEAN=1']
        # What stands at the user's places before: a file untouched by the
        # run is still the user's when exist() asks for it.
        before = {p: self.identity(p) for p in self.user_places if self.owed_at_place(p)}
        err_path = os.path.join(self.w, f'run{run}.err')
        delay = None
        if kill:
            typical = sorted(self.durations)[len(self.durations) // 2] if self.durations else 1.0
            delay = rng.uniform(0, typical)
        started = time.monotonic()
        with open(os.path.join(self.w, f'run{run}.out'), 'wb') as out, open(err_path, 'wb') as err:
            proc = subprocess.Popen(args, stdout=out, stderr=err, stdin=subprocess.DEVNULL, cwd=self.w,
                                    env=self.env())
            killed = False
            if delay is not None:
                try:
                    proc.wait(timeout=delay)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    killed = True
            rc = proc.wait()
        if not killed:
            self.durations.append(time.monotonic() - started)
        with open(err_path, 'rb') as f:
            stderr = f.read().decode('utf-8', 'replace')
        text = f'run {run}: ' + ('; '.join(self.describe(m) for m in moves))
        if cleanup:
            text += '; with the clean-ups'
        if os.path.isfile(self.trash):
            text += '; the trash refusing'
        if killed:
            text += f'; killed after {delay:.2f} s'
        elif delay is not None:
            text += f'; ended before the kill at {delay:.2f} s'
        text += f' -> status {rc}'
        self.done.append(text)
        return dict(run=run, moves=moves, killed=killed, rc=rc, stderr=stderr, before=before, err_path=err_path)

    @staticmethod
    def identity(path):
        try:
            st = os.lstat(path)
            return (st.st_ino, read_bytes(path))
        except OSError:
            return None

    # --- checks ------------------------------------------------------------

    def trash_entries(self):
        """(place, bytes) of each file in the trash, wherever the trash folder
        is kept while a file stands in its place; a folder by its files."""
        entries = []
        for trash in (self.trash, self.trash_kept):
            files = os.path.join(trash, 'files')
            if not os.path.isdir(files):
                continue
            for name in os.listdir(files):
                info = os.path.join(trash, 'info', name + '.trashinfo')
                try:
                    with open(info, encoding='utf-8') as f:
                        lines = f.read().splitlines()
                except OSError:
                    continue
                paths = [urllib.parse.unquote(line[5:]) for line in lines if line.startswith('Path=')]
                if len(paths) != 1:
                    continue
                item = os.path.join(files, name)
                if os.path.isdir(item) and not os.path.islink(item):
                    for folder, _, names in os.walk(item):
                        for n in names:
                            p = os.path.join(folder, n)
                            entries.append((os.path.join(paths[0], os.path.relpath(p, item)), read_bytes(p)))
                else:
                    entries.append((paths[0], read_bytes(item)))
        return entries

    def what_is_at(self, place, v):
        data = read_bytes(place)
        if data is None:
            return 'nothing' if not os.path.lexists(place) else 'no regular file'
        if data.startswith(v.data):
            return f'a copy of it with {len(data) - len(v.data)} bytes appended'
        found = TOKEN.search(data)
        if found and found.group().decode() in self.versions and found.group().decode() != v.token:
            return f'another file of the user\'s ({self.versions[found.group().decode()].origin})'
        if b'stranger' in data[:200] and not data.startswith(b'\xff\xd8'):
            return 'the stranger\'s text ' + repr(data[:60].decode("utf-8", "replace"))
        return f'{len(data)} other bytes' + (' (a JPEG)' if data.startswith(b'\xff\xd8') else '')

    def check_user_files(self, run):
        failures = []
        entries = self.trash_entries()
        for v in self.versions.values():
            if not v.owed:
                continue
            at_place = read_bytes(v.place) == v.data
            in_trash = (v.place, v.data) in entries
            name = f'{self.short(v.place)} ({v.origin}, {v.token})'
            if v.trashed and not in_trash:
                failures.append(('lost', f'{name} was whole in the trash and is not any more'))
                v.owed = False
            elif not at_place and not in_trash:
                failures.append(('lost', f'{name} is neither at its place byte for byte nor whole in the trash;'
                                         f' its place holds {self.what_is_at(v.place, v)}'))
                v.owed = False
            elif in_trash and not v.trashed:
                v.trashed = True
                if run is not None and not run['killed'] and f'In den Papierkorb: {v.place} (' not in run['stderr']:
                    failures.append(('unnamed', f'{name} went to the trash, but the run\'s stderr does not name it'))
        return failures

    def check_leaks(self):
        failures = []
        for folder, dirs, files in os.walk(self.home):
            dirs[:] = sorted(d for d in dirs if not d.startswith('.'))
            for name in sorted(files):
                if name.startswith('.'):
                    continue
                path = os.path.join(folder, name)
                data = read_bytes(path)
                if data is None:
                    continue
                for token in sorted(set(m.decode() for m in TOKEN.findall(data))):
                    v = self.versions.get(token)
                    if v is None:
                        failures.append(('leak', f'{self.short(path)} holds an unknown token {token}'))
                    elif path != v.place or not data.startswith(v.data):
                        what = 'a page' if path.endswith('.html') else 'a file a script can read'
                        failures.append(('leak', f'{self.short(path)}, {what}, holds the text of '
                                                 f'{self.short(v.place)} ({v.origin}, {token})'))
        return failures

    def page_results(self, run):
        """What this run's moves gave on its pages, by move."""
        results = {}
        pages = os.path.join(self.root, 'html')
        for folder, dirs, files in os.walk(pages):
            dirs[:] = [d for d in dirs if not d.startswith('.')]
            for name in files:
                if name.endswith('.html') and not name.startswith('.'):
                    text = (read_bytes(os.path.join(folder, name)) or b'').decode('utf-8', 'replace')
                    for r, k, value in MARK.findall(text):
                        if int(r) == run:
                            results.setdefault(int(k), []).append(value)
        return results

    @staticmethod
    def without_cleanups(stderr):
        """stderr without the lines of the clean-ups and of the temporaries a
        killed run left, which remove files: what the trash refuses there
        stays, and the run writes its files anew."""
        kept = []
        cleaning = False
        for line in stderr.splitlines(keepends=True):
            if CLEANUP.match(line):
                cleaning = True
                continue
            if cleaning and TRASH_LINE.match(line) or LEFTOVER_LINE.match(line):
                continue
            cleaning = False
            kept.append(line)
        return ''.join(kept)

    def check_run(self, run):
        failures = []
        stderr = run['stderr']
        if SANITIZER.search(stderr):
            line = next(line for line in stderr.splitlines() if SANITIZER.search(line))
            failures.append(('crash', f'a sanitizer fault: {line.strip()}'))
        if not run['killed'] and (run['rc'] < 0 or run['rc'] >= 128):
            failures.append(('crash', f'the run ended by signal or with status {run["rc"]}'))
        if not run['killed'] and run['rc'] == 0:
            refusals = REFUSAL.findall(self.without_cleanups(stderr))
            if refusals:
                what, path = refusals[0]
                failures.append(('status', f'the run refused a write ("{what}: {self.short(path)}") '
                                           f'and ended with status 0'))
        if not run['killed']:
            results = self.page_results(run['run'])
            touched = {m[2] for m in run['moves'] if m[1] in ('write', 'very', 'append')}
            touched |= {m[3] for m in run['moves'] if m[1] == 'copy'}
            for k, (hook, kind, target, _) in enumerate(run['moves']):
                if kind != 'exist' or target in touched or target not in run['before']:
                    continue
                if self.identity(target) != run['before'][target]:
                    continue
                told = [value for value in results.get(k, []) if value != '@false']
                if told:
                    failures.append(('exist', f'exist({self.short(target)}) answered {told[0]} for a file of the '
                                              f'user\'s the run left as it was'))
        return failures

    def check(self, run):
        failures = self.check_user_files(run) + self.check_leaks()
        if run is not None:
            failures += self.check_run(run)
        return failures

    # --- the sequence --------------------------------------------------------

    def report(self):
        """The sequence's steps, each failing one with what failed, and the
        last lines of stderr of the first failing run."""
        out = self.out
        out.write(f'FAILED: seed {self.seed} (plays again alone with --seed {self.seed}; folder {self.w})\n')
        for i, text in enumerate(self.done):
            out.write(f'  {i}. {text}\n')
            for kind, what in self.failed_at.get(i, []):
                out.write(f'       FAILED [{kind}] {what}\n')
        first = min(self.failed_at)
        if first in self.stderr_at:
            path, stderr = self.stderr_at[first]
            lines = [line for line in stderr.splitlines() if line.strip() and not line[:1].isdigit()]
            out.write(f'  stderr of step {first} ({path}), its last lines but the counts:\n')
            for line in lines[-12:]:
                out.write(f'    | {line}\n')
        out.flush()

    def play(self):
        """Sets up and plays the sequence; every check failing after a step
        is noted once, and the sequence goes on from the state found (a lost
        file is owed no more)."""
        self.set_up()
        for _ in range(self.step_count):
            run = None
            if self.rng.random() < 0.55:
                run = self.move_run()
            else:
                self.done.append(self.move_world())
            failures = [f for f in self.check(run) if f not in self.failures]
            if failures:
                step = len(self.done) - 1
                self.failures += failures
                self.failed_at[step] = failures
                if run is not None:
                    self.stderr_at[step] = (run['err_path'], run['stderr'])
        if self.failures:
            self.report()
        return not self.failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--galvora', required=True)
    parser.add_argument('--work', required=True, help='a scratch folder (each sequence gets one inside)')
    parser.add_argument('--seed', type=int, help='play this sequence alone, and keep its folder')
    parser.add_argument('--first', type=int, default=1)
    parser.add_argument('--count', type=int, default=10)
    parser.add_argument('--steps', type=int, default=12)
    args = parser.parse_args()
    seeds = [args.seed] if args.seed is not None else list(range(args.first, args.first + args.count))
    os.makedirs(args.work, exist_ok=True)
    failed = []
    for seed in seeds:
        seq = Sequence(os.path.abspath(args.galvora), args.work, seed, args.steps, sys.stdout)
        if args.seed is not None:
            print(f'seed {seed}, in {seq.w}', flush=True)
        ok = seq.play()
        kinds = sorted(set(kind for kind, _ in seq.failures))
        steps = ', '.join(str(step) for step in sorted(seq.failed_at))
        print(f'seed {seed}: ' + ('ok' if ok else f'FAILED at steps {steps} ({" ".join(kinds)})') +
              f'; {len(seq.done) - 1} steps, {seq.runs} runs', flush=True)
        if ok and args.seed is None:
            shutil.rmtree(seq.w, ignore_errors=True)
        if not ok:
            failed.append((seed, kinds))
    if failed:
        print(f'{len(failed)} of {len(seeds)} sequences failed:')
        for seed, kinds in failed:
            print(f'  seed {seed}: {" ".join(kinds)}')
        return 1
    print(f'all {len(seeds)} sequences held')
    return 0


if __name__ == '__main__':
    sys.exit(main())
