#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""What a killed process or a full disk leaves of the game's three writes.

    write_faults.py PROBE kill|full-disk

kill: the probe is stopped inside each step of each write (after the temporary
file is made, after its bytes are written, right before the rename) and killed
with SIGKILL there; the old file must be whole. Then an undisturbed write must
leave the complete new file.

full-disk: in a private mount namespace, a 64 KiB tmpfs is filled up; each write
must fail with the system's reason and keep the old file. Exit 77 when no
private mount can be made here.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

FILES = {"saved-game": "game.sav", "solution": "solu/path.1", "settings": "delvallg.ini"}
OLD = {
    "saved-game": bytes(range(256)) * 3,          # any old bytes: only their survival counts
    "solution": b"lljj)",
    "settings": b"level=3\nsprite=0\naudio=1\npause1=30\npause2=80\ndirectory=1\nmidi=1\nvga=1\n",
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def prepare(work, kind):
    path = os.path.join(work, FILES[kind])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(OLD[kind])
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def kill_case(probe):
    for kind in FILES:
        for stop in ("write", "sync", "rename"):
            work = tempfile.mkdtemp(prefix="delvirk-kill-")
            try:
                path = prepare(work, kind)
                p = subprocess.Popen([probe, kind, stop], cwd=work, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
                line = p.stdout.readline().decode().strip()  # the probe waits at the step
                if line != "at " + stop:
                    p.kill()
                    fail("%s: the probe did not reach %s (%r, %s)" % (kind, stop, line,
                                                                     p.stderr.read().decode()))
                p.send_signal(signal.SIGKILL)
                p.wait()
                if read(path) != OLD[kind]:
                    fail("%s killed at %s: the old file is not whole (%d bytes)" %
                         (kind, stop, len(read(path))))
                done = subprocess.run([probe, kind], cwd=work, capture_output=True)
                new = read(path)
                if done.returncode != 0 or new == OLD[kind] or len(new) == 0:
                    fail("%s: the write after the kill did not replace the file (%d, %r)" %
                         (kind, done.returncode, done.stderr))
                print("ok %s killed at %s: old file whole, next write complete (%d bytes)" %
                      (kind, stop, len(new)))
            finally:
                shutil.rmtree(work)


FULL_DISK = r'''
set -u
mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
cd "$1"
mkdir -p solu
cp "$2/old/game.sav" "$2/old/delvallg.ini" . && cp "$2/old/path.1" solu/
dd if=/dev/zero of=filler bs=1k count=1024 2>/dev/null
for kind in saved-game solution settings; do
  "$3" "$kind" 2>"$2/$kind.err"
  echo "$kind $?"
done
cp game.sav delvallg.ini solu/path.1 "$2/"
'''


def full_disk_case(probe):
    if shutil.which("unshare") is None:
        print("unshare is not installed")
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="delvirk-full-")
    try:
        os.makedirs(os.path.join(work, "old"))
        os.makedirs(os.path.join(work, "mnt"))
        for kind, name in FILES.items():
            with open(os.path.join(work, "old", os.path.basename(name)), "wb") as f:
                f.write(OLD[kind])
        r = subprocess.run(["unshare", "-rm", "sh", "-c", FULL_DISK, "sh", os.path.join(work, "mnt"),
                            work, probe], capture_output=True, text=True)
        if r.returncode == 77 or "Operation not permitted" in r.stderr or r.returncode != 0 and not r.stdout:
            print("no private tmpfs can be mounted here: " + r.stderr.strip())
            sys.exit(77)
        statuses = dict(line.split() for line in r.stdout.split("\n") if line)
        for kind, name in FILES.items():
            err = read(os.path.join(work, kind + ".err")).decode()
            if statuses.get(kind) != "1" or "No space left on device" not in err:
                fail("%s on a full disk: status %s, stderr %r" % (kind, statuses.get(kind), err))
            if read(os.path.join(work, os.path.basename(name))) != OLD[kind]:
                fail("%s on a full disk: the old file changed" % kind)
            print("ok %s on a full disk: %s; old file kept" % (kind, err.strip()))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in ("kill", "full-disk"):
        print(__doc__)
        sys.exit(2)
    (kill_case if sys.argv[2] == "kill" else full_disk_case)(os.path.abspath(sys.argv[1]))
