"""Listens to the null sink's monitor and prints when the first sound was heard.

usage: monitor_onset.py OUT [THRESHOLD]
Records the monitor of the default sink in pieces of 10 ms and writes to OUT the wall-clock
time (seconds since the epoch) of the first sample at THRESHOLD (default 1000) or louder,
taken from the moment its piece arrived less the samples that followed it in the piece.
Writes nothing when it is ended before anything is heard.
"""
import struct
import subprocess
import sys
import time

RATE = 44100
PIECE = RATE // 100  # samples in 10 ms

out, threshold = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1000
recorder = subprocess.Popen(
    ["parec", "--device=@DEFAULT_MONITOR@", "--raw", "--format=s16le", "--channels=1",
     "--rate=%d" % RATE, "--latency-msec=10"], stdout=subprocess.PIPE)
try:
    while True:
        data = recorder.stdout.read(2 * PIECE)
        arrived = time.time()
        if not data:
            break
        samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
        loud = next((i for i, s in enumerate(samples) if abs(s) >= threshold), None)
        if loud is not None:
            with open(out, "w") as f:
                f.write("%.6f\n" % (arrived - (len(samples) - loud) / RATE))
            break
finally:
    recorder.terminate()
    recorder.wait()
