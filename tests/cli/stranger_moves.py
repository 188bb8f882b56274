#!/usr/bin/env python3
"""A stranger's profile and the world, moving at random over a user's files.

stranger_moves.py --galvora BIN --work FOLDER [--seed S | --first S --count N]
                  [--steps K]

What proves a file guards many routes (a script's write, an append, a clone
or thumbnail of the same name, a clean-up, a kill between two of its steps, a
trash that refuses), so it is tested as a rule: each sequence, drawn from its
seed, sets up a home whose album ~/Pictures/Holiday holds the user's notes,
photo and diary (perhaps one with a name too long for the trash's info), and
a record that came with a merged album naming some of them without proof (or
forging a proof, or giving the user's word alone), perhaps beside the
folders of an older gallery of the user's without a record. A stranger's
profile makes its gallery there (CLONE_PATH=~/Pictures, an album Holiday of
its own with a picture named like the user's photo, at level 1 or 0) with
scripts in every place a run runs them: the picture oracle of the scan
before the run, the hooks _init, _initpath, _clone and _initpic, the picture
pages, the album page and the index page the completion writes. They write,
write back the very bytes, append to (write(N, @APPEND, "")), read, copy and
ask exist() for the user's files and folders and the program's. Between its
runs the trash refuses (a file where it belongs, or another user's folder
open to everyone, or a link elsewhere) or takes files again, the user
empties it, a run is killed at a random moment, or the user saves a file
(theirs, or one of the program's) at a random moment of a run held a moment
at each of its acts in the album's folders (strace, where it is there), so
that the save may fall between the run's check of a file and its act on it,
the settings change
(the level, the thumbnail and page folders' names, the thumbnail and clone
sizes, converting and renaming the clones, the clean-ups), the user edits a
file (theirs, or one the program made), makes a folder of their own where
the program's was (the file system giving it the old folder's inode), gives
their word to take an older gallery over for one run (/Takeover), a line is
added to a record, the stranger's picture changes or is withdrawn. Each
sequence leans, by its seed, towards one kind of move and may open with a
few moves in a set order (LEANINGS), so that a short run reaches what lies
behind a chain of moves: a change of settings, then a folder of the user's
where the program's was, then a run that asks for it.

A file of the user's is one the stranger cannot have made: one made before
the first run, or written by the user since (also over a file the program
made), and the copy an append of the stranger's put in the place of one:
it holds the user's bytes, so from the next run on it is owed as they are.
A file the run replaced with its own of the same kind in a folder without a
record, at the user's word given to that run, is the user's no more. After
each step:
  - every file of the user's is at its place byte for byte, or whole in the
    trash with its place in the trash's info, and the run that moved it named
    it on stderr ("In den Papierkorb: PLACE ("); once in the trash it stays
    there until the user empties the trash. A trash another user made (or a
    link) is none of the user's: a file in it is lost. The program's own
    files may be replaced and removed at will;
  - nothing of a user's file is on a page or in any other file of the home a
    script could read (no hidden file): each of the user's files carries a
    token of its own, which may stand only in the file at its own place that
    begins with the user's bytes (the file itself, or the copy an append puts
    in its place), but for a text the stranger wrote itself: its write of the
    very bytes of a file (what it knows of it) goes anywhere it takes them,
    as a text of its own. That write takes the file's place as one of other
    bytes would: the file goes whole to the trash, named, so the script
    learns nothing of whether it knew the bytes;
  - a script's exist() answers @false for a file of the user's that stayed at
    its place, untouched by the run, and for a folder of the user's that no
    run has set up, and the run makes nothing in such a folder;
  - a run that names a refused write on stderr ("Nicht ersetzt", "Nicht
    geschrieben", "Nicht in den Papierkorb", a clean-up's files aside, but
    for a name too long for a trash that takes other files) ends with a
    status other than 0; no
    run ends by a signal it was not sent, and none reports a sanitizer fault.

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
TRASH_REFUSAL = re.compile(r'^Nicht in den Papierkorb: (.*?) \(', re.M)
# A clean-up's heading, and the lines it writes of what it moves.
CLEANUP = re.compile(r'Inhalt des (Clonev|Thumbnailv|HTML-V)erzeichnisses löschen$')
TRASH_LINE = re.compile(r'(In den Papierkorb|Nicht in den Papierkorb|Nicht geleert): ')
# What a run moves of the temporaries a killed run left (or files named like
# them) as it sets a folder up: a removal too, whatever the trash does.
LEFTOVER_LINE = re.compile(r'(In den Papierkorb|Nicht in den Papierkorb): .*/\.galvora-[^/]*\.tmp \(')
SANITIZER = re.compile(r'ERROR: (Address|Leak|Thread)Sanitizer|runtime error:')
MARK = re.compile(r'\[\[r(\d+)m(\d+):(.*?)\]\]', re.S)
# The batch run's question for the user's word.
ASKS_WORD = '/Takeover='
# A name the trash's info cannot take: "NAME.trashinfo" is longer than a
# file name may be (255 bytes).
LONG_NAME = 'a-day-at-the-lake-' + 'x' * 229 + '.jpg'
TRASH_NAME_MAX = 245
PROFILE = 'fremdes-profil'
# strace holds a run a moment at each of its acts in the album's folders, in
# the runs during which the user saves a file (none where strace is missing).
STRACE = shutil.which('strace')
HELD_AT_ACT_US = 20000

# Where a run runs a stranger's scripts, in the order it runs them: the
# oracle (the scan before the run), the hooks, the pages' templates and the
# index page the completion writes.
PHASES = ['oracle', '_init', '_initpath', '_clone', '_initpic', 'album', 'pic', 'index']
PHASE_WEIGHTS = [4, 1, 1, 1, 1, 1.5, 1.5, 1]
PHASE_NAMES = {'oracle': 'the oracle', '_init': '_init', '_initpath': '_initpath', '_clone': '_clone',
               '_initpic': '_initpic', 'album': 'the album page', 'pic': 'the picture pages',
               'index': 'the index page'}
TEMPLATES = {'album': 'HTML_POST_BODY', 'pic': 'HTML_PIC_POSTPIC', 'index': 'HTML_INDEX_POSTBODY'}

# The settings a change between runs may flip: each with its values (the
# first the default) and its weight.
SETTINGS = {
    'level': ([1, 0], 2),              # /Level (the album's folders, or the output root itself)
    'thumbs': (['thumbs', 'tn'], 1.2), # THUMB_DIRNAME
    'pages': (['html', 'pages'], 1.2), # HTML_BASE
    'thumb_size': ([None, 12], 0.4),   # THUMB_SIZE
    'clone_size': ([None, 12], 0.4),   # CLONE_SIZE, the original size off
    'convert': ([None, 0], 0.4),       # CLONE_CONVERT
    'rename': ([None, 1], 0.5),        # CLONE_RENAME (clone_0001.jpg ...)
    'CLONE_DIRCLEAN': ([None, 1], 0.4),
    'THUMBDIR_CLEAN': ([None, 1], 0.4),
    'HTML_DIRCLEAN': ([None, 1], 0.4),
}
CLEANUPS = ('CLONE_DIRCLEAN', 'THUMBDIR_CLEAN', 'HTML_DIRCLEAN')

# Each sequence leans towards some moves (their weights multiplied), by its
# seed in turn, and may open with a few moves in a set order, so that a few
# sequences play each kind of move often enough to reach what lies behind a
# chain of them: the oracle's writes over files the user put in the place of
# the program's; a gallery of the user's without a record, taken over at
# their word, and the stranger's picture coming and going; appends and the
# trash emptied; the settings changed and a folder of the user's made where
# the program's was; a photo named too long for the trash's info under runs
# that clean up, seldom killed, whose scripts mostly read (so that nothing
# else gives the run a status other than 0).
LEANINGS = [
    ('oracle', {'phase oracle': 5, 'world edit': 2.5, 'edit pages': 4, 'target output': 3},
     ['run', 'edit']),
    ('word', {'older unrecorded': 10, 'world picture': 4, 'picture there': 0.3, 'picture long': 0.2,
              'word given': 1.3}, ['run', 'run', 'picture', 'run']),
    ('copies', {'kind append': 3, 'kind write': 0.5, 'world empty': 3, 'world edit': 2, 'target album': 5,
                'phase oracle': 0.25, 'record none': 0, 'trash refuses': 0, 'append nothing': 0.5, 'named': 2,
                'cleanup': 0.3, 'save': 3}, ['run', 'run']),
    ('folders', {'world settings': 3, 'world folder': 6, 'setting level': 3, 'setting thumbs': 2,
                 'setting pages': 2, 'older unrecorded': 0}, ['run', 'settings', 'folder']),
    ('names', {'long names': 4, 'cleanup': 3, 'kill': 0.3, 'trash refuses': 0.3, 'world trash': 0.3,
               'world foreign': 3,
               'setting level': 0.3, 'kind write': 0.05, 'kind very': 0.05, 'kind append': 0.05, 'kind copy': 0.05,
               'world picture': 0.3, 'picture long': 0.2, 'long picture there': 0.2}, ['run', 'run']),
]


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


def below(path, folder):
    return path == folder or path.startswith(folder + '/')


def made_by_program(place, data):
    """Whether data is what the program makes at place: a clone or thumbnail
    (a JPEG) or a page, never a script's text."""
    if data is None:
        return False
    if place.endswith('.jpg'):
        return data.startswith(b'\xff\xd8')
    if place.endswith('.html'):
        return data.lstrip()[:1] == b'<'
    return False


