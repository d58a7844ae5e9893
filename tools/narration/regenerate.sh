#!/usr/bin/env bash
# Records the spoken commentary resources/AUDIO1.wav from AUDIO1.txt (one paragraph per
# block, blank lines between): festival's Czech voice speaks each paragraph, sox joins them
# with pauses, and the result is 16-bit mono PCM at 44.1 kHz, levelled to full scale, with
# only the "fmt " and "data" chunks. The same run writes the captions, where each sentence
# (or part of a long one) is spoken in it, to resources/captions.tsv (captions.py). Needs
# festival, festvox-czech-ph and sox (scripts/install-deps.sh assets).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/resources/AUDIO1.wav}
captions=${2:-$root/resources/captions.tsv}

lead_in=0.18      # silence before the first word
pause=0.6         # between paragraphs
rate=44100

# No dither and fixed random seeds: the same text always gives the same file.
export SOX_OPTS="--no-dither -R"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One file per paragraph, in ISO-8859-2 as the Czech voice expects.
awk -v dir="$work" 'BEGIN { RS = ""; n = 0 } { n++; f = sprintf("%s/p%02d.txt", dir, n); print > f; close(f) }' \
  "$here/AUDIO1.txt"

parts=()
sox -n -r $rate -c 1 -b 16 "$work/lead.wav" trim 0 $lead_in
sox -n -r $rate -c 1 -b 16 "$work/pause.wav" trim 0 $pause
parts+=("$work/lead.wav")
paragraphs=()
first=1
for text in "$work"/p*.txt; do
  iconv -f UTF-8 -t ISO-8859-2 "$text" > "${text%.txt}.l2"
  # The voice logs where it speaks each word; logging changes nothing of what it speaks.
  text2wave -eval '(voice_czech_ph)' -eval "(defvar timing_file \"${text%.txt}.times\")" \
    -eval "$here/timings.scm" "${text%.txt}.l2" -o "${text%.txt}.raw.wav"
  # Trim the synthesiser's own leading and trailing silence so the pauses are ours.
  sox "${text%.txt}.raw.wav" -r $rate -c 1 -b 16 "${text%.txt}.wav" silence 1 0.02 0.1% reverse silence 1 0.02 0.1% reverse
  # What the trim took from the start moves every word of the paragraph forward.
  sox "${text%.txt}.raw.wav" "${text%.txt}.front.wav" silence 1 0.02 0.1%
  front_trim=$(( $(soxi -s "${text%.txt}.raw.wav") - $(soxi -s "${text%.txt}.front.wav") ))
  paragraphs+=("$text" "${text%.txt}.times" "$front_trim" "$(soxi -s "${text%.txt}.wav")")
  [ $first -eq 1 ] || parts+=("$work/pause.wav")
  parts+=("${text%.txt}.wav")
  first=0
done
sox -n -r $rate -c 1 -b 16 "$work/tail.wav" trim 0 0.4
parts+=("$work/tail.wav")

sox "${parts[@]}" "$work/joined.wav"
sox "$work/joined.wav" -r $rate -c 1 -b 16 -e signed-integer "$work/levelled.wav" gain -n -0

# Full scale means a peak of exactly 32767; a sample of -32768 would be one step beyond.
python3 - "$work/levelled.wav" "$out" <<'PY'
import struct, sys
src, dst = sys.argv[1], sys.argv[2]
data = open(src, 'rb').read()
assert data[:4] == b'RIFF' and data[8:12] == b'WAVE'
pos, fmt, samples = 12, None, None
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
    body = data[pos + 8:pos + 8 + size]
    if cid == b'fmt ':
        fmt = body[:16]
    elif cid == b'data':
        samples = list(struct.unpack('<%dh' % (size // 2), body[:size - size % 2]))
    pos += 8 + size + (size & 1)
tag, channels, rate, byte_rate, align, bits = struct.unpack('<HHIIHH', fmt)
assert (tag, channels, rate, byte_rate, align, bits) == (1, 1, 44100, 88200, 2, 16), fmt
peak = max(abs(s) for s in samples)
if peak != 32767:
    samples = [max(-32767, min(32767, round(s * 32767 / peak))) for s in samples]
pcm = struct.pack('<%dh' % len(samples), *samples)
head = b'RIFF' + struct.pack('<I', 4 + 8 + 16 + 8 + len(pcm)) + b'WAVE'
head += b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(pcm))
open(dst, 'wb').write(head + pcm)
print('%s: %.2f s, peak %d' % (dst, len(samples) / 44100.0, max(abs(s) for s in samples)))
PY

python3 "$here/captions.py" "$captions" "$(soxi -s "$work/lead.wav")" "$(soxi -s "$work/pause.wav")" "${paragraphs[@]}"
