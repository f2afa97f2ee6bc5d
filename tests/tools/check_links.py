#!/usr/bin/env python3
"""Every link of the given Markdown pages leads somewhere: a relative link to
a file or folder that exists, and a #fragment to a heading of the page it
names (headings made anchors as a forge makes them). Links to the web are
only checked for their form: the tests run offline."""
import pathlib
import re
import sys

LINK = re.compile(r'!?\[(?:[^\]\[]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\)')
HTML_LINK = re.compile(r'<(?:a|img)\s[^>]*?\b(?:href|src)="([^"]*)"')
FENCE = re.compile(r'^\s*(```|~~~)')
CODE_SPAN = re.compile(r'(`+)(?:(?!\1).)+\1')


def text_lines(page):
    """The page's lines outside fenced code, code spans blanked."""
    fenced = False
    for number, line in enumerate(page.read_text(encoding='utf-8').splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, CODE_SPAN.sub(lambda m: ' ' * len(m.group(0)), line)


def anchors(page):
    """The anchors of a page's headings: lower case, punctuation dropped,
    blanks as hyphens, a repeated one numbered."""
    seen, found = {}, set()
    fenced = False
    for line in page.read_text(encoding='utf-8').splitlines():
        if FENCE.match(line):
            fenced = not fenced
        match = None if fenced else re.match(r'^#{1,6}\s+(.*?)\s*#*\s*$', line)
        if not match:
            continue
        slug = re.sub(r'[^\w\- ]', '', match.group(1).lower()).replace(' ', '-')
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f'{slug}-{count}')
    return found


def broken_links(page):
    for number, line in text_lines(page):
        for match in [*LINK.finditer(line), *HTML_LINK.finditer(line)]:
            target = match.group(1)
            where = f'{page}:{number}: {target}'
            if re.match(r'^[a-z][a-z0-9+.-]*:', target):
                if not re.match(r'^(https?://[^\s/]+\.[^\s]+|mailto:[^\s@]+@[^\s@]+)$', target):
                    yield f'{where}: not a web address'
                continue
            path, _, fragment = target.partition('#')
            linked = (page.parent / path).resolve() if path else page
            if not target or not linked.exists():
                yield f'{where}: no such file'
            elif fragment and (linked.suffix != '.md' or fragment not in anchors(linked)):
                yield f'{where}: no heading #{fragment} in {linked.name}'


def main(pages):
    broken = [problem for page in pages for problem in broken_links(pathlib.Path(page))]
    for problem in broken:
        print(problem)
    if broken:
        return 1
    print(f'every link of {len(pages)} pages leads somewhere')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
