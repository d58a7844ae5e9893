#!/usr/bin/env python3
"""Prints one value of a JSON file, for the shell scripts.

Usage: json-field.py FILE KEY...

Each KEY picks a member of an object or, as a number, an element of an array. What is picked
is printed as text: a string as it is, a number or true/false/null as written in JSON; an
array one element a line (an element that is an array of plain values as those values
separated by spaces); an object one member a line, "key value". Anything nested deeper is
printed as compact JSON. A file that is not JSON or a KEY that is not there ends with status 1
and says so.
"""
import json
import sys


def text(value):
    if isinstance(value, str):
        return value
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def line(value):
    if isinstance(value, list) and not any(isinstance(v, (list, dict)) for v in value):
        return " ".join(text(v) for v in value)
    return text(value)


def main(argv):
    if len(argv) < 2:
        sys.exit("usage: json-field.py FILE KEY...")
    path, keys = argv[1], argv[2:]
    try:
        with open(path, encoding="utf-8") as f:
            value = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"json-field: {path}: {e}")
    for i, key in enumerate(keys):
        where = "/".join(keys[:i + 1])
        if isinstance(value, dict) and key in value:
            value = value[key]
        elif isinstance(value, list) and key.isdigit() and int(key) < len(value):
            value = value[int(key)]
        else:
            sys.exit(f"json-field: {path}: no {where}")
    if isinstance(value, list):
        lines = [line(v) for v in value]
    elif isinstance(value, dict):
        lines = [f"{k} {line(v)}" for k, v in value.items()]
    else:
        lines = [text(value)]
    for entry in lines:
        print(entry)


if __name__ == "__main__":
    main(sys.argv)
