#!/usr/bin/env bash
# Runs the tests of the threaded parts in the ThreadSanitizer build (made with
# GALVORA_TSAN=ON, see `make test`), as run-tests.sh runs a test build: as a
# tester with an empty home folder that the tests must leave untouched.
# run-tsan-tests.sh BUILD-FOLDER JOBS
#
# The tests: the unit tests of the local time, the worker threads, the effects
# split between them, the threaded JPEG decoders, the output files'
# temporaries, the output record and the picture pipeline; and the batch runs
# that take pictures ahead on the workers while the run's thread writes the
# pages (the pipeline test, two runs on one output, the output record's rows,
# the clean-up of withdrawn photos, turned photos, metadata read by hooks and
# stamps, text stamps, clones made anew when what shapes them changes, the
# pictures read on the workers before a run whose clones run scripts, the
# proof the records keep of what was written, an older gallery's pictures
# turned into sRGB and frames and stamps drawn in proportion on small photos);
# a metafile read while a run is stopped; a base folder moved away while a
# run makes its pictures, in batch mode and in the window; and the window's
# tests of a run, whose pictures and pages are made on a thread of their own while the
# window's thread answers the user and a screen reader and shows what the run
# hands it (runs stopped, closed, interrupted, asked about a picture or a
# gallery, a screen reader's walks during a run). The races found in these parts so far showed only in
# whole runs, so the programs run here too, with four workers whatever the
# machine has and every picture that can be taken ahead taken ahead
# (GALVORA_SERIAL=0; the pipeline test sets its own). The build needs
# galvora, foundation_tests, generation_tests, image_tests, owncodec_tests,
# effect_tests and gui_tests.
#
# Qt's libraries are not built with ThreadSanitizer: what their own threads
# do is left out (tsan.supp says how, and why no more is), while the
# program's own code is checked on every thread.
#
# A race, a lock-order inversion or any other report stops the process that
# finds it (exit status 66). The reports go to files below the build folder,
# so that one in a program whose messages a test does not show still fails
# the step; they are shown at the end.
set -u
build=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
tests='^(OleDate|OutputFile|OutputRecord|PicturePipelineTest|WorkerThreads|ThreadedEffects|JpegScaledDecoder|JpegEighthDecoder)\.'
tests+='|/DamagedJpeg\.'
tests+='|^cli_(pipeline|two_runs|output_record|withdrawn_photos|picture_orientation|picture_metadata|stamp_fonts|batch_run|clones_follow_settings|hook_order|record_proof|older_gallery_looks|small_photos_look|base_moved_during_run)_test$'
tests+='|^Metafile\.AStop'
tests+='|^(RunOutcome|WindowTest|GalleryTakeover|DecorationFolder|FirstGallery|SingularSummary|Interrupted)\.'
tests+='|^ScreenReader\.(TheStatusLine|TheWindowAnswers|AWalkOfTheWindow|TheControlImage)'
tests+='|^Languages/Drawing\.DuringARun'
tests+='|^Languages/RunFailures\.ABaseFolderMovedAwayDuringTheRun'

reports=$build/tsan-reports
rm -rf "$reports"
mkdir -p "$reports"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=7 log_path=$reports/report suppressions=$here/tsan.supp"
export GALVORA_THREADS=4 GALVORA_SERIAL=0

# GCC 12's ThreadSanitizer expects the program and its libraries where a
# kernel that randomises addresses with up to 28 bits puts them; on a kernel
# that randomises more (vm.mmap_rnd_bits=32, the default of newer distribution
# kernels) it stops at start-up with "unexpected memory mapping". Address
# randomisation, which these tests do not need, is therefore switched off for
# them (setarch -R; every program a test starts inherits it), where the
# system allows that: a container's system-call filter may refuse it.
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed=(setarch "$(uname -m)" -R)
fi
"${fixed[@]}" bash "$here/run-tests.sh" "$build" "$jobs" -R "$tests"
rc=$?

found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  echo "ThreadSanitizer reported in $(echo "$found" | wc -l) processes (all in $reports); the first:"
  for f in $(echo "$found" | head -3); do cat "$f"; done
  if grep -q 'unexpected memory mapping' $found; then
    echo "ThreadSanitizer cannot run with this kernel's address randomisation, and it could not be"
    echo "switched off here (setarch -R refused). Lower it: sysctl vm.mmap_rnd_bits=28"
  fi
  [ $rc -ne 0 ] || rc=1
fi
exit $rc
