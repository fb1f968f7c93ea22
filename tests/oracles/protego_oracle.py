"""Asks Protego, the robots.txt parser of a widely used Python crawler,
whether URLs may be fetched.

Reads from standard input a JSON list of cases, each
{"robots": the file's text, "agent": the crawler, "urls": [full URLs]},
and writes to standard output a JSON list with, for each case, a list of
true (allowed) or false (disallowed), one for each URL.
"""
import json
import sys

from protego import Protego


def main():
    answers = []
    for case in json.load(sys.stdin.buffer):
        robots = Protego.parse(case["robots"])
        answers.append([robots.can_fetch(url, case["agent"]) for url in case["urls"]])
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
