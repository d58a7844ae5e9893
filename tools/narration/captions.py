#!/usr/bin/env python3
"""Writes the caption table of the recorded commentary: one line per caption, its first and
last sample in the recording and its text, tab-separated.

Called by regenerate.sh with what the recording run itself measured: the samples of the
lead-in and of each pause, and for every paragraph its text, the token times festival logged
while speaking it (timings.scm), the samples sox trimmed from its start, and its length as
joined. A caption is a sentence, or a part of one that ends at a comma where the sentence is
too long for two lines under the main window; every caption ends where festival stopped
speaking its last word and starts where it began its first, so it lies between two pauses.

usage: captions.py OUT LEAD_IN PAUSE [TEXT TIMES FRONT_TRIM LENGTH]...
"""
import sys

# Longer than this, a sentence is split at a comma: two lines of the caption in the band
# over the main window's bottom edge hold about this many characters.
MAX_CAPTION_CHARACTERS = 72
SENTENCE_ENDS = ('.', '!', '?', ':')


def read_times(path):
    """Utterances as (first sample, [(start s, end s)] per token), in the order spoken."""
    utterances, at = [], 0
    for line in open(path, encoding='latin-1'):
        kind, *fields = line.split()
        if kind == 'utterance':
            samples, rate = int(fields[0]), int(fields[1])
            assert rate == 44100, rate
            utterances.append((at, []))
            at += samples
        elif kind == 'token':
            utterances[-1][1].append((float(fields[0]), float(fields[1])))
    return utterances


def split_long(words):
    """Splits a sentence (a list of words) at the comma nearest its middle, as often as needed."""
    text = ' '.join(words)
    commas = [i for i, w in enumerate(words[:-1]) if w.endswith(',')]
    if len(text) <= MAX_CAPTION_CHARACTERS or not commas:
        return [words]
    middle = len(text) / 2
    cut = min(commas, key=lambda i: abs(len(' '.join(words[:i + 1])) - middle)) + 1
    return split_long(words[:cut]) + split_long(words[cut:])


def main():
    out, lead_in, pause = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    paragraphs = [sys.argv[i:i + 4] for i in range(4, len(sys.argv), 4)]
    rows, offset = [], lead_in
    for text_file, times_file, front_trim, length in paragraphs:
        words = open(text_file, encoding='utf-8').read().split()
        # Token by token: each word as written, where its speech starts and ends in the
        # recording.
        spoken = []
        for first, tokens in read_times(times_file):
            for start, end in tokens:
                spoken.append((round(start * 44100) + first, round(end * 44100) + first))
        assert len(spoken) == len(words), (text_file, len(spoken), len(words))
        shift = offset - int(front_trim)
        sentence = []
        for index, word in enumerate(words):
            sentence.append(index)
            if word.endswith(SENTENCE_ENDS) or index == len(words) - 1:
                for part in split_long([words[i] for i in sentence]):
                    first = sentence[0]
                    last = first + len(part) - 1
                    rows.append((spoken[first][0] + shift, spoken[last][1] + shift, ' '.join(part)))
                    sentence = sentence[len(part):]
        offset += int(length) + pause
    with open(out, 'w', encoding='utf-8') as table:
        for start, end, text in rows:
            table.write('%d\t%d\t%s\n' % (start, end, text))
    print('%s: %d captions, the longest %d characters' % (out, len(rows), max(len(r[2]) for r in rows)))


main()