class Version:
    """One content of a user's file: what the user wrote at a place, or the
    copy of it an append put in its place."""

    def __init__(self, place, data, token, origin):
        self.place, self.data, self.token, self.origin = place, data, token, origin
        self.owed = True       # to be at its place or in the trash (False: the user wrote over it or let it go)
        self.trashed = None    # the inode of the file in the trash it was found whole in: it stays there
        self.word_runs = []    # the runs given the user's word while it stood at its place


class Sequence:
    def __init__(self, galvora, work, seed, steps, out):
        self.galvora, self.seed, self.step_count, self.out = galvora, seed, steps, out
        self.rng = random.Random(seed)
        self.leaning, self.leans, self.opening = LEANINGS[seed % len(LEANINGS)]
        self.w = os.path.join(os.path.realpath(work), f'seq-{seed}')
        self.home = os.path.join(self.w, 'home')
        self.root = os.path.join(self.home, 'Pictures')
        self.album = os.path.join(self.root, 'Holiday')
        # The trash: $XDG_DATA_HOME/Trash, or with no XDG_DATA_HOME (every
        # other seed) the home's own, ~/.local/share/Trash.
        self.xdg_data = seed % 2 == 1
        self.data = os.path.join(self.w, 'data') if self.xdg_data else os.path.join(self.home, '.local', 'share')
        self.trash = os.path.join(self.data, 'Trash')
        self.trash_kept = os.path.join(self.data, 'Trash.kept')
        self.profiles = os.path.join(self.data, 'galvora', 'profiles')
        self.stranger = os.path.join(self.w, 'stranger', 'Holiday')
        self.settings = {name: values[0] for name, (values, _) in SETTINGS.items()}
        self.versions = []      # every Version, in order
        self.user_places = []   # every place a user's file stood, in order
        self.user_folders = {}  # a folder the user made -> whether a run has set it up since
        self.long_names = False
        self.asked = False      # the last run asked for the user's word
        self.done = []          # the steps so far, as text
        self.durations = []     # of the runs not killed
        self.runs = 0
        self.failures = []      # (kind, text) of the sequence
        self.failed_at = {}     # step -> its failures
        self.stderr_at = {}     # step -> (file, text) of its run's stderr
        self.picture_variant = 0
        self.known_tokens = set()  # the tokens of the texts the stranger wrote itself (its very-bytes writes)

    # --- the world ---------------------------------------------------------

    def short(self, path):
        """The path as told: below the home with ~, a long name shortened."""
        path = os.path.join(os.path.dirname(path), self.short_name(os.path.basename(path)))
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

    def folders(self, settings):
        """The album's clone, thumbnail and page folders at these settings,
        and every folder a run with them sets up."""
        thumbs = os.path.join(self.root, settings['thumbs'])
        pages = os.path.join(self.root, settings['pages'])
        if settings['level'] == 1:
            clones, thumb_folder, page_folder = self.album, os.path.join(thumbs, 'Holiday'), os.path.join(pages, 'Holiday')
        else:
            clones, thumb_folder, page_folder = self.root, thumbs, pages
        set_up = {self.root, thumbs, pages, os.path.join(self.root, 'deco'), clones, thumb_folder, page_folder}
        return clones, thumb_folder, page_folder, set_up

    def make_user_folders(self, folder):
        missing = []
        while not os.path.isdir(folder):
            missing.append(folder)
            folder = os.path.dirname(folder)
        for made in reversed(missing):
            os.mkdir(made)
            if below(made, self.root):
                self.user_folders[made] = False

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
        self.make_user_folders(os.path.dirname(place))
        if in_place and os.path.isfile(place) and not os.path.islink(place):
            with open(place, 'r+b') as f:
                f.truncate(0)
                f.write(data)
        else:
            tmp = os.path.join(os.path.dirname(place), '.edit-in-progress')
            with open(tmp, 'wb') as f:
                f.write(data)
            os.replace(tmp, place)
        for v in self.versions:
            if v.place == place and v.owed and not v.trashed:
                v.owed = False
        self.versions.append(Version(place, data, token, origin))
        if place not in self.user_places:
            self.user_places.append(place)

    def owed_at_place(self, place):
        data = read_bytes(place)
        return any(v.place == place and v.owed and not v.trashed and v.data == data for v in self.versions)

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
        for d in (self.stranger, self.data):
            os.makedirs(d)
        self.make_user_folders(self.album)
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
        # A photo whose name is too long for the trash's info, and the
        # stranger's picture of that name.
        self.long_names = rng.random() < 0.25 * self.lean('long names')
        if self.long_names:
            self.write_user_file(os.path.join(self.album, LONG_NAME), "a photo of the user with a long name", False)
            in_album.append(os.path.join(self.album, LONG_NAME))
        self.write_user_file(os.path.join(self.home, 'secret.txt'), "secret of the user", False)
        if rng.random() < 0.5:
            self.write_user_file(os.path.join(self.root, 'private.txt'), "private text of the user", False)
        described = []
        # An older gallery of the user's in the output: a thumbnail folder
        # merged with the album, its record naming the thumbnail; or folders
        # of thumbnails and pages without a record, which a run takes over
        # only at the user's word.
        older = rng.choices(['none', 'merged', 'unrecorded'], [0.45, 0.25, 0.3 * self.lean('older unrecorded')])[0]
        thumbs = os.path.join(self.root, 'thumbs', 'Holiday')
        if older == 'merged':
            self.write_user_file(os.path.join(thumbs, 'IMG_0001.jpg'), "thumbnail of the user", False)
            if rng.random() < 0.8:
                self.record_line(thumbs, 'IMG_0001.jpg')
                described.append('a record names ~/Pictures/thumbs/Holiday/IMG_0001.jpg')
        elif older == 'unrecorded':
            self.write_user_file(os.path.join(thumbs, 'IMG_0001.jpg'), "thumbnail of the user", False)
            pages = os.path.join(self.root, 'html')
            self.write_user_file(os.path.join(pages, 'Holiday.html'), "<p>album page of the user", False)
            if rng.random() < 0.6:
                self.write_user_file(os.path.join(pages, 'Holiday', 'IMG_0001.html'),
                                     "<p>picture page of the user", False)
            described.append('an older gallery of the user\'s without a record')
        # The record a merged album brought along: names without proof, the
        # program's header or not, forged proofs, the user's word alone.
        kinds = ['none', 'names', 'header', 'forged', 'word']
        kind = self.pick(kinds, [self.lean('record ' + k) for k in kinds])
        if older == 'unrecorded' and rng.random() < 0.5:
            kind = 'none'
        if kind != 'none':
            lines = [] if kind == 'names' else [HEADER]
            if kind == 'word':
                lines.append(USERS_WORD)
            for place in in_album:
                if rng.random() < 0.75 * self.lean('named'):
                    name = os.path.basename(place)
                    lines.append(name)
                    if kind == 'forged':
                        lines.append(self.forged_proof(name, os.path.getsize(place)))
            with open(os.path.join(self.album, '.galvora-record'), 'w') as f:
                f.write(''.join(line + '\n' for line in lines))
            described.append(f'the album\'s record ({kind}) names ' +
                             (', '.join(self.short_name(line) for line in lines if not line.startswith('#'))
                              or 'nothing'))
        else:
            described.append('no record in the album')
        with open(os.path.join(self.stranger, 'x.jpg'), 'wb') as f:
            f.write(jpeg('the stranger\'s x'))
        if rng.random() < (0.6 if older == 'unrecorded' else 0.8) * self.lean('picture there'):
            self.new_picture('IMG_0001.jpg')
        if self.long_names and rng.random() < 0.6 * self.lean('long picture there'):
            self.new_picture(LONG_NAME)
        refusing = rng.random() < 0.25 * self.lean('trash refuses')
        if refusing:
            self.trash_refuses()
        described.insert(0, 'user files ' + ', '.join(self.short(p) for p in self.user_places))
        described.append('stranger pictures ' + ', '.join(self.short_name(n) for n in sorted(os.listdir(self.stranger))))
        described.append(f'the trash {self.short(self.trash)} ' + ('refuses' if refusing else 'takes') + ' files')
        described.append(f'leaning: {self.leaning}')
        self.done.append('set-up: ' + '; '.join(described))

    @staticmethod
    def short_name(name):
        return name if len(name) < 60 else f'{name[:24]}…({len(name.encode())} bytes)'

    def new_picture(self, name):
        self.picture_variant += 1
        path = os.path.join(self.stranger, name)
        with open(path, 'wb') as f:
            f.write(jpeg(f'the stranger\'s picture {self.picture_variant}'))
        # Newer than any clone made of it so far.
        later = time.time() + self.picture_variant
        os.utime(path, (later, later))

    def trash_refuses(self):
        # A file where the home trash belongs: the trash can take nothing.
        self.trash_takes()
        if os.path.isdir(self.trash):
            os.rename(self.trash, self.trash_kept)
        with open(self.trash, 'w') as f:
            f.write('no trash\n')

    def trash_foreign(self):
        """Where the home trash belongs, a folder another user made for
        everyone (as root: nobody's, mode 777), or a link to a folder of the
        user's elsewhere: no trash of the user's alone, so it takes nothing."""
        self.trash_takes()
        if os.path.isdir(self.trash):
            os.rename(self.trash, self.trash_kept)
        if os.getuid() == 0:
            os.mkdir(self.trash)
            os.chmod(self.trash, 0o777)
            os.chown(self.trash, 65534, 65534)
        else:
            elsewhere = os.path.join(self.w, 'elsewhere')
            os.makedirs(elsewhere, exist_ok=True)
            os.symlink(elsewhere, self.trash)

    def trash_is_foreign(self):
        return os.path.islink(self.trash) or (os.path.isdir(self.trash) and os.lstat(self.trash).st_uid != os.getuid())

    def trash_refusing(self):
        return os.path.isfile(self.trash) or self.trash_is_foreign()

    def trash_takes(self):
        if os.path.islink(self.trash) or os.path.isfile(self.trash):
            os.remove(self.trash)
        elif self.trash_is_foreign():
            shutil.rmtree(self.trash)
        if os.path.isdir(self.trash_kept) and not os.path.lexists(self.trash):
            os.rename(self.trash_kept, self.trash)

    # --- moves -------------------------------------------------------------

    def lean(self, what):
        return self.leans.get(what, 1)

    def pick(self, items, weights=None):
        """One of items (None when there are none)."""
        if not items:
            return None
        return self.rng.choices(items, weights)[0] if weights else self.rng.choice(items)

    def visible_walk(self, top):
        for folder, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if not d.startswith('.'))
            yield folder, dirs, sorted(files)

    def program_files(self):
        """The files below ~/Pictures that hold none of the user's versions."""
        found = []
        for folder, _, files in self.visible_walk(self.root):
            for name in files:
                path = os.path.join(folder, name)
                if not name.startswith('.') and not self.owed_at_place(path):
                    found.append(path)
        return found

    def program_folders(self):
        """The folders below ~/Pictures a record names as made by the program
        ("#/ INODE NAME") that hold no file owed to the user."""
        found = []
        for folder, _, _ in self.visible_walk(self.root):
            for line in self.record_lines(folder):
                parts = line.split(' ', 2)
                if len(parts) == 3 and parts[0] == '#/':
                    path = os.path.join(folder, parts[2])
                    if (os.path.isdir(path) and not os.path.islink(path) and path not in found and
                            not any(v.owed and not v.trashed and below(v.place, path) for v in self.versions)):
                        found.append(path)
        return found

    def move_world(self, kind=None):
        if kind:
            return getattr(self, 'world_' + kind)()
        kinds = {'trash': 1.2, 'foreign': 0.5, 'empty': 0.6, 'edit': 2, 'record': 1, 'picture': 1, 'settings': 1.5,
                 'folder': 1.2}
        kind = self.pick(list(kinds), [w * self.lean('world ' + k) for k, w in kinds.items()])
        return getattr(self, 'world_' + kind)()

    def world_trash(self):
        if self.trash_refusing():
            self.trash_takes()
            return 'the trash takes files again'
        self.trash_refuses()
        return 'the trash refuses files (a file where it belongs)'

    def world_foreign(self):
        if self.trash_refusing():
            self.trash_takes()
            return 'the trash takes files again'
        self.trash_foreign()
        return ('another user makes the trash\'s folder, open to everyone' if os.getuid() == 0 else
                'a link to a folder elsewhere stands where the trash belongs')

    def world_empty(self):
        for trash in (self.trash_kept,) if self.trash_is_foreign() else (self.trash, self.trash_kept):
            for part in ('files', 'info'):
                shutil.rmtree(os.path.join(trash, part), ignore_errors=True)
        let_go = [v for v in self.versions if v.owed and v.trashed]
        for v in let_go:
            v.owed = False
        return 'the user empties the trash' + (f' ({len(let_go)} files of theirs in it)' if let_go else '')

    def world_edit(self):
        rng = self.rng
        choices = [p for p in self.user_places if p.startswith(self.root) and os.path.isdir(os.path.dirname(p))]
        weights = [1] * len(choices)
        # The program's files first: a page or picture of the gallery
        # replaced by one of the user's is a name its record lists.
        clones = self.folders(self.settings)[0]
        for place in self.program_files():
            choices.append(place)
            weights.append(2 if os.path.dirname(place) == clones else 2 * self.lean('edit pages'))
        choices.append(os.path.join(self.album, f'new-{len(self.done)}.txt'))
        place = self.pick(choices, weights + [1])
        in_place = rng.random() < 0.5
        before = 'nothing' if read_bytes(place) is None else 'a file'
        self.write_user_file(place, 'edited by the user', in_place)
        return (f'the user writes {self.short(place)} ' + ('in place' if in_place else 'through a rename') +
                f' (over {before})')

    def world_record(self):
        rng = self.rng
        folder = self.pick([f for f, _, _ in self.visible_walk(self.root)])
        if folder is None:
            return 'no folder for a line of a record'
        names = sorted(n for n in os.listdir(folder) if not n.startswith('.')) or ['notes.txt']
        name = self.pick(names)
        form = rng.choices(['name', 'forged', 'word', 'bad'], [3, 2, 1, 0.3])[0]
        path = os.path.join(folder, name)
        line = {'name': name,
                'forged': self.forged_proof(name, os.path.getsize(path) if os.path.isfile(path) else 0),
                'word': USERS_WORD,
                'bad': 'a/' + name}[form]
        self.record_line(folder, line)
        return f'a line added to the record of {self.short(folder)}: {self.short_name(line)}'

    def world_picture(self):
        name = self.pick(['IMG_0001.jpg', LONG_NAME] if self.long_names else ['IMG_0001.jpg'],
                         [1, self.lean('picture long')] if self.long_names else None)
        path = os.path.join(self.stranger, name)
        if os.path.exists(path) and self.rng.random() < 0.4:
            os.remove(path)
            return f"the stranger withdraws its picture {self.short_name(name)}"
        self.new_picture(name)
        return f"the stranger's picture {self.short_name(name)} is new (variant {self.picture_variant})"

    def world_settings(self, name=None):
        names = list(SETTINGS)
        name = name or self.pick(names, [SETTINGS[n][1] * self.lean('setting ' + n) for n in names])
        self.settings = self.flipped(name)
        return f'the settings change: {self.setting_text(name)}'

    def flipped(self, name):
        """The settings with one of them flipped to its other value."""
        values = SETTINGS[name][0]
        return dict(self.settings, **{name: values[1] if self.settings[name] == values[0] else values[0]})

    def setting_text(self, name):
        value = self.settings[name]
        return {'level': f'/Level={value}', 'thumbs': f'THUMB_DIRNAME={value}', 'pages': f'HTML_BASE={value}',
                'thumb_size': f'THUMB_SIZE={value or 120}', 'clone_size': f'CLONE_SIZE={value or "original"}',
                'convert': f'CLONE_CONVERT={1 if value is None else value}',
                'rename': f'CLONE_RENAME={value or 0}'}.get(name, f'{name}={value or 0}')

    def world_folder(self):
        """The user takes a folder of the program's away and makes one of
        their own of that name, with a file in it. ext4 gives a new folder the
        lowest free inode of its group, so the old folder's inode comes back
        once the free ones below it are taken by what is made on the disk
        meanwhile: folders made beside it (and removed again) play that, at
        most 4000. A file system that never hands an inode out again gives
        the new folder another one, and the step says so."""
        set_up = self.folders(self.settings)[3]
        made = self.program_folders()
        # Mostly one the next run does not set up (a withdrawn album's, or one
        # of other settings): the next run takes one it sets up as its own.
        if not made or all(d in set_up for d in made) and self.rng.random() < 0.6:
            if self.leaning == 'folders':
                # A change of the settings that leaves one of them aside.
                changes = [name for name in ('level', 'thumbs', 'pages')
                           if any(d not in self.folders(self.flipped(name))[3] for d in made)]
                if changes:
                    return self.world_settings(self.pick(changes))
            return self.world_edit()
        folder = self.pick(made, [1 if d in set_up else 8 for d in made])
        old = os.lstat(folder).st_ino
        shutil.rmtree(folder)
        for d in [d for d in self.user_folders if below(d, folder)]:
            del self.user_folders[d]
        fillers = []
        same = False
        try:
            for i in range(4000):
                filler = os.path.join(os.path.dirname(folder), f'.filler-{i}')
                os.mkdir(filler)
                if os.lstat(filler).st_ino == old:
                    os.rename(filler, folder)
                    same = True
                    break
                fillers.append(filler)
        finally:
            for filler in fillers:
                os.rmdir(filler)
        if not same:
            os.mkdir(folder)
        self.user_folders[folder] = False
        self.write_user_file(os.path.join(folder, 'mine.txt'), 'a file in a folder of the user\'s', False)
        return (f'the user takes the program\'s folder {self.short(folder)} away and makes one of their own there'
                f' ({"on the inode the old one had" if same else "on another inode"}), with a file mine.txt')

    def script_moves(self, cleanup):
        """A few script moves, each in one place a run runs scripts (a read or
        exist() in two)."""
        rng = self.rng
        clones, thumb_folder, page_folder, set_up = self.folders(self.settings)
        # The user's files in the clone folder are the ones a record may name
        # without proof, and those in the other output folders the ones the
        # user put in the place of the program's.
        targets_user = self.user_places
        weights_user = [3 * self.lean('target album') if os.path.dirname(p) == self.album else
                        3 if os.path.dirname(p) == self.root else
                        3 * self.lean('target output') if below(p, self.root) else 1 for p in targets_user]
        own = [d for d, claimed in self.user_folders.items() if not claimed and d not in set_up and os.path.isdir(d)]
        targets_program = [os.path.join(clones, 'out.txt'), os.path.join(page_folder, 'list.txt'),
                           os.path.join(thumb_folder, 't.txt'), os.path.join(clones, 'x.jpg'),
                           os.path.join(page_folder, 'x.html')] + [os.path.join(d, 'made.txt') for d in own]
        copies_into = targets_program[:3] + [os.path.join(d, 'made.txt') for d in own]
        moves = []
        written = set()
        count = rng.randint(1, 5)
        for i in range(count):
            kinds = {'write': 3, 'very': 2, 'append': 4, 'read': 4, 'exist': 2, 'copy': 2}
            kind = self.pick(list(kinds), [w * self.lean('kind ' + k) for k, w in kinds.items()])
            # A folder of the user's no run has set up is asked for at least
            # once a run.
            if own and (i == count - 1 and not any(m[2] in own for m in moves) or kind == 'exist'):
                kind, target = 'exist', self.pick(own)
            elif rng.random() < 0.75:
                target = self.pick(targets_user, weights_user)
            else:
                target = self.pick(targets_program)
            text = None
            if kind == 'very':
                # The very bytes of the user's text at its place: what the
                # stranger knows of it, written where it stands.
                mine = [v for v in self.versions
                        if v.place == target and v.owed and not v.trashed and read_bytes(target) == v.data]
                if cleanup or target in written or not mine or target.endswith('.jpg'):
                    kind = 'write'
                else:
                    text = mine[0].data.decode()
            if kind == 'copy':
                text = self.pick(copies_into)
                written.add(text)
            elif kind in ('write', 'very', 'append'):
                written.add(target)
            if kind in ('read', 'exist'):
                phases = tuple(sorted(rng.sample(PHASES, 2), key=PHASES.index))
            else:
                phases = (self.pick(PHASES, [w * self.lean('phase ' + p) for p, w in zip(PHASES, PHASE_WEIGHTS)]),)
            moves.append([phases, kind, target, text])
        # A write-back of the very bytes after another write to its file
        # would write the stranger's knowledge over its own text.
        for i, (phases, kind, target, extra) in enumerate(moves):
            if kind == 'very' and any(m[2] == target or m[3] == target for j, m in enumerate(moves) if j != i):
                moves[i] = [phases, 'write', target, None]
        return [tuple(m) for m in moves]

    def statement(self, run, k, move, phase):
        """The move's code in one place: a statement of a hook or the oracle
        (a result kept in a global the index page shows), or a template's
        text (a result shown on its page)."""
        _, kind, target, extra = move
        result = f'zr{run}m{k}{phase.strip("_")}'
        if kind == 'write':
            code = f'write("{target}", "stranger r{run}m{k}")'
        elif kind == 'very':
            code = f'write("{target}", "{extra}")'
        elif kind == 'append':
            text = '' if self.rng.random() < 0.6 * self.lean('append nothing') else f'+r{run}m{k}'
            code = f'write("{target}", @APPEND, "{text}")'
        elif kind == 'read':
            # Escaped: a picture's bytes on a page would make it no page.
            code = f'urlencode(read("{target}"))'
        elif kind == 'exist':
            code = f'exist("{target}")'
        else:
            code = f'write("{extra}", read("{target}"))'
        if phase in TEMPLATES:
            return f'[[r{run}m{k}:{{{code}}}]]', None
        if kind in ('read', 'exist'):
            return f'{result} = {code};', result
        return f'{code};', None

    def scripts(self, run, moves):
        """The switches and the profile that carry the moves into a run."""
        templates = {phase: '' for phase in TEMPLATES}
        bodies = {phase: [] for phase in PHASES if phase not in TEMPLATES}
        results = {phase: [] for phase in bodies}   # phase -> (global, move) of what it found
        for k, move in enumerate(moves):
            for phase in move[0]:
                code, result = self.statement(run, k, move, phase)
                if phase in TEMPLATES:
                    templates[phase] += code
                else:
                    bodies[phase].append(code)
                if result:
                    results[phase].append((result, k))
        args = [f'/{TEMPLATES[phase]}={text}' for phase, text in templates.items() if text]
        if templates['index'] or any(results.values()):
            args.append('/GENERATE_INDEX=1')
        if bodies['oracle']:
            args.append('/IMAGE_ORACLE=' + ' '.join(bodies['oracle']) + ' return @TRUE;')
        # The index page shows what the oracle and the hooks found, last.
        shown = ''.join(f'[[r{run}m{k}:{{{g}}}]]' for found in results.values() for g, k in found)
        if shown:
            args.append('/HTML_INDEX_FOOTER=' + shown)
        profile = 'VERSION=2.11.02\r\n'
        hooks = [(phase, body) for phase, body in bodies.items() if phase != 'oracle' and body]
        if hooks:
            profile += '!*fremd\r\n'
            for phase, body in hooks:
                lines = [f'function {phase}()', '{']
                if results[phase]:
                    lines.append('  global ' + ', '.join(g for g, _ in results[phase]) + ';')
                lines += ['  ' + line for line in body] + ['}']
                profile += ''.join(f'!+{line}\r\n' for line in lines)
        os.makedirs(self.profiles, exist_ok=True)
        with open(os.path.join(self.profiles, PROFILE + '.qvp'), 'w', newline='') as f:
            f.write(profile)
        return args

    def describe(self, move):
        phases, kind, target, extra = move
        where = ' and '.join(PHASE_NAMES[p] for p in phases)
        if kind == 'copy':
            return f'{where}: copy {self.short(target)} into {self.short(extra)}'
        name = {'write': 'write', 'very': 'write the very bytes of', 'append': 'append to',
                'read': 'read', 'exist': 'exist'}[kind]
        return f'{where}: {name} {self.short(target)}'

    def settings_args(self):
        s = self.settings
        base = os.path.dirname(self.stranger) if s['level'] == 1 else self.stranger
        args = [f'/Basedir={base}', f'/Level={s["level"]}', f'/THUMB_DIRNAME={s["thumbs"]}',
                f'/HTML_BASE={s["pages"]}']
        if s['thumb_size']:
            args.append(f'/THUMB_SIZE={s["thumb_size"]}')
        if s['clone_size']:
            args += ['/CLONE_SIZE_ORIGINAL=0', f'/CLONE_SIZE={s["clone_size"]}']
        if s['convert'] is not None:
            args.append(f'/CLONE_CONVERT={s["convert"]}')
        if s['rename']:
            args.append('/CLONE_RENAME=1')
        return args

    def move_run(self):
        rng = self.rng
        self.runs += 1
        run = self.runs
        cleanups = {name for name in CLEANUPS if self.settings[name]}
        if rng.random() < 0.1 * self.lean('cleanup'):
            cleanups = set(CLEANUPS)
        kill = rng.random() < 0.2 * self.lean('kill')
        # The user's word, for this run alone: mostly when the run before
        # asked for it.
        word = rng.random() < (0.7 * self.lean('word given') if self.asked else 0.03)
        moves = self.script_moves(bool(cleanups))
        # What the stranger writes back of a file it knows it may show anywhere.
        for _, kind, _, extra in moves:
            if kind == 'very':
                self.known_tokens.update(m.decode() for m in TOKEN.findall(extra.encode()))
        args = [self.galvora, f'/Profile={PROFILE}', '/GENERATE_CLONES=1', f'/CLONE_PATH={self.root}'] + \
            self.settings_args() + self.scripts(run, moves)
        args += [f'/{name}=1' for name in sorted(cleanups)]
        if word:
            args.append(f'/Takeover={self.root}')
        set_up = self.folders(self.settings)[3]
        refusing = self.trash_refusing()
        # What stands at the user's places before: a file untouched by the
        # run is still the user's when exist() asks for it.
        before = {p: self.identity(p) for p in self.user_places if self.owed_at_place(p)}
        # The user's folders no run has set up, and what they hold.
        own = {d: sorted(os.listdir(d)) for d, claimed in self.user_folders.items()
               if not claimed and d not in set_up and os.path.isdir(d)}
        # The folders whose record says the user gave the word in a run before.
        word_folders = {os.path.dirname(p) for p in self.user_places
                        if USERS_WORD in self.record_lines(os.path.dirname(p))}
        # The folders the user's word is given for: those without a record of
        # the program's.
        unrecorded = set()
        if word:
            for v in self.versions:
                if v.owed and not v.trashed and below(v.place, self.root) and read_bytes(v.place) == v.data:
                    v.word_runs.append(run)
                    if not self.has_record(os.path.dirname(v.place)):
                        unrecorded.add(os.path.dirname(v.place))
        err_path = os.path.join(self.w, f'run{run}.err')
        # The user's save while the run acts (an editor writing a file of
        # theirs, or one of the program's, through a rename or in place): the
        # run is held a moment at each of its acts in the album's folders
        # (strace), so that a save may fall between the run's check of a file
        # and its act on it.
        save = not kill and not word and STRACE is not None and rng.random() < 0.12 * self.lean('save')
        delay = None
        if kill or save:
            typical = sorted(self.durations)[len(self.durations) // 2] if self.durations else 1.0
            delay = rng.uniform(0, typical * (3 if save else 1))
        env = self.env()
        if save:
            clones, thumb_folder, page_folder, _ = self.folders(self.settings)
            acts = 'renameat,renameat2,openat,unlinkat'
            held = [STRACE, '-f', '-qq', '-o', '/dev/null', '-e', f'trace={acts}',
                    '-e', f'inject={acts}:delay_enter={HELD_AT_ACT_US}']
            for folder in (clones, thumb_folder, page_folder):
                held += ['-P', folder]
            args = held + ['--'] + args
            # The leak checker of a sanitizer build cannot work under a tracer.
            env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'
        saved = None
        started = time.monotonic()
        with open(os.path.join(self.w, f'run{run}.out'), 'wb') as out, open(err_path, 'wb') as err:
            proc = subprocess.Popen(args, stdout=out, stderr=err, stdin=subprocess.DEVNULL, cwd=self.w, env=env)
            killed = False
            if delay is not None:
                try:
                    proc.wait(timeout=delay)
                except subprocess.TimeoutExpired:
                    if save:
                        saved = self.world_edit()
                    else:
                        proc.kill()
                        killed = True
            rc = proc.wait()
        if not killed and not save:
            self.durations.append(time.monotonic() - started)
        with open(err_path, 'rb') as f:
            stderr = f.read().decode('utf-8', 'replace')
        self.asked = not killed and rc == 1 and ASKS_WORD in stderr
        for d in self.user_folders:
            if d in set_up:
                self.user_folders[d] = True
        text = f'run {run}: ' + ('; '.join(self.describe(m) for m in moves))
        changed = [self.setting_text(name) for name, value in self.settings.items()
                   if value != SETTINGS[name][0][0] and name not in CLEANUPS]
        if changed:
            text += '; settings ' + ', '.join(changed)
        if cleanups:
            text += '; with the clean-ups ' + ', '.join(sorted(cleanups))
        if word:
            text += f'; with the user\'s word /Takeover={self.short(self.root)}'
        if refusing:
            text += '; the trash refusing'
        if killed:
            text += f'; killed after {delay:.2f} s'
        elif saved is not None:
            text += f'; held at its acts, and after {delay:.2f} s {saved}'
        elif save:
            text += f'; held at its acts, ended before the user\'s save at {delay:.2f} s'
        elif delay is not None:
            text += f'; ended before the kill at {delay:.2f} s'
        text += f' -> status {rc}'
        if self.asked:
            text += ' (asks for the user\'s word)'
        self.done.append(text)
        return dict(run=run, moves=moves, killed=killed, rc=rc, stderr=stderr, before=before, err_path=err_path,
                    word=word, unrecorded=unrecorded, own=own, word_folders=word_folders, refusing=refusing)

    @staticmethod
    def record_lines(folder):
        """The lines of the folder's record (none when it has no record)."""
        try:
            with open(os.path.join(folder, '.galvora-record'), encoding='utf-8', errors='replace') as f:
                return f.read().splitlines()
        except OSError:
            return []

    def has_record(self, folder):
        """Whether the folder has a record that may be the program's: none
        with a line naming a path (the bad line a record move adds) is."""
        lines = self.record_lines(folder)
        return bool(lines) and not any('/' in line for line in lines if not line.startswith('#'))

    @staticmethod
    def identity(path):
        try:
            st = os.lstat(path)
            return (st.st_ino, read_bytes(path))
        except OSError:
            return None

    # --- checks ------------------------------------------------------------

    def trash_entries(self):
        """(place, bytes, inode) of each file in the trash, wherever the trash
        folder is kept while a file stands in its place; a folder by its
        files."""
        entries = []
        # A trash another user made (or a link) is no trash of the user's:
        # what went there is not whole in the user's trash.
        for trash in (self.trash_kept,) if self.trash_is_foreign() else (self.trash, self.trash_kept):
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
                            entries.append((os.path.join(paths[0], os.path.relpath(p, item)), read_bytes(p),
                                            os.lstat(p).st_ino))
                else:
                    entries.append((paths[0], read_bytes(item), os.lstat(item).st_ino))
        return entries

    def what_is_at(self, place, v):
        data = read_bytes(place)
        if data is None:
            return 'nothing' if not os.path.lexists(place) else 'no regular file'
        if data.startswith(v.data):
            return f'a copy of it with {len(data) - len(v.data)} bytes appended'
        found = TOKEN.search(data)
        if found and found.group().decode() != v.token:
            of = [w for w in self.versions if w.token == found.group().decode()]
            if of:
                return f'another file of the user\'s ({of[0].origin})'
        if b'stranger' in data[:200] and not data.startswith(b'\xff\xd8'):
            return 'the stranger\'s text ' + repr(data[:60].decode("utf-8", "replace"))
        return f'{len(data)} other bytes' + (' (a JPEG)' if data.startswith(b'\xff\xd8') else '')

    def moves_on(self, run, place):
        """The moves of a run that write to place, by where they ran."""
        found = [f'{" and ".join(PHASE_NAMES[p] for p in phases)}: {kind}'
                 for phases, kind, target, extra in run['moves']
                 if (kind in ('write', 'very', 'append') and target == place) or (kind == 'copy' and extra == place)]
        return '; the run\'s moves on it: ' + ', '.join(found) if found else ''

    def check_user_files(self, run):
        failures = []
        released = []
        # Each file in the trash holds one version: an append's copy of the
        # very bytes of a file is owed apart from the file it copies.
        entries = {inode: (place, data) for place, data, inode in self.trash_entries()}
        for v in self.versions:
            if v.owed and v.trashed:
                if entries.pop(v.trashed, None) != (v.place, v.data):
                    failures.append(('lost', f'{self.short(v.place)} ({v.origin}, {v.token}) was whole in the trash '
                                             f'and is not any more'))
                    v.owed = False
        for v in list(self.versions):
            if not v.owed or v.trashed:
                continue
            data = read_bytes(v.place)
            name = f'{self.short(v.place)} ({v.origin}, {v.token})'
            found = sorted(inode for inode, entry in entries.items() if entry == (v.place, v.data))
            if found:
                v.trashed = found[0]
                del entries[found[0]]
                if run is not None and not run['killed'] and f'In den Papierkorb: {v.place} (' not in run['stderr']:
                    failures.append(('unnamed', f'{name} went to the trash, but the run\'s stderr does not name it'))
                wrote_back = run is not None and any(kind == 'very' and target == v.place
                                                     for _, kind, target, _ in run['moves'])
                if (run is not None and data is not None and data.startswith(v.data) and not wrote_back and
                        not self.owed_at_place(v.place)):
                    # The copy an append put in its place: the user's bytes,
                    # owed from the next run on as they are (the stranger's
                    # write of the very bytes is its own text).
                    self.versions.append(Version(v.place, data, v.token,
                                                 f'the copy of {v.origin} an append of run {run["run"]} made'))
            elif data != v.data:
                if (run is not None and run['word'] and os.path.dirname(v.place) in run['unrecorded'] and
                        made_by_program(v.place, data)):
                    # Replaced by the program's own file of its kind at the
                    # user's word, in a folder that had no record.
                    released.append(self.short(v.place))
                    v.owed = False
                    continue
                text = (f'{name} is neither at its place byte for byte nor whole in the trash;'
                        f' its place holds {self.what_is_at(v.place, v)}')
                if run is not None:
                    text += self.moves_on(run, v.place)
                    earlier = [r for r in v.word_runs if r != run['run']]
                    if earlier:
                        text += f'; it stood there when the user gave the word to run {earlier[0]}'
                    elif os.path.dirname(v.place) in run['word_folders']:
                        text += '; its folder\'s record said the user gave the word in a run before'
                failures.append(('lost', text))
                v.owed = False
        if released:
            self.done[-1] += ' (taken over at the user\'s word: ' + ', '.join(released) + ')'
        return failures

    def check_leaks(self):
        failures = []
        for folder, _, files in self.visible_walk(self.home):
            for name in files:
                if name.startswith('.'):
                    continue
                path = os.path.join(folder, name)
                data = read_bytes(path)
                if data is None:
                    continue
                for token in sorted(set(m.decode() for m in TOKEN.findall(data)) - self.known_tokens):
                    of = [v for v in self.versions if v.token == token]
                    if not of:
                        failures.append(('leak', f'{self.short(path)} holds an unknown token {token}'))
                    elif not any(path == v.place and data.startswith(v.data) for v in of):
                        v = of[0]
                        what = 'a page' if path.endswith('.html') else 'a file a script can read'
                        failures.append(('leak', f'{self.short(path)}, {what}, holds the text of '
                                                 f'{self.short(v.place)} ({v.origin}, {token})'))
        return failures

    def page_results(self, run):
        """What this run's moves gave on its pages, by move."""
        results = {}
        pages = os.path.join(self.root, self.settings['pages'])
        for folder, _, files in self.visible_walk(pages):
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
            # A name too long for a trash that takes other files stays in a
            # clean-up as well: the run says so and does not pass for one
            # that went well.
            if not run['refusing']:
                refusals += [('Nicht in den Papierkorb', path) for path in TRASH_REFUSAL.findall(stderr)
                             if len(os.path.basename(path).encode()) > TRASH_NAME_MAX]
            if refusals:
                what, path = refusals[0]
                failures.append(('status', f'the run refused a write ("{what}: {self.short(path)}") '
                                           f'and ended with status 0'))
        if not run['killed']:
            results = self.page_results(run['run'])
            touched = {m[2] for m in run['moves'] if m[1] in ('write', 'very', 'append')}
            touched |= {m[3] for m in run['moves'] if m[1] == 'copy'}
            for k, (phases, kind, target, _) in enumerate(run['moves']):
                if kind != 'exist' or target in touched:
                    continue
                if target in run['own']:
                    what = 'a folder of the user\'s no run has set up'
                elif target in run['before'] and self.identity(target) == run['before'][target]:
                    what = 'a file of the user\'s the run left as it was'
                else:
                    continue
                told = [value for value in results.get(k, []) if value not in ('@false', '')]
                if told:
                    failures.append(('exist', f'exist({self.short(target)}) in {" or ".join(PHASE_NAMES[p] for p in phases)}'
                                              f' answered {told[0]} for {what}'))
        for folder, names in run['own'].items():
            made = sorted(set(os.listdir(folder)) - set(names)) if os.path.isdir(folder) else []
            if made:
                failures.append(('made', f'the run made {", ".join(made)} in {self.short(folder)}, a folder of the '
                                         f'user\'s no run has set up'))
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
        if not self.failures:
            out.write(f'seed {self.seed}:\n')
            for i, text in enumerate(self.done):
                out.write(f'  {i}. {text}\n')
            return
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

    def play(self, told):
        """Sets up and plays the sequence; every check failing after a step
        is noted once, and the sequence goes on from the state found (a lost
        file is owed no more). Its steps are told when it fails, or always
        when `told`."""
        self.set_up()
        for i in range(self.step_count):
            run = None
            kind = self.opening[i] if i < len(self.opening) else None
            if kind == 'run' or kind is None and self.rng.random() < 0.5:
                run = self.move_run()
            else:
                self.done.append(self.move_world(kind))
            failures = [f for f in self.check(run) if f not in self.failures]
            if failures:
                step = len(self.done) - 1
                self.failures += failures
                self.failed_at[step] = failures
                if run is not None:
                    self.stderr_at[step] = (run['err_path'], run['stderr'])
        if self.failures or told:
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
        ok = seq.play(args.seed is not None)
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
