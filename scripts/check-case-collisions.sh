#!/usr/bin/env bash
# Fails when two tracked paths (files or the folders on their way) differ only in letter case:
# such a checkout breaks on a file system that ignores case (Windows, macOS).
# Outside a git checkout there is nothing to list; the check is skipped with a note.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v git >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-case-collisions: not a git checkout, skipped" >&2
  exit 0
fi
git ls-files -z | python3 -c '
import sys, unicodedata
seen = {}
clashes = []
for path in sys.stdin.buffer.read().decode("utf-8", "surrogateescape").split("\0"):
    names = path.split("/")
    for n in range(1, len(names) + 1):
        prefix = "/".join(names[:n])
        key = unicodedata.normalize("NFC", prefix).casefold()
        other = seen.setdefault(key, prefix)
        if other != prefix and (other, prefix) not in clashes:
            clashes.append((other, prefix))
for a, b in clashes:
    print(f"check-case-collisions: \"{a}\" and \"{b}\" differ only in letter case", file=sys.stderr)
sys.exit(1 if clashes else 0)
'
