#!/usr/bin/env bash
# make_patches.sh: builds the MIDI patch set the game's music needs from Debian's
# freepats, with the library's pat2dat.
#
# Usage: make_patches.sh OUTPUT_DAT WORK_DIR TRACK.mid...
#        make_patches.sh --system-freepats DIR
#
# freepats describes its instruments in timidity's format (programs counted from
# 0, drums in a "drumset" section); pat2dat reads the GUS format (programs counted
# from 1, drums as a multipatch over 129-256). The configuration is converted
# first. Given the tracks, pat2dat takes only the instruments they play.
#
# With --system-freepats nothing is packed: DIR gets the converted configuration
# (gus.cfg) and links to freepats' patch folders, and the library's MIDI player
# reads the installed patches through them.
set -euo pipefail
system=
if [ "${1:-}" = --system-freepats ]; then
  system=1
  work="$2"
  shift 2
else
  out="$1"
  work="$2"
  shift 2
fi
freepats_cfg=/etc/timidity/freepats.cfg
freepats_dir=/usr/share/midi/freepats
if [ ! -r "$freepats_cfg" ]; then
  echo "make_patches.sh: $freepats_cfg not found (install the freepats package)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
# pat2dat resolves patch files against the configuration's own directory.
ln -s "$freepats_dir/Tone_000" "$freepats_dir/Drum_000" "$work/"
awk 'BEGIN { m = "" }
     /^drumset/ { m = "d"; next }
     /^bank/ { m = "t"; next }
     /^[ \t]*[0-9]+[ \t]/ { if (m == "t") t[$1 + 0] = $2; else if (m == "d") d[$1 + 0] = $2 }
     END {
       for (i = 0; i < 128; i++) if (i in t) print i + 1, t[i]
       print "129-256 begin_multipatch default blank"
       for (i = 0; i < 128; i++) if (i in d) print "\t" i, d[i]
       print "end_multipatch"
     }' "$freepats_cfg" > "$work/gus.cfg"
if [ -n "$system" ]; then
  exit 0
fi
# (pat2dat chooses its output format by the file's extension.)
pat2dat -o "$work/patches.dat" "$work/gus.cfg" "$@" > "$work/pat2dat.log"
if [ ! -s "$work/patches.dat" ]; then
  cat "$work/pat2dat.log" >&2
  echo "make_patches.sh: pat2dat made no patch set" >&2
  exit 1
fi
mv "$work/patches.dat" "$out"
